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

} // namespace

void TimeLeft::Update(double seconds, double workDone, double workTotal)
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
    // The run shares the processors out again as its tail leaves them
    // free, so that the last few conversions keep the pace of the many.
    const double rate = workDone / spent;
    const double raw = std::max(0.0, workTotal - workDone) / rate;
    // A little more than was shown is noise, or work that turned out
    // longer than its bytes said: the time left stands still until the
    // run catches up with it. Much more means the run has become slower.
    if ( m_shown < 0 || raw <= m_shown ||
         raw > m_shown * (1 + GROWTH_ALLOWED) + GROWTH_ALLOWED_SECONDS )
        m_shown = raw;
}
