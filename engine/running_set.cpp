// The conversions under way: started as far as the run allows, tried
// again when a start failed for want of processes or descriptors, held
// for a pause or a full volume, and ended when they stall.
#include "engine/conversion_run.h"

#include "engine/child_process.h"
#include "engine/command_lines.h"
#include "engine/disk_space.h"
#include "engine/error_reasons.h"
#include "engine/format_streams.h"
#include "engine/frame_rate.h"
#include "engine/output_files.h"
#include "engine/output_folder.h"
#include "engine/output_mark.h"
#include "engine/progress_report.h"
#include "engine/run_item.h"
#include "engine/thread_budget.h"

#include <errno.h>

#include <algorithm>

void ConversionRun::Pause()
{
    if ( m_paused || m_stopping || m_ended )
        return;
    m_paused = true;
    for ( const auto& item : m_items )
        if ( item->child && item->child->Running() )
            item->child->Pause();
}

void ConversionRun::Resume()
{
    if ( !m_paused )
        return;
    m_paused = false;
    bool waiting = false;
    for ( const auto& item : m_items )
    {
        if ( item->child )
        {
            item->child->Resume();
            // Time on hold is no time without progress.
            item->lastProgress = std::chrono::steady_clock::now();
        }
        waiting = waiting || item->stage == Item::START_WAIT;
    }
    if ( waiting )
        RetryStarts();
    StartHeld();
    Pump();
}

void ConversionRun::ContinueAfterDiskFull()
{
    if ( !m_diskFull || m_stopping || m_ended )
        return;
    m_diskFull = false;
    StartHeld();
    Pump();
}

// The files held back for space are tried again, in list order, unless
// the run is held itself; one that finds the volume full still waits again,
// and so do those after it.
void ConversionRun::StartHeld()
{
    bool waiting = false;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        if ( m_diskFull || m_paused || m_stopping )
            break;
        if ( m_items[i]->stage == Item::SPACE_WAIT )
            StartConversion(i);
        waiting = waiting || m_items[i]->stage == Item::START_WAIT;
    }
    if ( waiting )
        RetryStarts();
}

size_t ConversionRun::Running() const
{
    size_t running = 0;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item::Stage stage = m_items[i]->stage;
        if ( stage == Item::START_WAIT || stage == Item::CONVERTING || stage == Item::SPACE_WAIT )
            ++running;
    }
    return running;
}

void ConversionRun::StartConversion(size_t index)
{
    Item& item = *m_items[index];
    if ( !item.factsRead )
    {
        item.facts = ReadClipFacts(item.input);
        if ( !item.facts.readable && PassingStartError(item.facts.error) &&
             item.retries < RETRIES_ALONE )
        {
            item.stage = Item::START_WAIT;
            RetryStarts();
            return;
        }
        item.factsRead = true;
        if ( !item.facts.readable )
        {
            Fail(index, UnreadableClipReason(item.facts.reason));
            return;
        }
        m_work.DurationKnown(static_cast<double>(item.inputBytes), item.facts.duration);
    }
    const wxString folderProblem = MakeOutputFolders(m_settings.outputFolder, item.output);
    if ( !folderProblem.empty() )
    {
        Fail(index, folderProblem);
        return;
    }
    // A conversion started on a full volume fails when it is half done.
    const wxString folder = item.output.GetPath(wxPATH_GET_VOLUME);
    if ( VolumeFull(folder) )
    {
        HoldForSpace(index, REASON_DISK_FULL);
        return;
    }
    item.temp.reset(new TemporaryOutput(folder, m_settings.format));
    const int tempError = errno;
    if ( !item.temp->IsOk() )
    {
        item.temp.reset();
        if ( tempError == ENOSPC || tempError == EDQUOT )
        {
            HoldForSpace(index, REASON_DISK_FULL);
            return;
        }
        if ( PassingStartError(tempError) && item.retries < RETRIES_ALONE )
        {
            item.stage = Item::START_WAIT;
            RetryStarts();
            return;
        }
        Fail(index, OutputErrorReason(tempError, REASON_OUTPUT_NOT_WRITABLE));
        return;
    }

    item.threads = ThreadsFor(index);
    wxArrayString args = ConversionArguments(
        item.input, DeinterlacedSizeOption(SizeOption(m_settings.sizeChoice), item.facts.interlaced),
        m_settings.quality, m_settings.format, item.facts.frameRate, item.temp->Path(),
        SoundOf(item.facts));
    AddMarkToArguments(args, MarkOf(item.input, item.identity.size, m_settings.format,
                                    m_settings.sizeChoice, m_settings.quality));
    args = WithThreads(args, item.threads);
    item.child.reset(new ChildProcess);
    item.child->SetNiceness(m_settings.niceness);
    item.stage = Item::CONVERTING;
    item.written = -1;
    item.progressPending.clear();
    item.progressMark = -1;
    item.lastProgress = std::chrono::steady_clock::now();
    item.convertingSince = item.lastProgress;
    Item* reporting = &item;
    if ( !item.child->Start(m_settings.ffmpeg, args, [this, index] { ConversionEnded(index); },
                            [this, reporting](const char* data, size_t size) {
                                ReadProgress(reporting->progressPending, data, size,
                                             &reporting->written);
                                if ( reporting->written > reporting->progressMark )
                                {
                                    reporting->progressMark = reporting->written;
                                    reporting->lastProgress = std::chrono::steady_clock::now();
                                }
                                m_host.RunProgress();
                            }) )
    {
        const int error = item.child->StartError();
        item.child.reset();
        item.temp.reset();
        // Out of processes or descriptors: the file waits for the others
        // to end, and is not failed for it.
        if ( PassingStartError(error) && item.retries < RETRIES_ALONE )
        {
            item.stage = Item::START_WAIT;
            RetryStarts();
            return;
        }
        Fail(index, error == EMFILE || error == ENFILE ? wxString(REASON_TOO_MANY_FILES)
                                                       : wxString(REASON_NOT_STARTED));
        return;
    }
    WatchProgress();
}

// The file waits, its temporary output gone and its input as it was, and
// the host is told once that the run waits for space.
void ConversionRun::HoldForSpace(size_t index, const wxString& reason)
{
    Item& item = *m_items[index];
    item.child.reset();
    item.temp.reset();
    item.stage = Item::SPACE_WAIT;
    item.written = -1;
    item.progressPending.clear();
    item.heldReason = reason;
    m_host.RunProgress();
    if ( m_diskFull )
        return;
    m_diskFull = true;
    m_host.RunDiskFull(item.output.GetFullPath());
}

void ConversionRun::RetryStarts()
{
    if ( !m_retry )
    {
        m_retry.reset(new wxTimer);
        m_retry->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // Resume() and ContinueAfterDiskFull() start the timer again.
            if ( m_paused || m_diskFull )
                return;
            bool othersRunning = false;
            for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
                if ( m_items[i]->stage == Item::CONVERTING )
                    othersRunning = true;
            for ( size_t i = m_nextEmit; !m_stopping && i < m_nextAdmit && i < m_items.size(); ++i )
            {
                Item& item = *m_items[i];
                if ( item.stage != Item::START_WAIT )
                    continue;
                // Only while nothing else runs does waiting have an end.
                if ( !othersRunning )
                    ++item.retries;
                StartConversion(i);
            }
            Pump();
        });
    }
    if ( !m_retry->IsRunning() )
        m_retry->StartOnce(RETRY_MS);
}

int ConversionRun::ThreadsFor(size_t index) const
{
    ThreadBudget budget;
    budget.processors = m_settings.processors > 0 ? m_settings.processors : UsableProcessors();
    budget.jobs = m_settings.jobs;
    size_t waiting = 0;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        const Item& item = *m_items[i];
        if ( i == index )
            continue;
        if ( item.stage == Item::CONVERTING )
        {
            ++budget.underWay;
            budget.threadsInUse += item.threads;
        }
        else if ( item.stage == Item::START_WAIT || item.stage == Item::SPACE_WAIT )
        {
            ++waiting;
        }
    }
    // This file is either the next to start or one started before that
    // waited; the files after the next to start all wait their turn.
    const size_t later = index >= m_nextAdmit ? m_items.size() - index - 1
                                              : m_items.size() - m_nextAdmit;
    budget.toStart = 1 + waiting + later;
    return ConversionThreads(m_settings.format, budget);
}

std::vector<wxString> ConversionRun::UnderWay() const
{
    std::vector<wxString> inputs;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
        if ( m_items[i]->stage == Item::CONVERTING )
            inputs.push_back(m_items[i]->input);
    return inputs;
}

void ConversionRun::WatchProgress()
{
    if ( !m_watch )
    {
        m_watch.reset(new wxTimer);
        m_watch->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndStalled(); });
    }
    if ( !m_watch->IsRunning() )
    {
        // Often enough that a conversion is ended soon after its limit.
        const int ms = static_cast<int>(std::min(1000.0, m_settings.stallSeconds * 250.0));
        m_watch->Start(std::max(ms, 10));
    }
}

void ConversionRun::EndStalled()
{
    // A paused run makes no progress by design; Resume() starts the clocks
    // again.
    if ( m_paused )
        return;
    const auto now = std::chrono::steady_clock::now();
    bool converting = false;
    for ( size_t i = m_nextEmit; i < m_nextAdmit && i < m_items.size(); ++i )
    {
        Item& item = *m_items[i];
        if ( item.stage != Item::CONVERTING || !item.child || item.terminated || item.stalled )
            continue;
        converting = true;
        const double limit = std::max(m_settings.stallSeconds, 10 * item.facts.duration);
        const double quiet = std::chrono::duration<double>(now - item.lastProgress).count();
        if ( quiet < limit )
            continue;
        item.stalled = true;
        item.child->Terminate();
    }
    if ( !converting )
        m_watch->Stop();
}
