/*
 * Keeps a record for each file of a run and works out the totals from them. Records are added in
 * list order, so a file's index is its place in that order, and the indexes given later are not
 * checked. Apart from the number finished, the figures are summed afresh at each call by a walk
 * over the records.
 */
#include "engine/run/run_records.h"

RunRecords::RunRecords(size_t files)
{
    m_records.reserve(files);
}

void RunRecords::Add(const wxString& input)
{
    m_records.emplace_back();
    m_records.back().input = input;
}

void RunRecords::Finish(size_t index, Outcome outcome)
{
    FileRecord& record = m_records[index];
    // Finishing a file again would replace its outcome without counting it twice.
    if ( record.outcome == Outcome::None )
        ++m_finished;
    record.outcome = outcome;
}

int RunRecords::Count(Outcome outcome) const
{
    int count = 0;
    for ( const FileRecord& record : m_records )
        if ( record.outcome == outcome )
            ++count;
    return count;
}

wxFileOffset RunRecords::ConvertedBytes(wxFileOffset FileRecord::*bytes) const
{
    wxFileOffset sum = 0;
    for ( const FileRecord& record : m_records )
        if ( record.outcome == Outcome::Converted )
            sum += record.*bytes;
    return sum;
}

RunSummary RunRecords::Summary(bool deleteInputs, bool stopped, bool listFailed) const
{
    RunSummary summary;
    summary.deleteInputs = deleteInputs;
    for ( const FileRecord& record : m_records )
    {
        if ( record.outcome == Outcome::Converted )
        {
            ++summary.converted;
            summary.bytesIn += record.bytesIn;
            summary.bytesOut += record.bytesOut;
            // The deleted bytes are also part of the totals: with 100 to 40 deleted and 50 to 30
            // kept, bytesIn is 150 and deletedIn 100.
            if ( record.deleted )
            {
                ++summary.deleted;
                summary.deletedIn += record.bytesIn;
                summary.deletedOut += record.bytesOut;
            }
            if ( !record.damage.empty() )
                summary.damaged.emplace_back(record.input, record.damage);
        }
        else if ( record.outcome == Outcome::Failed && listFailed )
            summary.failed.emplace_back(record.input, record.reason);
        else if ( record.outcome == Outcome::Declined )
            summary.declined.push_back(record.input);
        else if ( record.outcome == Outcome::Already )
            summary.alreadyConverted.push_back(record.input);
        else if ( record.outcome == Outcome::NotStarted )
            ++summary.notStarted;
        // Stands outside the chain above, so it holds whatever the outcome.
        if ( record.larger )
            summary.larger.push_back(record.input);
    }
    summary.stopped = stopped;
    return summary;
}
