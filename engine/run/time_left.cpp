#include "engine/run/time_left.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <queue>

namespace
{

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

// A conversion's pace counts from its first report on: ffmpeg's start-up
// before it (some 0.25 s a file here, a fifth of the 1.2 s a 640x480 clip
// of 10 s takes to MPG) goes into the overhead, which every file has
// whatever its length.
double SecondsAhead(const RunAhead& run)
{
    double pace = run.pace;
    if ( !(pace > 0) )
    {
        double paces = 0;
        int known = 0;
        for ( const ConversionAhead& conversion : run.underWay )
            if ( conversion.pace > 0 )
            {
                paces += conversion.pace;
                ++known;
            }
        pace = known > 0 ? paces / known : -1;
    }
    if ( !(pace > 0) )
        return -1;
    const double overhead = std::max(0.0, run.overhead);

    std::vector<double> free(std::max<size_t>(std::max(1, run.slots), run.underWay.size()), 0.0);
    for ( size_t k = 0; k < run.underWay.size(); ++k )
    {
        const ConversionAhead& conversion = run.underWay[k];
        const double left = std::max(0.0, conversion.left);
        if ( conversion.reported )
        {
            const double own = conversion.pace > 0 ? conversion.pace : pace;
            free[k] = std::max(0.0, left / own - std::min(std::max(0.0, conversion.sinceReport),
                                                         REPORT_SILENCE_SECONDS));
        }
        else
            free[k] = std::max(0.0, overhead - conversion.elapsed) + left / pace;
    }

    // The earlier files fill the slots up to one level, as many files
    // dealt out one by one do, give or take a file.
    const double earlier = static_cast<double>(run.earlierFiles) * overhead +
                           std::max(0.0, run.earlierWork) / pace;
    if ( earlier > 0 )
    {
        std::sort(free.begin(), free.end());
        double below = 0;
        for ( size_t k = 1; k <= free.size(); ++k )
        {
            below += free[k - 1];
            const double level = (earlier + below) / static_cast<double>(k);
            if ( k == free.size() || level <= free[k] )
            {
                std::fill(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(k), level);
                break;
            }
        }
    }

    std::priority_queue<double, std::vector<double>, std::greater<double>> slots(free.begin(),
                                                                                  free.end());
    double end = *std::max_element(free.begin(), free.end());
    for ( double work : run.lastFiles )
    {
        const double done = slots.top() + overhead + std::max(0.0, work) / pace;
        slots.pop();
        slots.push(done);
        end = std::max(end, done);
    }
    return end;
}

void TimeLeft::Update(double seconds, double workDone, double workTotal, double ahead)
{
    m_lastSeconds = seconds;
    if ( workTotal > 0 )
    {
        const double share = std::min(1.0, std::max(0.0, workDone / workTotal));
        m_permille = std::max(m_permille, static_cast<int>(share * 1000.0));
    }
    // The run's rate so far counts each conversion's start-up as if it
    // went on all along, and a tail that leaves slots idle not at all: at
    // half a second into a run it said 29 s for the 7 s the run took. Until
    // a conversion has shown its pace nothing is said; then the time ahead
    // of the conversions holds.
    if ( ahead < 0 )
        return;
    // A little more than was shown is noise, or work that turned out
    // longer than its bytes said: the time left stands still until the
    // run catches up with it. Much more means the run has become slower.
    if ( m_shown < 0 || ahead <= m_shown ||
         ahead > m_shown * (1 + GROWTH_ALLOWED) + GROWTH_ALLOWED_SECONDS )
        m_shown = ahead;
}
