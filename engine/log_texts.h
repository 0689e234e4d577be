#ifndef REELPRESS_ENGINE_LOG_TEXTS_H
#define REELPRESS_ENGINE_LOG_TEXTS_H

#include "engine/named_files.h"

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

extern const ShownText CONVERSION_ERROR;

// The log line for a named file that is left out.
wxString LeftOutText(const wxString& path, NameProblem problem);

// The log line for a selection of several named files.
wxString FilesSelectedText(int count);

// "File ... selected" and the line of an extension's files in a folder.
wxString FileSelectedText(const wxString& path);
wxString ExtensionSelectedText(int count, const wxString& extension, const wxString& folder);

// The line of a folder's clips with those of its sub-folders; a folder of
// the tree that could not be listed; a tree that reaches into other
// volumes than its top's, whose disk space the status bar shows.
wxString FolderTreeSelectedText(int count, const wxString& folder);
wxString FolderUnreadableText(const wxString& folder);
wxString OtherVolumesText(const wxString& folder);

// What became of an input after its conversion, with "Delete input files".
wxString DeletedText(const wxString& input);
wxString NotDeletedText(const wxString& input);
wxString ChangedWhileConvertedText(const wxString& input);
// Kept: its output holds written seconds of the whole clip's.
wxString OutputShortText(const wxString& input, double written, double whole);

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
    wxFileOffset bytesIn = 0;
    wxFileOffset bytesOut = 0;
    // Each file that failed, with the reason its error line gave.
    std::vector<std::pair<wxString, wxString>> failed;
    // The files whose output's name was taken and that were not converted
    // since the rename question was answered No.
    std::vector<wxString> declined;
    bool stopped = false;
    int notStarted = 0;
};

// Declined files are named when there are at most this many.
const size_t DECLINED_NAMED_UP_TO = 5;

// The lines that follow the closing line of a run of several files: the
// space saved, the failed files with their reasons, the declined ones and,
// for a stopped run, the files not started.
wxString RunSummaryText(const RunSummary& summary);

// Once in a run that goes on although the machine could not be kept from
// suspending (neither logind nor the desktop portal took the lock).
extern const ShownText SLEEP_NOT_HELD;

// What the desktop notification says when a run ends unseen:
// "31 clips converted, 1 failed".
wxString RunEndNotificationText(int converted, int failed);

// What the log says when ffmpeg cannot be started, one entry per append.
wxArrayString MissingFfmpegHelp();

#endif
