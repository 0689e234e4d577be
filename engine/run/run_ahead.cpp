// The time a run still takes, from what its conversions showed so far: a
// part of ConversionRun.

#include "engine/run/conversion_run.h"

#include "engine/run/run_item.h"
#include "engine/run/time_left.h"

#include <algorithm>

namespace
{

using Seconds = std::chrono::duration<double>;

// The last files of a run go into the reckoning one by one, those before
// them together: they only keep every slot busy, and a run of 100,000
// files is looked at several times a second.
const size_t LAST_FILES_PER_SLOT = 4;

} // namespace

ConversionReports ConversionRun::ReportsOf(const Item& item) const
{
    ConversionReports reports;
    if ( item.firstWritten < 0 )
        return reports;
    reports.firstAt = Seconds(item.firstReport - item.convertingSince).count();
    reports.firstWritten = item.firstWritten;
    reports.lastAt = Seconds(item.lastReport - item.convertingSince).count();
    reports.lastWritten = item.reportMark;
    return reports;
}

// Only the files between the first unfinished one and the next to start
// can be under way; those after them wait, in their order.
double ConversionRun::SecondsAhead() const
{
    const auto now = std::chrono::steady_clock::now();
    RunAhead ahead;
    ahead.slots = m_settings.jobs;
    ConversionPaces paces = m_paces;
    double started = 0;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item* item = m_items[i].get();
        if ( !item || item->stage == Item::FINISHED )
            continue;
        const double weight = Weight(*item);
        started += weight;
        // Its output being read back, no conversion is left of it.
        if ( item->readBack )
            continue;
        // Held for space, or to be tried again: it starts before the others.
        if ( !m_set.Converting(i) )
        {
            ++ahead.earlierFiles;
            ahead.earlierWork += weight;
            continue;
        }
        const ConversionReports reports = ReportsOf(*item);
        paces.Add(reports);
        ConversionAhead conversion;
        conversion.reported = reports.firstAt >= 0;
        conversion.left = weight - (conversion.reported ? reports.lastWritten : 0);
        conversion.pace = ReportedPace(reports);
        conversion.elapsed = Seconds(now - item->convertingSince).count();
        conversion.sinceReport = Seconds(now - item->lastReport).count();
        ahead.underWay.push_back(conversion);
    }
    ahead.pace = paces.Pace();
    ahead.overhead = paces.Overhead();

    const size_t most = LAST_FILES_PER_SLOT * static_cast<size_t>(std::max(1, m_settings.jobs));
    size_t looked = 0;
    double last = 0;
    for ( size_t i = m_items.size(); i > m_nextAdmit && looked < most; --i, ++looked )
    {
        const Item* item = m_items[i - 1].get();
        if ( !item || item->stage != Item::WAITING )
            continue;
        ahead.lastFiles.push_back(Weight(*item));
        last += ahead.lastFiles.back();
    }
    std::reverse(ahead.lastFiles.begin(), ahead.lastFiles.end());
    const size_t waiting = m_items.size() > m_nextAdmit ? m_items.size() - m_nextAdmit : 0;
    ahead.earlierFiles += waiting - std::min(waiting, looked);
    ahead.earlierWork += std::max(0.0, m_work.Total() - m_work.FinishedWork() - started - last);
    return ::SecondsAhead(ahead);
}
