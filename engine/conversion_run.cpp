#include "engine/conversion_run.h"

#include "engine/child_process.h"
#include "engine/clip_damage.h"
#include "engine/clip_facts.h"
#include "engine/command_lines.h"
#include "engine/disk_space.h"
#include "engine/error_reasons.h"
#include "engine/failure_reason.h"
#include "engine/file_safety.h"
#include "engine/format_streams.h"
#include "engine/output_check.h"
#include "engine/frame_rate.h"
#include "engine/output_files.h"
#include "engine/output_folder.h"
#include "engine/output_mark.h"
#include "engine/output_plan.h"
#include "engine/progress_report.h"
#include "engine/run_records.h"
#include "engine/log_texts.h"
#include "engine/thread_budget.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>

namespace
{

// Answers of the questions before the run beyond no (0) and yes (1): none
// is asked for these.
const int ANSWER_ALREADY = 2;
const int ANSWER_LEFT_OUT = 3;

// How long a start that failed for want of resources is tried again when
// no other conversion is left to free them.
const int RETRY_MS = 250;
const int RETRIES_ALONE = 40;

// How long the run starts files before the event loop has its turn.
const long TURN_MS = 40;

} // namespace

struct ConversionRun::Item
{
    wxString input;
    wxFileOffset inputBytes = 0;
    // SPACE_WAIT: held back, with nothing of it written, until the
    // outputs' volume has room again.
    enum Stage { WAITING, START_WAIT, CONVERTING, SPACE_WAIT, FINISHED } stage = WAITING;
    wxFileName output;
    bool named = false;
    // The answer to the rename question, given before the run's first
    // conversion: -1 none, 0 no, 1 yes.
    int answer = -1;
    wxString text;
    ClipFacts facts;
    bool factsRead = false;
    FileIdentity identity;
    bool haveTimes = false;
    wxDateTime accessed;
    wxDateTime modified;
    bool terminated = false;
    int retries = 0;
    // Why the file waits for space, for the log should the run be stopped.
    wxString heldReason;
    // Seconds of the clip that ffmpeg has written; -1 before it says.
    double written = -1;
    // What its decoder and its encoder were each given.
    int threads = 0;
    std::string progressPending;
    // When ffmpeg last reported more written than before.
    std::chrono::steady_clock::time_point lastProgress;
    double progressMark = -1;
    bool stalled = false;
    // The input's length when its conversion started.
    wxFileOffset bytesAtStart = 0;
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<TemporaryOutput> temp;
};

ConversionRun::ConversionRun(RunHost& host, const RunSettings& settings,
                             const std::vector<wxString>& inputs)
    : m_host(host), m_settings(settings), m_records(inputs)
{
    if ( m_settings.jobs < 1 )
        m_settings.jobs = 1;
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

// Every file's names as one conversion after the other would find them,
// each earlier file having gone as planned: converted, and its input
// deleted where that is asked for. A name that is there on disk is asked
// about, now, in list order. A name that only an earlier file of this run
// makes is not asked about: the file is numbered past it, as a Yes would
// have it, unless a standing answer says otherwise. The answers are kept
// for each file's turn, where its names are looked at again as they are.
void ConversionRun::AskUpFront()
{
    std::map<wxString, bool>& planned = m_planned;
    auto takenThen = [&](const wxFileName& name) {
        const auto known = planned.find(name.GetFullPath());
        return known != planned.end() ? known->second : NameTaken(name);
    };

    // A Stop() while a question is open ends the run once this is over.
    m_pumping = true;
    const wxStopWatch turn;
    for ( ; m_askedUpTo < m_items.size() && !m_stopping; ++m_askedUpTo )
    {
        // Many files: the event loop has its turn now and then.
        if ( turn.Time() >= TURN_MS )
        {
            m_pumping = false;
            PumpLater();
            return;
        }
        const size_t i = m_askedUpTo;
        Item& item = *m_items[i];
        // Read here, in turns, rather than all at once when the run is made.
        const wxFileOffset bytes = ReadableLength(item.input);
        item.inputBytes = bytes > 0 ? bytes : 0;
        m_work.AddFile(static_cast<double>(item.inputBytes));
        OutputMark mark;
        if ( m_settings.leaveOutMarked && ReadMarkTag(item.input, &mark) )
        {
            item.answer = ANSWER_LEFT_OUT;
            continue;
        }
        wxFileName output = OutputName(item);
        const auto known = planned.find(output.GetFullPath());
        // Done before with these very settings: nothing to ask.
        if ( known == planned.end() && NameTaken(output) &&
             IsOutputOf(output.GetFullPath(), item.input,
                        MarkOf(item.input, 0, m_settings.format, m_settings.sizeChoice,
                               m_settings.quality)) )
        {
            item.answer = ANSWER_ALREADY;
            if ( m_settings.deleteInputs )
                planned[item.input] = false;
            continue;
        }
        if ( takenThen(output) )
        {
            const wxFileName numbered = NumberedName(output, takenThen);
            if ( known != planned.end() )
            {
                const int standing = StandingAnswer(i);
                item.answer = standing >= 0 ? standing : 1;
            }
            else
            {
                const bool yes = AskRename(i, output, numbered);
                if ( m_stopping )
                    break;
                item.answer = yes ? 1 : 0;
            }
            if ( item.answer == 0 )
                continue;
            output = numbered;
        }
        // What fails before ffmpeg starts makes nothing and deletes nothing.
        if ( IsSpecialFile(item.input) || !NameFits(output) )
            continue;
        planned[output.GetFullPath()] = true;
        if ( m_settings.deleteInputs )
            planned[item.input] = false;
    }
    m_pumping = false;
    m_askedAll = true;
    m_planned.clear();
    Pump();
}

// The answer "for the rest of this run" that holds for file index: the one
// given last for a file before it; -1 none.
int ConversionRun::StandingAnswer(size_t index) const
{
    const auto after = m_standing.lower_bound(index);
    return after == m_standing.begin() ? -1 : std::prev(after)->second;
}

bool ConversionRun::AskRename(size_t index, const wxFileName& taken, const wxFileName& numbered)
{
    const int standing = StandingAnswer(index);
    if ( standing >= 0 )
        return standing == 1;
    bool forTheRest = false;
    const bool yes = m_host.RunAskRename(taken.GetFullPath(), numbered.GetFullPath(),
                                         index + 1 < m_items.size(), &forTheRest);
    if ( forTheRest )
        m_standing[index] = yes ? 1 : 0;
    return yes;
}

void ConversionRun::Stop()
{
    if ( m_stopping || m_ended )
        return;
    m_stopping = true;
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
            item.terminated = true;
            item.child->Terminate();
        }
    }
    // Terminate() lets a held child go on, so that it can end.
    m_paused = false;
    m_diskFull = false;
    Pump();
}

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
            if ( m_askedAll )
                Pump();
            else
                AskUpFront();
        });
    }
    if ( !m_later->IsRunning() )
        m_later->StartOnce(1);
}

// One file after the other would find every earlier file done, its output
// written or not and its input deleted or not. A name that an earlier file
// still running may yet create or delete is not settled: the file waits.
bool ConversionRun::PlanName(Item& item, bool* needsAsking, bool* settled)
{
    auto unsettled = [&](const wxFileName& candidate) {
        const wxString path = candidate.GetFullPath();
        for ( size_t j = m_nextEmit; j < m_items.size() && m_items[j].get() != &item; ++j )
        {
            const Item& earlier = *m_items[j];
            if ( earlier.stage == Item::FINISHED )
                continue;
            if ( earlier.named && earlier.output.GetFullPath() == path )
                return true;
            if ( m_settings.deleteInputs && earlier.input == path )
                return true;
        }
        return false;
    };

    wxFileName output = OutputName(item);
    *needsAsking = false;
    *settled = false;
    if ( unsettled(output) )
        return false;
    if ( NameTaken(output) )
    {
        *needsAsking = true;
        // The numbering stops at a name that is not settled yet, and the
        // file waits.
        bool waits = false;
        output = NumberedName(output, [&](const wxFileName& candidate) {
            waits = unsettled(candidate);
            return !waits && NameTaken(candidate);
        });
        if ( waits )
            return false;
    }
    *settled = true;
    item.output = output;
    return true;
}

ConversionRun::Admission ConversionRun::Admit(size_t index)
{
    Item& item = *m_items[index];
    if ( item.answer == ANSWER_LEFT_OUT )
    {
        item.text = MarkedInputLeftOutText(item.input);
        Finish(index, Outcome::LeftOut);
        return Admission::Started;
    }
    bool ask = false;
    bool settled = false;
    PlanName(item, &ask, &settled);
    if ( !settled )
        return Admission::Wait;

    if ( ask )
    {
        const wxFileName taken = OutputName(item);
        // Looked at again as it is now: the output may have gone meanwhile.
        if ( (item.answer < 0 || item.answer == ANSWER_ALREADY) &&
             IsOutputOf(taken.GetFullPath(), item.input,
                        MarkOf(item.input, 0, m_settings.format, m_settings.sizeChoice,
                               m_settings.quality)) )
        {
            LeaveConverted(index, taken);
            return Admission::Started;
        }
        if ( item.answer == ANSWER_ALREADY )
            item.answer = -1;
        bool yes;
        if ( item.answer >= 0 )
        {
            yes = item.answer == 1;
        }
        else
        {
            // Not known at the start: asked now, and the run waits for it.
            yes = AskRename(index, taken, item.output);
        }
        // Stopped while the question was open: the file is counted as not
        // started already.
        if ( m_stopping )
            return Admission::Started;
        if ( !yes )
        {
            Finish(index, Outcome::Declined);
            return Admission::Started;
        }
    }
    item.named = true;

    item.text = ConversionAnnouncement(item.input, item.output.GetFullName(),
                                       m_settings.quality);
    wxString reason;
    if ( IsSpecialFile(item.input) )
        reason = REASON_NOT_A_PLAIN_FILE;
    else if ( !NameFits(item.output) )
        reason = REASON_NAME_TOO_LONG;
    if ( reason.empty() )
    {
        // Photo libraries and file browsers sort a clip by its file date:
        // the output keeps the input's, read before ffmpeg has opened the
        // input. The input is deleted later only if it is still this file.
        {
            wxLogNull quiet;
            item.haveTimes = wxFileName(item.input, wxPATH_NATIVE)
                                 .GetTimes(&item.accessed, &item.modified, nullptr);
        }
        item.identity = IdentityOf(item.input);
        item.bytesAtStart = item.identity.known ? item.identity.size : item.inputBytes;
    }
    if ( !reason.empty() )
    {
        Fail(index, reason);
        return Admission::Started;
    }
    StartConversion(index);
    return Admission::Started;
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

void ConversionRun::ConversionEnded(size_t index)
{
    Item& item = *m_items[index];
    const int status = item.child->Status();
    const std::string errors = item.child->ErrorTail();
    item.child.reset();

    if ( item.stalled )
    {
        item.temp.reset();
        Fail(index, REASON_STALLED);
        Pump();
        return;
    }
    if ( item.terminated )
    {
        item.temp.reset();
        item.text += CONVERSION_STOPPED;
        Finish(index, Outcome::Interrupted);
        Pump();
        return;
    }

    // Whatever it wrote is not the whole clip: the file is tried again
    // once there is room, and its log tells of that attempt alone.
    if ( SaysDiskFull(errors) )
    {
        HoldForSpace(index, FfmpegFailureReason(errors, status));
        Pump();
        return;
    }

    // The file ffmpeg was given may no longer be at its name; what is
    // there now is another program's, and is neither judged nor renamed.
    if ( status == 0 && !item.temp->NameLeadsToHeldFile() )
    {
        const wxString folder = item.output.GetPath(wxPATH_GET_VOLUME);
        item.temp.reset();
        Fail(index, wxDirExists(folder) ? wxString(REASON_OUTPUT_REPLACED)
                                        : wxString(REASON_DISK_GONE));
        Pump();
        return;
    }
    // ffmpeg's word alone is not enough: only an output that is there and
    // holds something counts, since the input may be deleted next.
    const wxFileOffset outputBytes = status == 0 ? ReadableLength(item.temp->Path()) : -1;
    if ( outputBytes <= 0 )
    {
        item.temp.reset();
        Fail(index, status == 0 ? wxString(REASON_EMPTY_OUTPUT)
                                : FfmpegFailureReason(errors, status));
        Pump();
        return;
    }
    if ( !item.temp->MoveTo(item.output.GetFullPath()) )
    {
        const int error = errno;
        item.temp.reset();
        Fail(index, error == ESTALE ? wxString(REASON_OUTPUT_REPLACED)
                                    : OutputErrorReason(error, REASON_OUTPUT_NAME_TAKEN));
        Pump();
        return;
    }
    item.temp.reset();

    if ( item.haveTimes )
    {
        // Should the date not take, the conversion still stands.
        wxLogNull quiet;
        item.output.SetTimes(&item.accessed, &item.modified, nullptr);
    }
    // Known again by the next run, also on a card; should the index not
    // take it, the conversion still stands.
    RecordOutput(item.output.GetFullPath(),
                 MarkOf(item.input, item.identity.size, m_settings.format,
                        m_settings.sizeChoice, m_settings.quality));
    // The clip as it was converted: by now it may be renamed or replaced.
    const wxFileOffset inputBytes = item.bytesAtStart;
    item.text += SizeReport(inputBytes < 0 ? 0 : inputBytes, outputBytes);
    const int leftOut = SoundTracksLeftOut(index);
    if ( leftOut > 0 )
        item.text += SoundTracksLeftOutText(leftOut, m_settings.format);
    m_records[index].damage = ClipDamage(item.facts.duration, item.written, errors);
    if ( !m_records[index].damage.empty() )
        item.text += DamagedText(m_records[index].damage);
    // What the run saved is what is on disk now, under the output's name.
    const wxFileOffset outputOnDisk = ReadableLength(item.output.GetFullPath());
    m_records[index].bytesIn = inputBytes < 0 ? 0 : inputBytes;
    m_records[index].bytesOut = outputOnDisk < 0 ? outputBytes : outputOnDisk;
    m_host.RunConverted(item.input);

    if ( m_settings.deleteInputs )
        DeleteInput(index);
    Finish(index, Outcome::Converted);
    Pump();
}

// The input goes only if it is still the very file that was converted, and
// its output holds the whole of it.
void ConversionRun::DeleteInput(size_t index)
{
    Item& item = *m_items[index];
    const FileIdentity now = IdentityOf(item.input);
    // Gone altogether, it cannot be deleted, which is said below.
    if ( now.known && !(now == item.identity) )
    {
        item.text += ChangedWhileConvertedText(item.input, item.bytesAtStart);
        return;
    }
    // The user decides what becomes of a damaged original.
    if ( !m_records[index].damage.empty() )
    {
        const double whole = item.facts.duration;
        item.text += HoldsTheWholeClip(whole, item.written)
                         ? KeptDamagedText(item.input)
                         : OutputShortText(item.input, item.written, whole);
        return;
    }
    // A program that shrinks clips never trades one for a larger copy.
    if ( m_records[index].bytesOut > m_records[index].bytesIn )
    {
        m_records[index].larger = true;
        item.text += KeptText(item.input, OUTPUT_LARGER);
        return;
    }
    const int leftOut = SoundTracksLeftOut(index);
    if ( leftOut > 0 )
    {
        item.text += KeptText(item.input, SoundTracksLeftOutReason(leftOut));
        return;
    }
    const wxString doubt = OutputDoubt(item.output.GetFullPath(), m_settings.format, item.facts,
                                       item.written);
    if ( !doubt.empty() )
    {
        item.text += KeptText(item.input, doubt);
        return;
    }
    RemoveInput(index);
}

void ConversionRun::RemoveInput(size_t index)
{
    Item& item = *m_items[index];
    // The failure is reported in the log; no message box of the toolkit's.
    wxLogNull quiet;
    if ( wxRemoveFile(item.input) )
    {
        item.text += DeletedText(item.input);
        m_records[index].deleted = true;
        m_host.RunDeleted(item.input);
    }
    else
    {
        item.text += NotDeletedText(item.input);
    }
}

// A clip whose output is there, made from it with these settings: left as
// it is, and with "Delete input files" deleted only if that output holds
// the whole clip.
void ConversionRun::LeaveConverted(size_t index, const wxFileName& output)
{
    Item& item = *m_items[index];
    item.output = output;
    item.text = AlreadyConvertedText(item.input, output.GetFullName());
    if ( m_settings.deleteInputs )
    {
        double written = 0, whole = 0;
        const wxULongLong clipBytes = wxFileName::GetSize(item.input);
        const wxULongLong outputBytes = wxFileName::GetSize(output.GetFullPath());
        // Never a clip for a larger copy, whichever run made it.
        if ( clipBytes != wxInvalidSize && outputBytes != wxInvalidSize && outputBytes > clipBytes )
        {
            m_records[index].larger = true;
            item.text += KeptText(item.input, OUTPUT_LARGER);
        }
        else if ( OutputHoldsWholeClip(output.GetFullPath(), item.input, &written, &whole) )
            RemoveInput(index);
        else
            item.text += OutputShortText(item.input, written, whole);
    }
    Finish(index, Outcome::Already);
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

RunSummary ConversionRun::Summary() const
{
    return m_records.Summary(m_settings.deleteInputs, m_stopping);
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

void ConversionRun::EmitFinished()
{
    while ( m_nextEmit < m_items.size() && m_items[m_nextEmit]->stage == Item::FINISHED )
    {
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

int ConversionRun::SoundTracksLeftOut(size_t index) const
{
    const Item& item = *m_items[index];
    if ( FormatSoundTracks(m_settings.format) != SoundTracks::One )
        return 0;
    return std::max(0, item.facts.soundTracks - 1);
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
