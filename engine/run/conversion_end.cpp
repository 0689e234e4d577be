// A conversion that ended: its output judged and named, and its input
// deleted only where that is safe.
#include "engine/run/conversion_run.h"

#include "engine/ffmpeg/error_reasons.h"
#include "engine/ffmpeg/failure_reason.h"
#include "engine/disk/input_removal.h"
#include "engine/disk/keep_rules.h"
#include "engine/disk/output_files.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"
#include "engine/run/run_item.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <errno.h>

#include <algorithm>

// Every file the running set had ends here, once.
void ConversionRun::Ended(size_t index, const SetEnd& end)
{
    Item& item = *m_items[index];
    FileRecord& record = m_records[index];
    const int status = end.status;
    const std::string& errors = end.errors;

    if ( end.kind != SetEnd::EXITED )
    {
        item.temp.reset();
        if ( end.kind == SetEnd::STOPPED )
        {
            item.text += CONVERSION_STOPPED;
            Finish(index, Outcome::Interrupted);
        }
        else if ( end.kind == SetEnd::HELD_AT_STOP )
            Fail(index, item.heldReason);
        else if ( end.kind == SetEnd::STALLED )
            Fail(index, REASON_STALLED);
        else if ( end.kind == SetEnd::REFUSED )
            Fail(index, end.reason);
        else
            Fail(index, StartErrorReason(end.startError, REASON_NOT_STARTED));
        // Files that end before ffmpeg may come by the thousand, each from
        // the event loop's queue: the next are started once the window has
        // had its turn, not from within that queue.
        PumpLater();
        return;
    }

    // Replaced or unmounted while ffmpeg wrote (as an earlier clip's
    // output was read back), the folder fails the file as it would have
    // at its start, one file after the other.
    if ( OutputFolderChanged() )
    {
        item.temp.reset();
        Fail(index, REASON_OUTPUT_FOLDER_GONE);
        Pump();
        return;
    }
    // Whatever it wrote is not the whole clip: the file is tried again
    // once there is room, and its log tells of that attempt alone.
    if ( SaysDiskFull(errors) )
    {
        LetGoForSpace(index, FfmpegFailureReason(errors, status));
        m_set.HoldForSpace(index);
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
    // Why the clip stays, known before its output is listed with it.
    item.kept = JudgeConversion(index, errors, item.temp->Path(), outputBytes);
    // Listed before it takes its name: a kill in between leaves a line
    // whose file is not there, never an output that the next run takes
    // for a clip. Known again by the next run, also on a card.
    OutputMark mark = MarkFor(item);
    mark.keptKnown = true;
    mark.kept = item.kept;
    const bool listed = RecordOutput(item.output.GetFullPath(), outputBytes, mark);
    const int listError = errno;
    if ( !item.temp->MoveTo(item.output.GetFullPath()) )
    {
        const int error = errno;
        ForgetOutput(item.output.GetFullPath());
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
    // The conversion stands, but the next run would take the output for a
    // clip: said once for its folder, and its clip is kept.
    const wxString folder = item.output.GetPath(wxPATH_GET_VOLUME);
    if ( !listed && m_unlistedFolders.insert(folder).second )
        item.text += IndexNotWrittenText(
            folder, OutputErrorReason(listError, wxSysErrorMsgStr(listError)));
    // Its clip goes only while this is still the file under its name.
    item.outputIdentity = IdentityOf(item.output.GetFullPath());
    // The clip as it was converted: by now it may be renamed or replaced.
    const wxFileOffset inputBytes = item.bytesAtStart;
    item.text += SizeReport(inputBytes < 0 ? 0 : inputBytes, outputBytes);
    const int leftOut = SoundTracksLeftOut(index);
    if ( leftOut > 0 )
        item.text += SoundTracksLeftOutText(leftOut, m_settings.format);
    if ( !record.damage.empty() )
        item.text += DamagedText(record.damage);
    // What the run saved is what is on disk now, under the output's name.
    const wxFileOffset outputOnDisk = ReadableLength(item.output.GetFullPath());
    record.bytesIn = inputBytes < 0 ? 0 : inputBytes;
    record.bytesOut = outputOnDisk < 0 ? outputBytes : outputOnDisk;
    m_host.RunConverted(item.input);

    bool judged = true;
    if ( m_settings.deleteInputs && !listed )
        item.text += KeptText(item.input, OUTPUT_NOT_LISTED);
    else if ( m_settings.deleteInputs )
        judged = DeleteInput(index);
    // Not judged yet, its output is being read back: the file finishes
    // when that is back.
    if ( judged )
        Finish(index, Outcome::Converted);
    Pump();
}

// The input goes only if it is still the very file that was converted, and
// its output holds the whole of it; false while its output is read back.
bool ConversionRun::DeleteInput(size_t index)
{
    Item& item = *m_items[index];
    FileRecord& record = m_records[index];
    const FileIdentity now = IdentityOf(item.input);
    // Gone altogether, it cannot be deleted, which is said below.
    if ( now.known && !(now == item.identity) )
    {
        item.text += ChangedWhileConvertedText(item.input, item.bytesAtStart);
        return true;
    }
    ConvertedClip converted = ConvertedOf(item);
    converted.written = item.written;
    converted.bytesIn = record.bytesIn;
    converted.bytesOut = record.bytesOut;
    converted.kept = item.kept;
    return KeepOrRemove(index, converted, Outcome::Converted);
}

void ConversionRun::RemoveInput(size_t index)
{
    Item& item = *m_items[index];
    FileRecord& record = m_records[index];
    // A clip that was not held while it was converted (none is, when it
    // was converted already) is held from here on.
    if ( !item.held.IsOpen() && item.held.Open(item.input) && !item.identity.known )
    {
        item.identity = item.held.Opened();
        item.bytesAtStart = item.identity.size;
    }
    const InputRemoval removal = InputRemoval::Remove(item.input, item.held, item.identity,
                                                      [this, index] { return DeletionDoubt(index); });
    item.held.Close();
    switch ( removal.end )
    {
    case InputRemoval::DELETED:
        item.text += DeletedText(item.input);
        record.deleted = true;
        m_host.RunDeleted(item.input);
        break;
    case InputRemoval::CHANGED:
        item.text += ChangedWhileConvertedText(item.input, item.bytesAtStart);
        break;
    case InputRemoval::DOUBTED:
        item.text += KeptText(item.input, removal.reason);
        break;
    case InputRemoval::NOT_DELETED:
        item.text += NotDeletedText(item.input);
        break;
    }
    if ( !removal.keptAs.empty() )
        item.text += KeptAsText(item.input, removal.keptAs);
}

wxString ConversionRun::DeletionDoubt(size_t index) const
{
    const Item& item = *m_items[index];
    if ( OutputFolderChanged() )
        return REASON_OUTPUT_FOLDER_GONE;
    if ( item.outputIdentity.known &&
         !(IdentityOf(item.output.GetFullPath()) == item.outputIdentity) )
        return OUTPUT_NOT_AS_CONVERTED;
    return wxString();
}

// A clip whose output is there, made from it with these settings: left as
// it is, and with "Delete input files" deleted only if it passes what the
// end of its conversion would have held it to, its mark telling what only
// that conversion saw.
void ConversionRun::LeaveConverted(size_t index, const wxFileName& output,
                                   const OutputMark& mark)
{
    Item& item = *m_items[index];
    item.output = output;
    if ( item.named )
        item.namedPath = output.GetFullPath();
    item.text = AlreadyConvertedText(item.input, output.GetFullName());
    if ( m_settings.deleteInputs )
    {
        ConvertedClip converted = ConvertedOf(item);
        const ClipFacts written = ReadClipFacts(converted.output);
        if ( written.readable && written.duration > 0 && !written.durationGuessed )
            converted.written = written.duration;
        converted.bytesIn = std::max<wxFileOffset>(0, ReadableLength(item.input));
        converted.bytesOut = std::max<wxFileOffset>(0, ReadableLength(converted.output));
        converted.kept = mark.kept;
        converted.keptKnown = mark.keptKnown;
        if ( !KeepOrRemove(index, converted, Outcome::Already) )
            return;
    }
    Finish(index, Outcome::Already);
}

bool ConversionRun::OutputFolderChanged() const
{
    return m_outputFolderAtStart.known &&
           !(FolderIdentityOf(m_settings.outputFolder) == m_outputFolderAtStart);
}

int ConversionRun::SoundTracksLeftOut(size_t index) const
{
    return SoundTracksLeftOutBy(m_items[index]->facts, m_settings.format);
}
