#ifndef REELPRESS_ENGINE_TIME_LEFT_H
#define REELPRESS_ENGINE_TIME_LEFT_H

// The pace of one conversion, seconds of clip a second: what ffmpeg said
// it had written when it last reported, reportedAfter seconds into the
// conversion. -1 where nothing was written, or too soon to tell a pace.
double ConversionPace(double written, double reportedAfter);
// Seconds of clip that a conversion has written by now: its last report
// carried on at its pace for the sinceReport seconds since, as far as
// ffmpeg is silent between two reports.
double WrittenByNow(double written, double reportedAfter, double sinceReport);

// The time left of a run and how far it is, from looks at it now and
// then. The rate is that of the conversions under way together: seconds
// of clip converted per second of the whole run, not of one file. Paused
// time and the time questions are open are not the run's: the seconds
// given leave them out.
class TimeLeft
{
public:
    // seconds: of the run so far; workDone and workTotal: seconds of clip;
    // pace: of the conversions under way together, seconds of clip a
    // second (ConversionRun::Pace()), -1 while not known.
    void Update(double seconds, double workDone, double workTotal, double pace = -1);

    // -1 while no conversion has shown how fast it goes. Once known, it
    // does not grow while the run goes as it went: only a run that has
    // become slower by more than a little makes it grow.
    double SecondsLeft() const { return m_shown; }
    // How far the run is, 0 to 1000; never less than it was, although the
    // work in all grows as the clips' durations become known.
    int Permille() const { return m_permille; }

private:
    bool m_looked = false;
    double m_firstSeconds = 0;
    double m_shown = -1;
    int m_permille = 0;
};

#endif
