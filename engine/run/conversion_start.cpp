// What a file needs before its ffmpeg starts (what its clip holds, the
// output's folder and temporary file, its command line and its threads),
// and what the run hears of it from the running set while it converts.
#include "engine/run/conversion_run.h"

#include "engine/process/child_start.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/disk/disk_space.h"
#include "engine/ffmpeg/error_reasons.h"
#include "engine/ffmpeg/format_streams.h"
#include "engine/ffmpeg/frame_rate.h"
#include "engine/disk/output_files.h"
#include "engine/disk/output_folder.h"
#include "engine/disk/output_mark.h"
#include "engine/ffmpeg/progress_report.h"
#include "engine/run/run_item.h"

#include <errno.h>

#include <algorithm>

void ConversionRun::StartConversion(size_t index)
{
    m_items[index]->stage = Item::STARTED;
    m_set.Start(index);
}

// May run more than once for one file: the clip's facts and the fingerprint are kept from the
// first time, while the folders, the space, the temporary file and the threads are gone through at
// each try. A launch returned with only a reason set is a failure.
SetLaunch ConversionRun::PrepareStart(size_t index, const ThreadBudget& budget, bool mayWait)
{
    Item& item = *m_items[index];
    SetLaunch launch;
    if ( !item.factsRead )
    {
        item.facts = ReadClipFacts(item.input);
        // factsRead stays false here, so the next try reads the clip anew. Without mayWait the
        // same error falls through and becomes the file's reason for failing.
        if ( !item.facts.readable && PassingStartError(item.facts.error) && mayWait )
        {
            launch.kind = SetLaunch::PASSING;
            return launch;
        }
        item.factsRead = true;
        if ( !item.facts.readable )
        {
            launch.reason =
                StartErrorReason(item.facts.error, UnreadableClipReason(item.facts.reason));
            return launch;
        }
        m_work.DurationKnown(static_cast<double>(item.inputBytes), item.facts.duration);
    }
    if ( !item.fingerprinted )
    {
        item.fingerprint = FingerprintOf(item.input, item.facts.duration, item.identity);
        item.fingerprinted = true;
    }
    launch.reason = MakeOutputFolders(m_settings.outputFolder, item.output, m_outputFolderAtStart);
    if ( !launch.reason.empty() )
        return launch;
    // A conversion started on a full volume fails when it is half done.
    const wxString folder = item.output.GetPath(wxPATH_GET_VOLUME);
    if ( VolumeFull(folder) )
    {
        LetGoForSpace(index, REASON_DISK_FULL);
        launch.kind = SetLaunch::NO_SPACE;
        return launch;
    }
    item.temp.reset(new TemporaryOutput(folder, m_settings.format));
    // Copied before any other call, since later ones may overwrite errno.
    const int tempError = errno;
    if ( !item.temp->IsOk() )
    {
        item.temp.reset();
        // Out of space or over quota, the file is held whatever mayWait says, and does not fail.
        if ( tempError == ENOSPC || tempError == EDQUOT )
        {
            LetGoForSpace(index, REASON_DISK_FULL);
            launch.kind = SetLaunch::NO_SPACE;
        }
        else if ( PassingStartError(tempError) && mayWait )
            launch.kind = SetLaunch::PASSING;
        else
            launch.reason = OutputErrorReason(tempError, REASON_OUTPUT_NOT_WRITABLE);
        return launch;
    }

    launch.threads = ThreadsFor(index, budget);
    wxArrayString args = ConversionArguments(
        item.input, DeinterlacedSizeOption(SizeOption(m_settings.sizeChoice), item.facts.interlaced),
        m_settings.quality, m_settings.format, item.facts.frameRate, item.temp->Path(),
        SoundOf(item.facts));
    AddMarkToArguments(args, MarkFor(item));
    launch.program = m_settings.ffmpeg;
    launch.args = WithThreads(args, launch.threads);
    // The clip's length can only lengthen the wait: with a setting of 60, a clip of 30 seconds
    // gets 300 and one of 2 seconds keeps 60.
    launch.stallSeconds = std::max(m_settings.stallSeconds, 10 * item.facts.duration);
    launch.kind = SetLaunch::READY;
    // Clears what an earlier try left. With an old reportMark of 40, Output would take no report
    // of this try for progress until it passed 40.
    item.written = -1;
    item.progressPending.clear();
    item.reportMark = -1;
    item.firstWritten = -1;
    item.lastReport = std::chrono::steady_clock::now();
    item.convertingSince = item.lastReport;
    return launch;
}

void ConversionRun::StartFailed(size_t index)
{
    m_items[index]->temp.reset();
}

// Returns the seconds written so far, -1 until ffmpeg has told any. The same progressPending goes
// in with each piece of output, so it has to last from one call to the next.
double ConversionRun::Output(size_t index, const char* data, size_t size)
{
    Item& item = *m_items[index];
    ReadProgress(item.progressPending, data, size, &item.written);
    // A repeated value leaves lastReport alone, so the time since the last progress keeps growing
    // in SecondsAhead. Of the reports 0, 0 and 1.5, the first raises the mark from -1 to 0, the
    // second changes nothing, and the third becomes firstWritten.
    if ( item.written > item.reportMark )
    {
        item.reportMark = item.written;
        item.lastReport = std::chrono::steady_clock::now();
        if ( item.firstWritten < 0 && item.written > 0 )
        {
            item.firstWritten = item.written;
            item.firstReport = item.lastReport;
        }
    }
    m_host.RunProgress();
    return item.written;
}

void ConversionRun::SpaceWanted(size_t index)
{
    m_host.RunDiskFull(m_items[index]->output.GetFullPath());
}

// The file waits, its temporary output gone and its input as it was.
void ConversionRun::LetGoForSpace(size_t index, const wxString& reason)
{
    Item& item = *m_items[index];
    // The stage stays STARTED. reportMark and the times can keep their old values: ReportsOf gives
    // nothing while firstWritten is -1, and PrepareStart sets them again.
    item.temp.reset();
    item.written = -1;
    item.firstWritten = -1;
    item.progressPending.clear();
    item.heldReason = reason;
    m_host.RunProgress();
}

// The set counts the files it has that wait; the files after the next to
// start all wait their turn.
int ConversionRun::ThreadsFor(size_t index, ThreadBudget budget) const
{
    // A file tried again lies before m_nextAdmit, and the next to start then counts as waiting
    // too. Of 10 files with m_nextAdmit at 3, file 3 has 6 after it, while file 1 counts 7.
    const size_t later = index >= m_nextAdmit ? m_items.size() - index - 1
                                              : m_items.size() - m_nextAdmit;
    budget.toStart += later;
    return ConversionThreads(m_settings.format, budget);
}
