#include "engine/time_left.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace
{

// Below these, the rate is mostly ffmpeg starting up: nothing is said.
const double RATE_AFTER_SECONDS = 0.5;
// How much more than it was the time left may come out, while it is
// held, before it is taken to mean that the run has become slower.
const double GROWTH_ALLOWED = 0.25;
const double GROWTH_ALLOWED_SECONDS = 3.0;

} // namespace

double ScheduleSeconds(const std::vector<double>& underWay, const std::vector<double>& toStart,
                       int slots, double perConversion)
{
    if ( !(perConversion > 0) )
        return -1;
    const size_t width = std::max<size_t>(1, std::max<size_t>(static_cast<size_t>(std::max(1, slots)),
                                                               underWay.size()));
    // When each slot comes free, earliest first.
    std::priority_queue<double, std::vector<double>, std::greater<double>> free;
    for ( double left : underWay )
        free.push(std::max(0.0, left) / perConversion);
    while ( free.size() < width )
        free.push(0);
    double end = 0;
    for ( double work : toStart )
    {
        const double start = free.top();
        free.pop();
        free.push(start + std::max(0.0, work) / perConversion);
    }
    while ( !free.empty() )
    {
        end = std::max(end, free.top());
        free.pop();
    }
    return end;
}

void TimeLeft::Update(double seconds, double workDone, double workTotal,
                      const std::vector<double>& underWay, const std::vector<double>& toStart,
                      int slots)
{
    if ( workTotal > 0 )
    {
        const double share = std::min(1.0, std::max(0.0, workDone / workTotal));
        m_permille = std::max(m_permille, static_cast<int>(share * 1000.0));
    }

    if ( m_looked && seconds > m_lastSeconds )
    {
        const double span = seconds - m_lastSeconds;
        m_conversionSeconds += span * static_cast<double>(m_lastConverting);
        if ( m_lastUnderWay || !underWay.empty() )
            m_converted += std::max(0.0, workDone - m_lastDone);
    }
    if ( m_firstSeconds < 0 && !underWay.empty() )
        m_firstSeconds = seconds;
    m_looked = true;
    m_lastSeconds = seconds;
    m_lastDone = workDone;
    m_lastUnderWay = !underWay.empty();
    m_lastConverting = underWay.size();

    if ( m_firstSeconds < 0 || seconds - m_firstSeconds < RATE_AFTER_SECONDS ||
         !(m_converted > 0) || !(m_conversionSeconds > 0) )
        return;
    const double raw =
        ScheduleSeconds(underWay, toStart, slots, m_converted / m_conversionSeconds);
    if ( raw < 0 )
        return;
    // A little more than was shown is noise, or work that turned out
    // longer than its bytes said: the time left stands still until the
    // run catches up with it. Much more means the run has become slower.
    if ( m_shown < 0 || raw <= m_shown ||
         raw > m_shown * (1 + GROWTH_ALLOWED) + GROWTH_ALLOWED_SECONDS )
        m_shown = raw;
}
