#ifndef REELPRESS_ENGINE_TIME_LEFT_H
#define REELPRESS_ENGINE_TIME_LEFT_H

#include <cstddef>
#include <vector>

// Seconds until the last of the work ends with up to slots conversions
// side by side, each going at perConversion seconds of clip a second: the
// ones under way with what is left of them, then the files still to start
// in their order, each in the first slot that comes free. A run's tail,
// fewer conversions than slots, takes longer than its share of the work.
double ScheduleSeconds(const std::vector<double>& underWay, const std::vector<double>& toStart,
                       int slots, double perConversion);

// The time left of a run and how far it is, from looks at it now and
// then. The rate is that of the conversions under way together, over the
// whole run so far: seconds of clip converted per second that conversions
// ran, so that the tail of the run, with fewer of them, is reckoned at
// what each one does. Paused time and the time questions are open are not
// the run's: the seconds given leave them out.
class TimeLeft
{
public:
    // seconds: of the run so far; workDone and workTotal: seconds of clip;
    // underWay and toStart: what is left of the work, as ConversionRun's
    // WorkLeft gives it; slots: conversions side by side at most.
    void Update(double seconds, double workDone, double workTotal,
                const std::vector<double>& underWay, const std::vector<double>& toStart,
                int slots);

    // -1 while no conversion has shown how fast it goes. Once known, it
    // does not grow while the run goes as it went: only a run that has
    // become slower by more than a little makes it grow.
    double SecondsLeft() const { return m_shown; }
    // How far the run is, 0 to 1000; never less than it was, although the
    // work in all grows as the clips' durations become known.
    int Permille() const { return m_permille; }

private:
    bool m_looked = false;
    double m_lastSeconds = 0;
    double m_lastDone = 0;
    bool m_lastUnderWay = false;
    size_t m_lastConverting = 0;
    // Since the first conversion was under way.
    double m_firstSeconds = -1;
    double m_converted = 0;
    double m_conversionSeconds = 0;
    double m_shown = -1;
    int m_permille = 0;
};

#endif
