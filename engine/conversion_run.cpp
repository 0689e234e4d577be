#include "engine/conversion_run.h"

#include "engine/child_process.h"
#include "engine/output_files.h"
#include "engine/output_folder.h"
#include "engine/run_item.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>

ConversionRun::ConversionRun(RunHost& host, const RunSettings& settings,
                             const std::vector<wxString>& inputs)
    : m_host(host), m_settings(settings), m_records(inputs)
{
    if ( m_settings.jobs < 1 )
        m_settings.jobs = 1;
    // Made in the run's first turns: 100,000 of them at once would hold up
    // the window at Convert for a second.
    m_items.resize(inputs.size());
}

void ConversionRun::MakeItem(size_t index)
{
    m_items[index].reset(new Item);
    m_items[index]->input = m_records[index].input;
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::Start()
{
    SweepLeftovers();
}

// What a killed run left behind in these folders goes first.
void ConversionRun::SweepLeftovers()
{
    if ( m_stopping || m_ended )
        return;
    const wxStopWatch turn;
    for ( ; m_sweptUpTo < m_items.size(); ++m_sweptUpTo )
    {
        if ( turn.Time() >= TURN_MS )
        {
            PumpLater();
            return;
        }
        MakeItem(m_sweptUpTo);
        const Item& item = *m_items[m_sweptUpTo];
        m_leftovers.AddFolder(wxFileName(item.input).GetPath(wxPATH_GET_VOLUME));
        m_leftovers.AddFolder(OutputName(item).GetPath(wxPATH_GET_VOLUME));
    }
    std::vector<wxString> removed;
    const bool swept = m_leftovers.Sweep(turn, TURN_MS, &removed);
    for ( const wxString& path : removed )
        m_host.RunLog(LeftoverRemovedText(path));
    if ( !swept )
    {
        PumpLater();
        return;
    }
    m_swept = true;
    AskUpFront();
}

void ConversionRun::Stop()
{
    if ( m_stopping || m_ended )
        return;
    m_stopping = true;
    for ( size_t i = m_sweptUpTo; i < m_items.size(); ++i )
        if ( !m_items[i] )
            MakeItem(i);
    for ( size_t i = m_nextAdmit; i < m_items.size(); ++i )
        if ( m_items[i]->stage == Item::WAITING )
            Finish(i, Outcome::NotStarted);
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        Item& item = *m_items[i];
        if ( item.stage == Item::START_WAIT )
        {
            item.text += CONVERSION_STOPPED;
            Finish(i, Outcome::Interrupted);
        }
        else if ( item.stage == Item::SPACE_WAIT )
        {
            item.text += CONVERSION_ERROR;
            item.text += ReasonLine(item.heldReason);
            Finish(i, Outcome::Failed);
        }
        else if ( item.child && item.child->Running() )
        {
            item.terminated = true;
            item.child->Terminate();
        }
    }
    // Terminate() lets a held child go on, so that it can end.
    m_paused = false;
    m_diskFull = false;
    Pump();
}

void ConversionRun::Pump()
{
    EmitFinished();
    // A question is open further up: that admission goes on once it is
    // answered. Meanwhile only what needs no question moves.
    if ( m_pumping )
        return;
    m_pumping = true;
    const wxStopWatch turn;
    while ( m_askedAll && !m_stopping && !m_paused && !m_diskFull &&
            m_nextAdmit < m_items.size() && Running() < static_cast<size_t>(m_settings.jobs) )
    {
        if ( turn.Time() >= TURN_MS )
        {
            PumpLater();
            break;
        }
        if ( Admit(m_nextAdmit) == Admission::Wait )
            break;
        ++m_nextAdmit;
        EmitFinished();
    }
    m_pumping = false;
    EmitFinished();
    CheckEnd();
}

void ConversionRun::PumpLater()
{
    if ( !m_later )
    {
        m_later.reset(new wxTimer);
        m_later->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if ( m_ended )
                LogClosing();
            else if ( m_askedAll )
                Pump();
            else if ( !m_swept )
                SweepLeftovers();
            else
                AskUpFront();
        });
    }
    if ( !m_later->IsRunning() )
        m_later->StartOnce(1);
}

wxFileName ConversionRun::OutputName(const Item& item) const
{
    return OutputNameFor(item.input, m_settings.format, m_settings.outputFolder,
                         m_settings.treeRoot);
}

void ConversionRun::Fail(size_t index, const wxString& reason)
{
    Item& item = *m_items[index];
    item.text += CONVERSION_ERROR;
    item.text += ReasonLine(reason);
    m_records[index].reason = reason;
    Finish(index, Outcome::Failed);
}

void ConversionRun::Finish(size_t index, Outcome outcome)
{
    Item& item = *m_items[index];
    if ( item.stage != Item::FINISHED )
        m_work.Finished(item.factsRead && item.facts.duration > 0,
                        static_cast<double>(item.inputBytes), item.facts.duration);
    item.stage = Item::FINISHED;
    m_records.Finish(index, outcome);
    item.child.reset();
    item.temp.reset();
    m_host.RunProgress();
}

RunSummary ConversionRun::Summary(bool listFailed) const
{
    return m_records.Summary(m_settings.deleteInputs, m_stopping, listFailed);
}

double ConversionRun::Weight(const Item& item) const
{
    return m_work.Weight(item.factsRead && item.facts.duration > 0,
                         static_cast<double>(item.inputBytes), item.facts.duration);
}

double ConversionRun::WorkTotal() const
{
    return m_work.Total();
}

// Only the files between the first unfinished one and the next to start
// can be under way: what came before is done, what comes after waits.
double ConversionRun::WorkDone() const
{
    double done = m_work.FinishedWork();
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item& item = *m_items[i];
        if ( item.stage == Item::CONVERTING && item.written > 0 )
            done += std::min(item.written, Weight(item));
    }
    return done;
}

void ConversionRun::EmitFinished()
{
    while ( m_nextEmit < m_items.size() && m_items[m_nextEmit]->stage == Item::FINISHED )
    {
        Item& item = *m_items[m_nextEmit];
        if ( !item.text.empty() )
            m_host.RunLog(item.text);
        // Nothing looks at a file before the first unfinished one: it goes
        // now, rather than with 100,000 others at the end.
        m_items[m_nextEmit++].reset();
    }
}

void ConversionRun::CheckEnd()
{
    if ( m_ended || m_pumping || m_nextEmit < m_items.size() )
        return;
    m_ended = true;
    // A declined file counts as an error, as it always has; the summary
    // tells the two apart.
    if ( m_stopping )
        m_closing.Add(RunStoppedText(Converted(), Failed() + m_records.Count(Outcome::Declined),
                                     m_records.Count(Outcome::Interrupted),
                                     m_records.Count(Outcome::NotStarted)));
    else if ( m_settings.countLine )
        m_closing.Add(RunCountsText(Converted(), Failed() + m_records.Count(Outcome::Declined)));
    if ( m_items.size() > 1 && static_cast<size_t>(Failed()) > FAILED_LISTED_AT_ONCE )
    {
        const RunSummary summary = Summary(false);
        m_closing.Add(RunSummaryHead(summary, static_cast<size_t>(Failed())));
        m_closingTail = RunSummaryTail(summary);
        m_listingFailed = true;
    }
    else if ( m_items.size() > 1 )
    {
        m_closing.Add(RunSummaryText(Summary()));
    }
    LogClosing();
}

// A summary of many failures is long: it is made and goes to the log in
// turns, and the run is over once all of it is there.
void ConversionRun::LogClosing()
{
    const wxStopWatch turn;
    const auto log = [this](const wxString& text) { m_host.RunLog(text); };
    if ( !m_closing.HandOn(log, turn, TURN_MS) )
    {
        PumpLater();
        return;
    }
    if ( m_listingFailed )
    {
        wxString lines;
        for ( ; m_listedUpTo < m_records.Size(); ++m_listedUpTo )
        {
            if ( lines.length() >= LogPieces::PIECE_CHARS )
            {
                log(lines);
                lines.clear();
                if ( turn.Time() >= TURN_MS )
                    break;
            }
            const FileRecord& record = m_records[m_listedUpTo];
            if ( record.outcome == Outcome::Failed )
                AddFailedFileLine(lines, record.input, record.reason);
        }
        if ( !lines.empty() )
            log(lines);
        if ( m_listedUpTo < m_records.Size() )
        {
            PumpLater();
            return;
        }
        m_listingFailed = false;
        m_closing.Add(m_closingTail);
        if ( !m_closing.HandOn(log, turn, TURN_MS) )
        {
            PumpLater();
            return;
        }
    }
    m_host.RunEnded();
}
