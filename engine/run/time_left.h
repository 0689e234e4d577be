#ifndef REELPRESS_ENGINE_TIME_LEFT_H
#define REELPRESS_ENGINE_TIME_LEFT_H

#include <cstddef>
#include <vector>

// The pace of one conversion, seconds of clip a second: what ffmpeg said
// it had written when it last reported, reportedAfter seconds into the
// conversion. -1 where nothing was written, or too soon to tell a pace.
double ConversionPace(double written, double reportedAfter);
// Seconds of clip that a conversion has written by now: its last report
// carried on at its pace for the sinceReport seconds since, as far as
// ffmpeg is silent between two reports.
double WrittenByNow(double written, double reportedAfter, double sinceReport);

// A conversion under way, for the time its run still takes.
struct ConversionAhead
{
    // Seconds of clip it has still to write, by its last report (by its
    // clip's duration before its first).
    double left = 0;
    // Its own pace since its first report, seconds of clip a second; -1
    // while not told (the run's pace holds for it then).
    double pace = -1;
    // ffmpeg has reported something written: its start-up is over.
    bool reported = false;
    // Seconds since it started, and since its last report.
    double elapsed = 0;
    double sinceReport = 0;
};

// What is left of a run, for the time it still takes.
struct RunAhead
{
    int slots = 1;            // conversions side by side at most
    // Of one conversion, as the run has measured them so far
    // (ConversionPaces): its pace once it has started, seconds of clip a
    // second (-1 while not known), and the seconds each file takes besides
    // (ffmpeg's start-up, the end of the file).
    double pace = -1;
    double overhead = 0;
    std::vector<ConversionAhead> underWay;
    // The files not started yet, in file order: the first ones together
    // (their number and seconds of clip), the last ones one by one. The
    // tail is made by the last ones; those before it only keep every slot
    // busy.
    size_t earlierFiles = 0;
    double earlierWork = 0;
    std::vector<double> lastFiles;
};

// Seconds until the run is done: the conversions under way with what they
// have left, then the files not started in their order, each going to the
// first slot that is free, every slot at one conversion's pace; the last
// slot to be free ends the run. A run's tail, fewer files than slots,
// leaves slots idle that the rate of the whole run so far does not. -1
// while no pace is known.
double SecondsAhead(const RunAhead& run);

// The time left of a run and how far it is, from looks at it now and
// then. Paused time and the time questions are open are not the run's: the
// seconds given leave them out.
class TimeLeft
{
public:
    // seconds: of the run so far; workDone and workTotal: seconds of clip;
    // ahead: the seconds the run still takes (SecondsAhead), -1 while no
    // conversion has shown its pace.
    void Update(double seconds, double workDone, double workTotal, double ahead);

    // -1 while no conversion has shown how fast it goes. Once known, it
    // does not grow while the run goes as it went: only a run that has
    // become slower by more than a little makes it grow.
    double SecondsLeft() const { return m_shown; }
    // How far the run is, 0 to 1000; never less than it was, although the
    // work in all grows as the clips' durations become known.
    int Permille() const { return m_permille; }
    // The seconds of the last look, the one the figures are of.
    double LookedAt() const { return m_lastSeconds; }

private:
    double m_lastSeconds = 0;
    double m_shown = -1;
    int m_permille = 0;
};

#endif
