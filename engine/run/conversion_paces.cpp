#include "engine/run/conversion_paces.h"

#include <algorithm>

namespace
{

// ffmpeg reports twice a second: two reports closer than this came in a
// burst (a clip that converts in no time), no pace.
const double PACE_SPAN_SECONDS = 0.25;

} // namespace

// ffmpeg's first report comes once it has written its output's header,
// with a frame or two: measured here, 0.04 s of a 10 s clip after 0.26 s,
// then 5.2 s after 0.76 s and the whole of it after 1.2 s. A pace counted
// from the start is a fifth too slow on such a clip, and next to nothing
// at that first report.
double ReportedPace(const ConversionReports& reports)
{
    const double span = reports.lastAt - reports.firstAt;
    if ( reports.firstAt < 0 || !(span >= PACE_SPAN_SECONDS) )
        return -1;
    const double written = reports.lastWritten - reports.firstWritten;
    return written > 0 ? written / span : -1;
}

void ConversionPaces::Add(const ConversionReports& reports, double endedAt)
{
    if ( reports.firstAt < 0 )
        return;
    if ( ReportedPace(reports) > 0 )
    {
        m_written += reports.lastWritten - reports.firstWritten;
        m_spent += reports.lastAt - reports.firstAt;
    }
    const double took = endedAt >= 0 ? std::max(endedAt, reports.lastAt) : reports.lastAt;
    m_took += took;
    m_wrote += reports.lastWritten;
    ++m_conversions;
    if ( endedAt >= 0 )
    {
        m_endedTook += took;
        m_endedWrote += reports.lastWritten;
    }
}

// A conversion under way that has reported once has written next to
// nothing yet (its header): no pace of the whole conversion before its end.
double ConversionPaces::Pace() const
{
    if ( m_spent > 0 )
        return m_written / m_spent;
    return m_endedTook > 0 && m_endedWrote > 0 ? m_endedWrote / m_endedTook : -1;
}

double ConversionPaces::Overhead() const
{
    const double pace = Pace();
    if ( !(pace > 0) || m_conversions == 0 )
        return 0;
    return std::max(0.0, (m_took - m_wrote / pace) / m_conversions);
}
