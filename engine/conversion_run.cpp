/*
 * Takes a list of input files through conversion, several at once, and reports log text, progress
 * and the end of the run to a RunHost. Start clears leftovers and hands over to AskUpFront; once
 * m_askedAll is set, Pump admits items in list order while fewer than m_settings.jobs run. Finish
 * settles an item but does not pump, so a Pump must follow to log its text and fill its place. Two
 * indexes drive the run: m_nextAdmit is the next item to admit, m_nextEmit the first whose text is
 * not logged yet. The run ends when m_nextEmit passes the last item.
 */
#include "engine/conversion_run.h"

#include "engine/child_process.h"
#include "engine/output_files.h"
#include "engine/output_folder.h"
#include "engine/run_item.h"
#include "engine/time_left.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <set>

ConversionRun::ConversionRun(RunHost& host, const RunSettings& settings,
                             const std::vector<wxString>& inputs)
    : m_host(host), m_settings(settings), m_records(inputs)
{
    // With 0 jobs Pump would admit nothing and the run would not end; a negative number, cast to
    // size_t there, would lift the limit altogether.
    if ( m_settings.jobs < 1 )
        m_settings.jobs = 1;
    // Items and records keep the order of inputs, so that one index serves both.
    for ( const wxString& input : inputs )
    {
        std::unique_ptr<Item> item(new Item);
        item->input = input;
        m_items.push_back(std::move(item));
    }
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::Start()
{
    // What a killed run left behind in these folders goes first.
    std::set<wxString> folders;
    // A set, so that a folder shared by many clips is swept once.
    for ( const auto& item : m_items )
    {
        folders.insert(wxFileName(item->input).GetPath(wxPATH_GET_VOLUME));
        folders.insert(OutputName(*item).GetPath(wxPATH_GET_VOLUME));
    }
    for ( const wxString& folder : folders )
        for ( const wxString& removed : RemoveStaleTemporaryOutputs(folder) )
            m_host.RunLog(LeftoverRemovedText(removed));
    AskUpFront();
}

void ConversionRun::Stop()
{
    if ( m_stopping || m_ended )
        return;
    m_stopping = true;
    // An item already finished, though not yet admitted, keeps the outcome it has.
    for ( size_t i = m_nextAdmit; i < m_items.size(); ++i )
        if ( m_items[i]->stage == Item::WAITING )
            Finish(i, Outcome::NotStarted);
    for ( size_t i = 0; i < m_nextAdmit && i < m_items.size(); ++i )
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
            // No Finish here: the item keeps its place, and the run stays open, until the child's
            // end has been dealt with.
            item.terminated = true;
            item.child->Terminate();
        }
    }
    // Terminate() lets a held child go on, so that it can end.
    m_paused = false;
    m_diskFull = false;
    // With m_stopping set this admits nothing: it logs what was just settled and ends the run if
    // no item is left unfinished.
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
        // Looked at before each admission, so that a long row of items does not hold up the event
        // loop; the timer takes up the rest.
        if ( turn.Time() >= TURN_MS )
        {
            PumpLater();
            break;
        }
        // m_nextAdmit stays where it is, so the next Pump tries the same item again.
        if ( Admit(m_nextAdmit) == Admission::Wait )
            break;
        ++m_nextAdmit;
        EmitFinished();
    }
    // Cleared before CheckEnd, which does not end a run while it is set.
    m_pumping = false;
    EmitFinished();
    CheckEnd();
}

void ConversionRun::PumpLater()
{
    // One timer serves all requests: those made while it is running join the turn already due.
    if ( !m_later )
    {
        m_later.reset(new wxTimer);
        m_later->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if ( m_askedAll )
                Pump();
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
    // The text is completed before Finish, because a finished item may be logged and its text
    // cleared at any later Pump.
    Item& item = *m_items[index];
    item.text += CONVERSION_ERROR;
    item.text += ReasonLine(reason);
    m_records[index].reason = reason;
    Finish(index, Outcome::Failed);
}

void ConversionRun::Finish(size_t index, Outcome outcome)
{
    Item& item = *m_items[index];
    // Counted on the first call only, so that finishing an item twice does not add its work twice.
    if ( item.stage != Item::FINISHED )
        m_work.Finished(item.factsRead && item.facts.duration > 0,
                        static_cast<double>(item.inputBytes), item.facts.duration);
    item.stage = Item::FINISHED;
    m_records.Finish(index, outcome);
    item.child.reset();
    item.temp.reset();
    // Told last: a host that asks for WorkDone now finds the item in the finished work and no
    // longer among those converting.
    m_host.RunProgress();
}

RunSummary ConversionRun::Summary() const
{
    return m_records.Summary(m_settings.deleteInputs, m_stopping);
}

double ConversionRun::Weight(const Item& item) const
{
    // The same values as Finish hands to m_work, so that a file is weighed alike under way and
    // when done.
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
    using Seconds = std::chrono::duration<double>;
    const auto now = std::chrono::steady_clock::now();
    double done = m_work.FinishedWork();
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item& item = *m_items[i];
        if ( item.stage != Item::CONVERTING || !(item.written > 0) )
            continue;
        // Between two reports the amount is carried forward by the time gone since the last one;
        // in a pause it stands still.
        const double written = m_paused
            ? item.written
            : WrittenByNow(item.written, Seconds(item.lastProgress - item.convertingSince).count(),
                           Seconds(now - item.lastProgress).count());
        // Capped, as the estimate can run past the end of the clip: 61 reckoned for a weight of 60
        // counts as 60.
        done += std::min(written, Weight(item));
    }
    return done;
}

// A conversion that has not reported yet goes at the pace of those that
// have: one that has just started is no slower run.
double ConversionRun::Pace() const
{
    double paces = 0;
    int reported = 0, converting = 0;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item& item = *m_items[i];
        if ( item.stage != Item::CONVERTING )
            continue;
        ++converting;
        const double pace = ConversionPace(
            item.written,
            std::chrono::duration<double>(item.lastProgress - item.convertingSince).count());
        if ( pace > 0 )
        {
            paces += pace;
            ++reported;
        }
    }
    // The mean pace times all that convert: paces of 2 and 4 with a third file yet to report give
    // 6 / 2 * 3 = 9. With no report at all, -1 stands for not known.
    return reported > 0 ? paces / reported * converting : -1;
}

void ConversionRun::EmitFinished()
{
    while ( m_nextEmit < m_items.size() && m_items[m_nextEmit]->stage == Item::FINISHED )
    {
        // The index moves on before RunLog, so that a call back into here does not log the item
        // twice. If the second file finishes before the first, its text waits for the first.
        Item& item = *m_items[m_nextEmit++];
        if ( !item.text.empty() )
            m_host.RunLog(item.text);
        item.text.clear();
    }
}

void ConversionRun::CheckEnd()
{
    if ( m_ended || m_pumping || m_nextEmit < m_items.size() )
        return;
    // Set before the host is called, so that a call back from it cannot end the run again. An
    // empty list gets here on its first Pump.
    m_ended = true;
    // A declined file counts as an error, as it always has; the summary
    // tells the two apart.
    if ( m_stopping )
        m_host.RunLog(RunStoppedText(Converted(), Failed() + m_records.Count(Outcome::Declined),
                                     m_records.Count(Outcome::Interrupted),
                                     m_records.Count(Outcome::NotStarted)));
    else if ( m_settings.countLine )
        m_host.RunLog(RunCountsText(Converted(), Failed() + m_records.Count(Outcome::Declined)));
    if ( m_items.size() > 1 )
    {
        const RunSummary summary = Summary();
        m_host.RunLog(RunSummaryText(summary));
    }

    m_host.RunEnded();
}
