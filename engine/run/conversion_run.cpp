#include "engine/run/conversion_run.h"

#include "engine/process/child_process.h"
#include "engine/disk/output_files.h"
#include "engine/disk/output_folder.h"
#include "engine/run/run_item.h"
#include "engine/plan/run_plan.h"
#include "engine/run/run_read_back.h"
#include "engine/run/time_left.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>

namespace
{

RunningSet::Limits LimitsOf(const RunSettings& settings)
{
    RunningSet::Limits limits;
    limits.jobs = settings.jobs;
    limits.processors = settings.processors > 0 ? settings.processors : UsableProcessors();
    limits.niceness = settings.niceness;
    limits.stallSeconds = settings.stallSeconds;
    return limits;
}

} // namespace

ConversionRun::ConversionRun(RunHost& host, RunPlan plan)
    : m_host(host), m_settings(plan.Settings()), m_planGivenUp(!plan.Complete()),
      m_standing(plan.Standing()), m_records(plan.Files().size()),
      m_set(*this, LimitsOf(plan.Settings()))
{
    if ( m_settings.jobs < 1 )
        m_settings.jobs = 1;
    // As many decodes at once as conversions: a run of a thousand short
    // clips starts no thousand threads.
    m_readBacks.reset(new ReadBacks(
        static_cast<size_t>(m_settings.jobs), m_settings.niceness,
        [this](size_t index, const DecodedOutput& decoded, bool gaveUp) {
            ReadBackDone(index, decoded, gaveUp);
        }));
    // The folder itself, not its name: a disk unmounted under it, or a
    // folder put in its place, is another folder.
    if ( !m_settings.outputFolder.empty() )
        m_outputFolderAtStart = FolderIdentityOf(m_settings.outputFolder);
    for ( size_t i = 0; i < plan.Planned(); ++i )
        m_work.AddFile(static_cast<double>(plan.Files()[i].bytes));
    // The files are made from the plan in the run's first turns, and the
    // plan let go then: 100,000 of either at once hold up the window at
    // Convert for most of a second.
    m_items.resize(plan.Files().size());
    m_plan.reset(new RunPlan(std::move(plan)));
}

void ConversionRun::MakeItem(size_t index)
{
    const PlannedFile& file = m_plan->Files()[index];
    m_records.Add(file.input);
    std::unique_ptr<Item> item(new Item);
    item->input = file.input;
    if ( index < m_plan->Planned() )
    {
        item->inputBytes = file.bytes;
        if ( file.fate == PlannedFate::LeftOut )
            item->answer = ANSWER_LEFT_OUT;
        else if ( file.fate == PlannedFate::AlreadyConverted )
            item->answer = ANSWER_ALREADY;
        else
            item->answer = file.answer;
    }
    m_items[index] = std::move(item);
}

ConversionRun::~ConversionRun() = default;

void ConversionRun::Start()
{
    m_set.FitTo(RoomNow());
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
    if ( m_plan )
    {
        if ( !m_plan->LetGo(turn, TURN_MS) )
        {
            PumpLater();
            return;
        }
        m_plan.reset();
    }
    std::vector<wxString> removed, putBack;
    const bool swept = m_leftovers.Sweep(turn, TURN_MS, &removed, &putBack);
    for ( const wxString& path : removed )
        m_host.RunLog(LeftoverRemovedText(path));
    for ( const wxString& path : putBack )
        m_host.RunLog(PutBackText(path));
    if ( !swept )
    {
        PumpLater();
        return;
    }
    m_swept = true;
    if ( m_planGivenUp )
        Stop();
    else
        Pump();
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
    // Each file the set has comes back to Ended(), each being read back
    // to ReadBackDone().
    m_set.Stop();
    m_readBacks->GiveUp();
    Pump();
}

void ConversionRun::Pause()
{
    if ( m_ended )
        return;
    if ( !m_set.Paused() )
        m_pausedAt = std::chrono::steady_clock::now();
    // Only ffmpeg is held. A decode under way goes on: it is the program's
    // own reading of an output already made, a tenth of a conversion's
    // time at its priority, and a clip judged meanwhile waits to be logged
    // like any file that ended as the pause came.
    m_set.Pause();
}

void ConversionRun::Resume()
{
    if ( !m_set.Paused() )
        return;
    m_set.Resume();
    // Time on hold is no time the conversions took: their reports move on
    // by it, their paces and their start with them.
    const auto held = std::chrono::steady_clock::now() - m_pausedAt;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
        if ( m_items[i] )
        {
            m_items[i]->convertingSince += held;
            m_items[i]->firstReport += held;
            m_items[i]->lastReport += held;
        }
    Pump();
}

void ConversionRun::ContinueAfterDiskFull()
{
    if ( !m_set.WaitingForSpace() || m_stopping || m_ended )
        return;
    m_set.ContinueAfterDiskFull();
    Pump();
}

std::vector<wxString> ConversionRun::UnderWay() const
{
    std::vector<wxString> inputs;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
        if ( m_set.Converting(i) )
            inputs.push_back(m_items[i]->input);
    return inputs;
}

void ConversionRun::Pump()
{
    const wxStopWatch turn;
    EmitFinished(turn);
    // Continued while the folders are swept, the run starts nothing yet.
    // Should the decodes fall behind by a round of jobs, the files wait for
    // them: each converted clip holds its input open until it is judged.
    while ( m_swept && !m_asking && !m_stopping && m_nextAdmit < m_items.size() &&
            m_set.CanStartMore() && !m_readBacks->Full() )
    {
        if ( turn.Time() >= TURN_MS )
        {
            PumpLater();
            break;
        }
        if ( Admit(m_nextAdmit) == Admission::Wait )
            break;
        ++m_nextAdmit;
        EmitFinished(turn);
    }
    EmitFinished(turn);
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
            else if ( !m_swept )
                SweepLeftovers();
            else
                Pump();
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
    if ( item.stage == Item::STARTED )
        m_paces.Add(ReportsOf(item), std::chrono::duration<double>(
                                         std::chrono::steady_clock::now() - item.convertingSince)
                                         .count());
    if ( item.stage != Item::FINISHED )
        m_work.Finished(item.factsRead && item.facts.duration > 0,
                        static_cast<double>(item.inputBytes), item.facts.duration);
    item.stage = Item::FINISHED;
    item.held.Close();
    m_records.Finish(index, outcome);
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
    using Seconds = std::chrono::duration<double>;
    const auto now = std::chrono::steady_clock::now();
    double done = m_work.FinishedWork();
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item& item = *m_items[i];
        // Converted, or found made, its output is being read back.
        if ( item.readBack )
        {
            done += Weight(item);
            continue;
        }
        if ( !m_set.Converting(i) || !(item.written > 0) )
            continue;
        const double written = m_set.Paused()
            ? item.written
            : WrittenByNow(item.written, Seconds(item.lastReport - item.convertingSince).count(),
                           Seconds(now - item.lastReport).count());
        done += std::min(written, Weight(item));
    }
    return done;
}

// Thousands of files that fail before ffmpeg may finish behind one that
// has not yet: their texts go to the log in turns, each file's whole.
void ConversionRun::EmitFinished(const wxStopWatch& turn)
{
    while ( m_nextEmit < m_items.size() && m_items[m_nextEmit]->stage == Item::FINISHED )
    {
        if ( turn.Time() >= TURN_MS )
        {
            PumpLater();
            return;
        }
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
    if ( m_ended || m_nextEmit < m_items.size() )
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
