#include "engine/log_texts.h"

#include "engine/number_format.h"

#include <algorithm>
#include <cmath>

namespace
{

// Under "*********** ": the reason lines up with "Error executing ffmpeg".
const char* const REASON_INDENT = "            ";

// Under a line of the run's summary, the files it is about.
const char* const SUMMARY_INDENT = "    ";

// "1 file", "24 files".
wxString Files(size_t count)
{
    return wxString::Format(count == 1 ? "%lu file" : "%lu files",
                            static_cast<unsigned long>(count));
}

// The end of a selection's count line: " (2 duplicates left out)".
wxString DuplicatesLeftOut(size_t duplicates)
{
    if ( duplicates == 0 )
        return wxString();
    return wxString::Format(duplicates == 1 ? " (%lu duplicate left out)"
                                            : " (%lu duplicates left out)",
                            static_cast<unsigned long>(duplicates));
}

} // namespace

wxString FailureLine(const wxString& text)
{
    return "\n*********** " + text + "\n";
}

const char* const CONVERSION_ERROR = "\n*********** Error executing ffmpeg\n";

const char* const CONVERSION_STOPPED = "\n*********** Stopped before it was done, nothing written\n";
const char* const MAKE_A_SELECTION = "Make a selection first\n";
const char* const DROP_REFUSED =
    "\n*********** A conversion run is going on: the dropped files were not selected\n";

const char* const REASON_OUTPUT_NOT_WRITABLE = "No file can be made in the output's folder";
const char* const REASON_OUTPUT_NAME_TAKEN =
    "Something else took the output's name while it was converted";

const char* const REASON_DISK_FULL = "The disk that holds the output is full";

const char* const REASON_NAME_TOO_LONG = "The output's name is too long for the file system";

wxString UnreadableClipReason(const wxString& why)
{
    return "The clip cannot be read: " + why;
}

wxString LoggedName(const wxString& name)
{
    wxString shown;
    shown.reserve(name.length());
    for ( wxUniChar c : name )
    {
        const wxUint32 code = c.GetValue();
        switch ( code )
        {
            case '\n': shown += "\\n"; break;
            case '\r': shown += "\\r"; break;
            case '\t': shown += "\\t"; break;
            default:
                if ( code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
                     code == 0x2028 || code == 0x2029 )
                    shown += wxString::Format("\\x%02x", static_cast<unsigned>(code));
                else
                    shown += c;
        }
    }
    return shown;
}

const char* const REASON_NOT_A_PLAIN_FILE =
    "The input is not a plain file: it was not handed to ffmpeg";
const char* const REASON_EMPTY_OUTPUT = "ffmpeg reported success but wrote nothing";
const char* const REASON_NOT_STARTED = "ffmpeg could not be started";
const char* const REASON_OUTPUT_REPLACED =
    "Another file took the place of its output while ffmpeg wrote it; that file was left as it is";
const char* const REASON_STALLED = "ffmpeg stopped making progress";
const char* const REASON_OUTPUT_FOLDER_NOT_WRITABLE = "The output's folder cannot be written";
const char* const REASON_DISK_GONE = "The disk of the output is gone";
const char* const REASON_TOO_MANY_FILES =
    "Too many files are open: the system's limit of open files is reached";

wxString ReasonLine(const wxString& reason)
{
    return REASON_INDENT + reason + "\n";
}

wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality)
{
    return wxString::Format("Convert %s -> %s (qscale %d) ", LoggedName(input),
                            LoggedName(outputName), quality);
}

wxString SizeReport(wxFileOffset inputBytes, wxFileOffset outputBytes)
{
    const int inputKB = static_cast<int>(inputBytes / 1024);
    const int outputKB = static_cast<int>(outputBytes / 1024);
    // From the whole kilobytes, as shown; an output under 1 kB gives an
    // infinite (or undefined) ratio, printed as such.
    const float ratio = static_cast<float>(inputKB) / static_cast<float>(outputKB);
    return wxString::Format("\t%10ldkB -> %10ldkB \tCR=",
                            static_cast<long>(inputKB), static_cast<long>(outputKB)) +
           FormatTwoDecimals(ratio) + "   Done\n";
}

wxString LeftOutText(const wxString& fullPath, NameProblem problem)
{
    const wxString path = LoggedName(fullPath);
    switch ( problem )
    {
        case NameProblem::None:
            break;
        case NameProblem::Missing:
            return FailureLine(wxString::Format("File %s not found: left out", path));
        case NameProblem::NotAFile:
            return FailureLine(wxString::Format("%s is not a file: left out", path));
        case NameProblem::Unreadable:
            return FailureLine(wxString::Format("File %s cannot be read: left out", path));
        case NameProblem::Temporary:
            return FailureLine(wxString::Format("File %s is what an unfinished conversion left: left out", path));
    }
    return wxString();
}

wxString FilesSelectedText(int count, size_t duplicates)
{
    return wxString::Format("%d files selected", count) + DuplicatesLeftOut(duplicates) + "\n";
}

wxString LeftoverRemovedText(const wxString& path)
{
    return wxString::Format("Removed %s, left by a conversion that did not finish\n",
                            LoggedName(path));
}

wxString FileSelectedText(const wxString& path)
{
    return wxString::Format("File %s selected\n", LoggedName(path));
}

wxString ExtensionSelectedText(int count, const wxString& extension, const wxString& folder)
{
    return wxString::Format("%d files with extension \"%s\" selected in %s\n", count,
                            LoggedName(extension), LoggedName(folder));
}

wxString FolderTreeSelectedText(int count, const wxString& folder, size_t duplicates)
{
    return wxString::Format("%d clips selected in %s and its sub-folders", count,
                            LoggedName(folder)) +
           DuplicatesLeftOut(duplicates) + "\n";
}

wxString FolderUnreadableText(const wxString& folder)
{
    return FailureLine(wxString::Format("Folder %s cannot be read: left out", LoggedName(folder)));
}

wxString OtherVolumesText(const wxString& folder)
{
    const wxString shown = LoggedName(folder);
    return wxString::Format("Some folders below %s lie on other volumes: the disk space "
                            "shown is that of %s\n", shown, shown);
}

wxString DeletedText(const wxString& input)
{
    return wxString::Format("File %s deleted\n", LoggedName(input));
}

wxString NotDeletedText(const wxString& input)
{
    return FailureLine(wxString::Format("Could not delete file %s", LoggedName(input)));
}

wxString ChangedWhileConvertedText(const wxString& input, wxFileOffset bytesAtStart)
{
    return FailureLine(wxString::Format(
        "File %s changed while it was converted: kept (it was %lldkB when its conversion started)",
        LoggedName(input), static_cast<long long>(bytesAtStart / 1024)));
}

wxString KeptText(const wxString& input, const wxString& why)
{
    return FailureLine(wxString::Format("File %s kept: %s", LoggedName(input), why));
}

wxString OutputShortText(const wxString& input, double written, double whole)
{
    return KeptText(input, OutputShortReason(written, whole));
}

wxString OutputShortReason(double written, double whole)
{
    return wxString::Format("its output holds %s s of its %s s", FormatOneDecimal(written),
                            FormatOneDecimal(whole));
}

wxString OutputUnreadableReason(const wxString& why)
{
    return "its output cannot be read back (" + why + ")";
}

wxString OutputOtherFormatReason(const wxString& format, const wxString& readsAs)
{
    return wxString::Format("its output does not read as %s but as \"%s\"", format, readsAs);
}

wxString OutputSoundTracksReason(int inOutput, int inClip)
{
    return wxString::Format("its output holds %d of its %d sound tracks", inOutput, inClip);
}

wxString SoundTracksLeftOutReason(int leftOut)
{
    return wxString::Format(leftOut == 1 ? "%d of its sound tracks is not in its output"
                                         : "%d of its sound tracks are not in its output",
                            leftOut);
}

const char* const OUTPUT_NOT_CHECKABLE =
    "a raw YUV output holds no frame size, so it cannot be read back to check it";
const char* const OUTPUT_WITHOUT_PICTURE = "its output holds no picture";
const char* const OUTPUT_WITHOUT_SOUND = "its output holds no sound";
const char* const CLIP_LENGTH_UNKNOWN = "its own length is not known, so its output's cannot be checked";
const char* const OUTPUT_LENGTH_UNKNOWN = "the length of its output cannot be read";
const char* const OUTPUT_LARGER = "its output is larger than it";
const char* const LARGER_KEPT_BOTH = "larger than its clip: kept both";

wxString SoundTracksLeftOutText(int leftOut, const wxString& format)
{
    return REASON_INDENT +
           wxString::Format(leftOut == 1 ? "%d sound track left out: %s carries one\n"
                                         : "%d sound tracks left out: %s carries one\n",
                            leftOut, format);
}

wxString RunCountsText(int converted, int failed)
{
    return wxString::Format("%d files processed. %d errors\n", converted, failed);
}

wxString RunStoppedText(int converted, int failed, int interrupted, int notStarted)
{
    return wxString::Format(
        "Run stopped: %d files converted, %d failed, %d stopped midway, %d not started\n",
        converted, failed, interrupted, notStarted);
}

wxString SavedText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return "Saved nothing: no file was converted";
    const wxString became = FormatByteSize(bytesIn) + " of clips became " + FormatByteSize(bytesOut);
    const wxString share =
        bytesIn > 0 ? " (" + FormatOneDecimal(100.0 * static_cast<double>(bytesOut) /
                                              static_cast<double>(bytesIn)) + "%)"
                    : wxString();
    if ( bytesOut >= bytesIn )
        return "Saved nothing: " + became + share;
    return "Saved " + FormatByteSize(bytesIn - bytesOut) + ": " + became + share;
}

wxString SavedStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return "Saved nothing: no file was converted";
    const wxString became = FormatByteSize(bytesIn) + " became " + FormatByteSize(bytesOut);
    if ( bytesOut >= bytesIn )
        return "Saved nothing: " + became;
    return "Saved " + FormatByteSize(bytesIn - bytesOut) + ": " + became;
}

wxString OutputsLeftOutText(size_t count)
{
    return wxString::Format(count == 1 ? "%lu output of an earlier run left out\n"
                                       : "%lu outputs of earlier runs left out\n",
                            static_cast<unsigned long>(count));
}

wxString MarkedInputLeftOutText(const wxString& input)
{
    return LoggedName(input) + " is the output of an earlier run: left out\n";
}

wxString AlreadyConvertedText(const wxString& input, const wxString& outputName)
{
    return LoggedName(input) + " was converted with these settings already, to " +
           LoggedName(outputName) + ": left as it is\n";
}

wxString OutputFolderChosenText(const wxString& folder)
{
    return "Converted clips are saved in " + LoggedName(folder) +
           " (with the sub-folders of a selected folder)\n";
}

const char* const OUTPUTS_BESIDE_CLIPS = "Converted clips are saved beside each clip\n";

const char* const OUTPUT_FOLDER_MISSING = "it is not there";
const char* const OUTPUT_FOLDER_NOT_WRITABLE = "it cannot be written to";
const char* const OUTPUT_FOLDER_FULL = "its disk is full";
const char* const OUTPUT_FOLDER_INSIDE =
    "it lies inside the selected folder, whose clips its outputs would become";

wxString OutputFolderRefusedText(const wxString& folder, const wxString& why)
{
    return FailureLine("Converted clips cannot be saved in " + LoggedName(folder) + ": " + why +
                       ". Nothing was converted");
}

const char* const REASON_OUTPUT_FOLDER_GONE = "The folder for converted clips is gone";

wxString OutputFolderLinkReason(const wxString& folder)
{
    return "A link stands where the output's folder goes: " + LoggedName(folder);
}

wxString OutputFolderNotMadeReason(const wxString& folder, const wxString& why)
{
    return "The output's folder " + LoggedName(folder) + " cannot be made: " + why;
}

// Named when there are a few, counted when there are many.
static void AddNamedFiles(wxString& text, const std::vector<wxString>& files)
{
    if ( files.size() <= DECLINED_NAMED_UP_TO )
    {
        text += ":\n";
        for ( const wxString& input : files )
            text += SUMMARY_INDENT + LoggedName(input) + "\n";
    }
    else
    {
        text += "\n";
    }
}

namespace
{

wxString ShareOf(wxFileOffset part, wxFileOffset whole)
{
    return FormatOneDecimal(100.0 * static_cast<double>(part) / static_cast<double>(whole)) + "%";
}

const char* const NO_FILE_CONVERTED = "No file was converted";

} // namespace

wxString OutputsTakeText(int count, wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    const bool one = count == 1;
    wxString text = one ? "The output takes " + FormatByteSize(bytesOut)
                        : wxString::Format("The %d outputs take ", count) + FormatByteSize(bytesOut);
    if ( bytesIn > 0 )
        text += ", " + ShareOf(bytesOut, bytesIn) + (one ? " of its clip" : " of their clips");
    if ( bytesOut >= bytesIn )
        return text + (one ? ": it is no smaller than the clip" : ": they are no smaller than the clips");
    return text + (one ? ": deleting the clip would free " : ": deleting the clips would free ") +
           FormatByteSize(bytesIn - bytesOut);
}

wxString OutputsTakeStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 )
        return "Outputs: " + FormatByteSize(bytesOut);
    return "Outputs: " + FormatByteSize(bytesOut) + ", " + ShareOf(bytesOut, bytesIn) + " of " +
           FormatByteSize(bytesIn);
}

wxString DiskText(const RunSummary& summary)
{
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
    {
        wxString text = SavedText(summary.deletedIn, summary.deletedOut);
        // Clips kept although they were to go: their outputs came on top.
        if ( summary.converted > summary.deleted )
            text += "\n" + OutputsTakeText(summary.converted - summary.deleted,
                                           summary.bytesIn - summary.deletedIn,
                                           summary.bytesOut - summary.deletedOut);
        return text;
    }
    if ( summary.converted == 0 )
        return NO_FILE_CONVERTED;
    return OutputsTakeText(summary.converted, summary.bytesIn, summary.bytesOut);
}

wxString DiskStatusText(const RunSummary& summary)
{
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
        return SavedStatusText(summary.deletedIn, summary.deletedOut);
    if ( summary.converted == 0 )
        return NO_FILE_CONVERTED;
    return OutputsTakeStatusText(summary.bytesIn, summary.bytesOut);
}

wxString DamagedText(const wxString& damage)
{
    return FailureLine("The clip is damaged: " + damage);
}

wxString DamageShortText(double written, double whole)
{
    const double lost = whole > 0 ? 100 * (whole - written) / whole : 0;
    return wxString::Format("its last %d%% could not be read",
                            std::max(1, std::min(100, static_cast<int>(std::lround(lost)))));
}

wxString DamageErrorsText(const wxString& firstError)
{
    return "ffmpeg found errors in it (" + firstError + ")";
}

wxString KeptDamagedText(const wxString& input)
{
    return wxString::Format("File %s kept, since it is damaged\n", LoggedName(input));
}

wxString RunSummaryText(const RunSummary& summary)
{
    wxString text = DiskText(summary) + "\n";
    if ( !summary.failed.empty() )
    {
        text += Files(summary.failed.size()) + " failed:\n";
        for ( const auto& failure : summary.failed )
            text += SUMMARY_INDENT + LoggedName(failure.first) + ": " + failure.second + "\n";
    }
    if ( !summary.damaged.empty() )
    {
        text += Files(summary.damaged.size()) + " damaged, converted as far as " +
                (summary.damaged.size() == 1 ? "it" : "they") + " could be read" +
                (summary.deleteInputs ? " and kept" : "") + ":\n";
        for ( const auto& damaged : summary.damaged )
            text += SUMMARY_INDENT + LoggedName(damaged.first) + ": " + damaged.second + "\n";
    }
    const size_t declined = summary.declined.size();
    if ( declined > 0 )
    {
        text += Files(declined) + " not converted, since " +
                (declined == 1 ? "its output exists" : "their outputs exist") +
                " and Rename was answered No";
        // A long list of them would bury the rest of the summary.
        AddNamedFiles(text, summary.declined);
    }
    if ( !summary.alreadyConverted.empty() )
    {
        text += Files(summary.alreadyConverted.size()) + " already converted with these settings";
        AddNamedFiles(text, summary.alreadyConverted);
    }
    if ( !summary.larger.empty() )
    {
        text += Files(summary.larger.size()) + " not deleted:\n";
        for ( const wxString& input : summary.larger )
            text += SUMMARY_INDENT + LoggedName(input) + ": " + LARGER_KEPT_BOTH + "\n";
    }
    if ( summary.stopped && summary.notStarted > 0 )
        text += Files(summary.notStarted) + " not started, since the run was stopped\n";
    return text;
}

wxString SettingsMovedAsideText(const wxString& path, const wxString& aside)
{
    return wxString::Format("The settings file %s was damaged: it was moved aside as %s, and "
                            "the defaults are used\n",
                            path, aside);
}

wxString SettingsNotMovedAsideText(const wxString& path, const wxString& why)
{
    return wxString::Format("The settings file %s is damaged and cannot be moved aside (%s): "
                            "the defaults are used, and the file is left as it is\n",
                            path, why);
}

wxString SettingsNotReadText(const wxString& path, const wxString& why)
{
    return wxString::Format("Settings cannot be read: %s: %s. The defaults are used, and the "
                            "file is left as it is\n",
                            path, why);
}

wxString SettingsNotSavedText(const wxString& path, const wxString& why)
{
    return wxString::Format("Settings cannot be saved: %s: %s\n", path, why);
}

const char* const REASON_SETTINGS_NOT_A_PLAIN_FILE = "not a plain file";

const char* const SLEEP_NOT_HELD =
    "The computer could not be kept awake: it may go to sleep during this run\n";

wxString RunEndNotificationText(int converted, int failed)
{
    return wxString::Format(converted == 1 ? "%d clip converted, %d failed"
                                           : "%d clips converted, %d failed",
                            converted, failed);
}

wxArrayString MissingFfmpegHelp()
{
    const wxString stars(wxUniChar('*'), 78);
    wxArrayString lines;
    lines.Add(stars + "\n");
    lines.Add("You have this error message because you don't have ffmpeg.exe\n");
    lines.Add("To use Reelpress, just do the following things:\n\n");
    lines.Add("  - Download ffmpeg.exe at https://ffmpeg.org/download.html for instance\n");
    lines.Add("  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress\n");
    lines.Add("  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg\n");
    lines.Add(stars + "\n");
    return lines;
}
