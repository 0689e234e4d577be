#include "engine/time_left.h"

#include <algorithm>

namespace
{

// Before this, the rate is mostly ffmpeg starting up: nothing is said.
const double RATE_AFTER_SECONDS = 0.5;
// How much more than it was the time left may come out, while it is
// held, before it is taken to mean that the run has become slower.
const double GROWTH_ALLOWED = 0.25;
const double GROWTH_ALLOWED_SECONDS = 3.0;

// ffmpeg reports twice a second; past this its silence is no pace.
const double REPORT_SILENCE_SECONDS = 1.0;
// Reports that come sooner into a conversion come in a burst (a clip that
// converts in no time, a stand-in): no pace can be told from them.
const double PACE_AFTER_SECONDS = 0.25;

} // namespace

// ffmpeg reports every half second, and what it says holds only at that
// moment: a run of four conversions side by side, each half a report
// behind on average, showed some 14 s of clip less than was written, at a
// quarter of a run of 118 s of clip on 4 processors, and an estimate 70%
// too long with it.
double ConversionPace(double written, double reportedAfter)
{
    if ( !(written > 0) || !(reportedAfter >= PACE_AFTER_SECONDS) )
        return -1;
    return written / reportedAfter;
}

double WrittenByNow(double written, double reportedAfter, double sinceReport)
{
    const double pace = ConversionPace(written, reportedAfter);
    if ( pace < 0 || !(sinceReport > 0) )
        return written > 0 ? written : 0;
    return written + pace * std::min(sinceReport, REPORT_SILENCE_SECONDS);
}

void TimeLeft::Update(double seconds, double workDone, double workTotal, double pace)
{
    if ( !m_looked )
    {
        m_looked = true;
        m_firstSeconds = seconds;
    }
    if ( workTotal > 0 )
    {
        const double share = std::min(1.0, std::max(0.0, workDone / workTotal));
        m_permille = std::max(m_permille, static_cast<int>(share * 1000.0));
    }

    const double spent = seconds - m_firstSeconds;
    if ( spent < RATE_AFTER_SECONDS || !(workDone > 0) )
        return;
    // What the run did so far, by the seconds it took, counts each
    // conversion's start-up once more than its share: ffmpeg says nothing
    // for its first half second, which at a quarter of a short run made
    // the estimate a third too long. The pace of the conversions under way
    // holds from their first report on. In the run's tail fewer run, each
    // with more threads, and the pace falls: the run's own rate so far
    // then holds the estimate where it was.
    const double rate = std::max(workDone / spent, pace);
    const double raw = std::max(0.0, workTotal - workDone) / rate;
    // A little more than was shown is noise, or work that turned out
    // longer than its bytes said: the time left stands still until the
    // run catches up with it. Much more means the run has become slower.
    if ( m_shown < 0 || raw <= m_shown ||
         raw > m_shown * (1 + GROWTH_ALLOWED) + GROWTH_ALLOWED_SECONDS )
        m_shown = raw;
}
