#ifndef REELPRESS_ENGINE_LOG_TEXTS_H
#define REELPRESS_ENGINE_LOG_TEXTS_H

#include "engine/texts/name_problem.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <utility>
#include <vector>

// A fixed text of the log, in the catalogue as it is written here and
// translated each time it is used: constants are made before the user's
// language is known. Mark each one with wxTRANSLATE where it is defined.
class ShownText
{
public:
    constexpr explicit ShownText(const char* source) : m_source(source) {}
    operator wxString() const { return wxGetTranslation(m_source); }
    // The English it is written in, whatever the language.
    const char* Source() const { return m_source; }

private:
    const char* m_source;
};

// Every text the message log shows, in one place, each marked for
// translation: _() for a plain text, wxPLURAL for one that counts,
// wxTRANSLATE for a ShownText. The English texts stay as they are written,
// plural forms included; a count's English may read the same in both. A failure is a line of
// its own that begins with eleven asterisks, after an empty line:
// "\n*********** text\n".
wxString FailureLine(const wxString& text);

// The failure of a conversion; a reason line follows it.
extern const ShownText CONVERSION_ERROR;

// The outcome of a conversion that was under way when the run was stopped.
extern const ShownText CONVERSION_STOPPED;
// A temporary output that a run found and removed, left by a conversion of
// an earlier program that was killed.
wxString LeftoverRemovedText(const wxString& path);
// Convert with nothing selected.
extern const ShownText MAKE_A_SELECTION;
// Files dropped on the log while a run goes on.
extern const ShownText DROP_REFUSED;

// Reasons for a failed conversion that come from the run, not from ffmpeg.
extern const ShownText REASON_OUTPUT_NOT_WRITABLE;
extern const ShownText REASON_OUTPUT_NAME_TAKEN;

extern const ShownText REASON_NAME_TOO_LONG;
// FFmpeg's libraries could not read the clip, for that reason.
wxString UnreadableClipReason(const wxString& why);

// A file name as the log shows it: a line feed, a carriage return, a tab or
// another control character in the name is written as an escape ("\n"),
// so that no name can break a log line or make up one of its own.
wxString LoggedName(const wxString& name);

// A file held back for a full disk when the run was stopped.
extern const ShownText REASON_DISK_FULL;

// Failures that are not ffmpeg's to report.
extern const ShownText REASON_NOT_A_PLAIN_FILE;
extern const ShownText REASON_EMPTY_OUTPUT;
extern const ShownText REASON_NOT_STARTED;
extern const ShownText REASON_OUTPUT_REPLACED;
extern const ShownText REASON_STALLED;
extern const ShownText REASON_OUTPUT_FOLDER_NOT_WRITABLE;
extern const ShownText REASON_DISK_GONE;
extern const ShownText REASON_TOO_MANY_FILES;
extern const ShownText REASON_TOO_MANY_PROCESSES;

// The line that follows CONVERSION_ERROR: the reason, indented to read as
// part of the error, ended with a line feed.
wxString ReasonLine(const wxString& reason);

// The start of a conversion's log line; the outcome completes it. The
// names are shown as LoggedName shows them.
wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality);

// The end of a successful conversion's log line: sizes in whole kilobytes
// and their ratio.
wxString SizeReport(wxFileOffset inputBytes, wxFileOffset outputBytes);

// The log line for a named file that is left out.
wxString LeftOutText(const wxString& path, NameProblem problem);

// The log line for a selection of several named files.
// duplicates: names left out since an earlier one leads to the same file.
wxString FilesSelectedText(int count, size_t duplicates = 0);

// "File ... selected" and the line of an extension's files in a folder.
wxString FileSelectedText(const wxString& path);
wxString ExtensionSelectedText(int count, const wxString& extension, const wxString& folder);

// The line of a folder's clips with those of its sub-folders; a folder of
// the tree that could not be listed; a tree that reaches into other
// volumes than its top's, whose disk space the status bar shows.
wxString FolderTreeSelectedText(int count, const wxString& folder, size_t duplicates = 0);
wxString FolderUnreadableText(const wxString& folder);
wxString OtherVolumesText(const wxString& folder);

// Outputs of earlier runs that a selection of a folder or an extension left
// out: "23 outputs of earlier runs left out", and the files under it when
// named holds every one and they are few: a clip that an index of outputs
// names by mistake is seen among them.
wxString OutputsLeftOutText(size_t count, const std::vector<wxString>& named = {});
// A file of a folder's selection that carries the mark of an earlier run's
// output in its container, found when the run comes to it.
wxString MarkedInputLeftOutText(const wxString& input);
// A clip whose output is there, marked as made from it with the run's
// settings: it is not converted again.
wxString AlreadyConvertedText(const wxString& input, const wxString& outputName);

// "Save converted clips": where the outputs go from now on.
wxString OutputFolderChosenText(const wxString& folder);
extern const ShownText OUTPUTS_BESIDE_CLIPS;
// Why the chosen folder cannot take a run's outputs, and the line that
// refuses the run for it.
extern const ShownText OUTPUT_FOLDER_MISSING;
extern const ShownText OUTPUT_FOLDER_NOT_WRITABLE;
extern const ShownText OUTPUT_FOLDER_FULL;
extern const ShownText OUTPUT_FOLDER_INSIDE;
wxString OutputFolderRefusedText(const wxString& folder, const wxString& why);
// Reasons of a file whose folder below the chosen one cannot be had.
extern const ShownText REASON_OUTPUT_FOLDER_GONE;
wxString OutputFolderLinkReason(const wxString& folder);
wxString OutputFolderNotMadeReason(const wxString& folder, const wxString& why);

// What became of an input after its conversion, with "Delete input files".
wxString DeletedText(const wxString& input);
wxString NotDeletedText(const wxString& input);
// Kept: it is not the file it was when its conversion started, which was
// bytesAtStart long.
wxString ChangedWhileConvertedText(const wxString& input, wxFileOffset bytesAtStart);
// Kept, for the reason why (one of the reasons below): "File X kept: why".
wxString KeptText(const wxString& input, const wxString& why);
// Kept under keptAs, the hidden name it was set aside under before its
// deletion: another file took its own name meanwhile.
wxString KeptAsText(const wxString& input, const wxString& keptAs);
// Kept: what is at its output's name now is not the output the run made.
extern const ShownText OUTPUT_NOT_AS_CONVERTED;
// A clip that a run set aside to delete it and was ended before it did,
// put back under its own name.
wxString PutBackText(const wxString& path);
// Kept: its output holds written seconds of the whole clip's.
wxString OutputShortText(const wxString& input, double written, double whole);

// Why an output read back cannot stand for its clip, as KeptText ends.
wxString OutputShortReason(double written, double whole);
wxString OutputUnreadableReason(const wxString& why);
wxString OutputOtherFormatReason(const wxString& format, const wxString& readsAs);
wxString OutputSoundTracksReason(int inOutput, int inClip);
wxString SoundTracksLeftOutReason(int leftOut);
// The clip's sound, or its picture, that a format of the other alone left
// out, the user not having said it may go.
wxString SoundNotKeptReason(const wxString& format);
wxString PictureNotKeptReason(const wxString& format);
// A stream of the output ends before the clip's: it lasts that long of
// whole seconds.
wxString OutputPictureShortReason(double lasts, double whole);
wxString OutputSoundShortReason(double lasts, double whole);
// Decoded whole, the output gave that many errors.
wxString OutputDecodeErrorsReason(int errors);
extern const ShownText OUTPUT_NOT_CHECKABLE;
extern const ShownText OUTPUT_WITHOUT_PICTURE;
extern const ShownText OUTPUT_WITHOUT_SOUND;
extern const ShownText CLIP_LENGTH_UNKNOWN;
extern const ShownText OUTPUT_LENGTH_UNKNOWN;
extern const ShownText OUTPUT_LARGER;
extern const ShownText OUTPUT_NOT_LISTED;
// Once in a run for an output folder whose index of outputs could not take
// an output, for the reason why: a later run takes its outputs for clips.
wxString IndexNotWrittenText(const wxString& folder, const wxString& why);
extern const ShownText CONVERSION_CHECKS_UNKNOWN;
// Stop came while the output was decoded whole, before its clip could go.
extern const ShownText READ_BACK_STOPPED;

// Under a conversion's size report: the clip's sound tracks that a format
// of one track left out.
wxString SoundTracksLeftOutText(int leftOut, const wxString& format);

// The line of the run's summary for an output larger than its clip.
extern const ShownText LARGER_KEPT_BOTH;

// The closing line of a run over a folder or a list, and of a stopped run.
wxString RunCountsText(int converted, int failed);
wxString RunStoppedText(int converted, int failed, int interrupted, int notStarted);

// What the converted clips of a run, in bytes, came to in their outputs,
// as one line without its end: "Saved 210.6 MB: 218.0 MB of clips became
// 7.4 MB (3.4%)", "Saved nothing: ..." when the outputs are no smaller.
// Sizes as FormatByteSize gives them. Made to stand alone, also at the end
// of another text (a notification's).
wxString SavedText(wxFileOffset bytesIn, wxFileOffset bytesOut);
// The same, short enough for a field of the status bar: "Saved 210.6 MB:
// 218.0 MB became 7.4 MB".
wxString SavedStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut);

// What a run of several files came to, beyond its counts.
struct RunSummary
{
    // The converted clips, as they were when converted, and their outputs.
    int converted = 0;
    wxFileOffset bytesIn = 0;
    wxFileOffset bytesOut = 0;
    // With "Delete input files": the clips that were deleted, and their
    // outputs.
    bool deleteInputs = false;
    int deleted = 0;
    wxFileOffset deletedIn = 0;
    wxFileOffset deletedOut = 0;
    // Each file that failed, with the reason its error line gave.
    std::vector<std::pair<wxString, wxString>> failed;
    // Each clip that was converted as far as it could be read, with what
    // was wrong with it (DamagedText's damage).
    std::vector<std::pair<wxString, wxString>> damaged;
    // The files whose output's name was taken and that were not converted
    // since the rename question was answered No.
    std::vector<wxString> declined;
    // The clips whose output with the run's settings was there already.
    std::vector<wxString> alreadyConverted;
    // The files kept although they were to be deleted, since their output
    // is larger.
    std::vector<wxString> larger;
    bool stopped = false;
    int notStarted = 0;
};

// What the outputs of count converted clips take, in bytes, against the
// clips they were made of, which are still there: "The 23 outputs take
// 7.2 MB, 1.9% of their clips: deleting the clips would free 367.8 MB".
wxString OutputsTakeText(int count, wxFileOffset bytesIn, wxFileOffset bytesOut);
// The same for a field of the status bar: "Outputs: 7.2 MB, 1.9% of
// 375.0 MB".
wxString OutputsTakeStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut);

// What a run did on the disk, as one line without its end (two, when some
// clips were deleted and some kept): the space freed when inputs were
// deleted (SavedText), what the outputs take beside their clips when they
// were not (OutputsTakeText).
wxString DiskText(const RunSummary& summary);
// The same for the status bar.
wxString DiskStatusText(const RunSummary& summary);

// A converted clip that could not be read to its end, or that ffmpeg found
// errors in; damage says which ("its last 55% could not be read").
wxString DamagedText(const wxString& damage);
wxString DamageShortText(double written, double whole);
wxString DamageErrorsText(const wxString& firstError);
// Kept with "Delete input files", since it is damaged.
wxString KeptDamagedText(const wxString& input);

// Declined files are named when there are at most this many.
const size_t DECLINED_NAMED_UP_TO = 5;

// The lines that follow the closing line of a run of several files: what
// it did on the disk (DiskText), the failed files, the damaged ones with their reasons, the declined ones and,
// for a stopped run, the files not started.
wxString RunSummaryText(const RunSummary& summary);
// The same in three parts, for a run that logs a long list of failed files
// in turns: what comes before their lines (with the line that counts
// them, for failed files), one line appended to text, and what comes after.
wxString RunSummaryHead(const RunSummary& summary, size_t failed);
void AddFailedFileLine(wxString& text, const wxString& input, const wxString& reason);
wxString RunSummaryTail(const RunSummary& summary);

// What the settings file came to at the start, or when it was saved: a
// damaged file moved aside (or not), a file that cannot be read, a store
// that cannot be saved, with the reason the system gave.
wxString SettingsMovedAsideText(const wxString& path, const wxString& aside);
wxString SettingsNotMovedAsideText(const wxString& path, const wxString& why);
wxString SettingsNotReadText(const wxString& path, const wxString& why);
wxString SettingsNotSavedText(const wxString& path, const wxString& why);
// The reason when the settings file is a pipe, a device or the like.
extern const ShownText REASON_SETTINGS_NOT_A_PLAIN_FILE;

// Once in a run that goes on although the machine could not be kept from
// suspending (neither logind nor the desktop portal took the lock).
extern const ShownText SLEEP_NOT_HELD;

// What the desktop notification says when a run ends unseen:
// "31 clips converted, 1 failed".
wxString RunEndNotificationText(int converted, int failed);

// What the log says when ffmpeg cannot be started, one entry per append.
wxArrayString MissingFfmpegHelp();

#endif
