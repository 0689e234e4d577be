#include "engine/log_texts.h"

#include "engine/number_format.h"

namespace
{

// Under "*********** ": the reason lines up with "Error executing ffmpeg".
const char* const REASON_INDENT = "            ";

// Under a line of the run's summary, the files it is about.
const char* const SUMMARY_INDENT = "    ";

} // namespace

wxString FailureLine(const wxString& text)
{
    return "\n*********** " + text + "\n";
}

const ShownText CONVERSION_ERROR(
    wxTRANSLATE("\n*********** Error executing ffmpeg\n"));

const ShownText CONVERSION_STOPPED(
    wxTRANSLATE("\n*********** Stopped before it was done, nothing written\n"));
const ShownText MAKE_A_SELECTION(
    wxTRANSLATE("Make a selection first\n"));
const ShownText DROP_REFUSED(
    wxTRANSLATE("\n*********** A conversion run is going on: the dropped files were not selected\n"));

const ShownText REASON_OUTPUT_NOT_WRITABLE(
    wxTRANSLATE("No file can be made in the output's folder"));
const ShownText REASON_OUTPUT_NAME_TAKEN(
    wxTRANSLATE("Something else took the output's name while it was converted"));

const ShownText REASON_DISK_FULL(
    wxTRANSLATE("The disk that holds the output is full"));

const ShownText REASON_NAME_TOO_LONG(
    wxTRANSLATE("The output's name is too long for the file system"));

wxString UnreadableClipReason(const wxString& why)
{
    return wxString::Format(_("The clip cannot be read: %s"), why);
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

const ShownText REASON_NOT_A_PLAIN_FILE(
    wxTRANSLATE("The input is not a plain file: it was not handed to ffmpeg"));
const ShownText REASON_EMPTY_OUTPUT(
    wxTRANSLATE("ffmpeg reported success but wrote nothing"));
const ShownText REASON_NOT_STARTED(
    wxTRANSLATE("ffmpeg could not be started"));

wxString ReasonLine(const wxString& reason)
{
    return REASON_INDENT + reason + "\n";
}

wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality)
{
    return wxString::Format(_("Convert %s -> %s (qscale %d) "), LoggedName(input),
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
           FormatTwoDecimals(ratio) + "   " + _("Done") + "\n";
}

wxString LeftOutText(const wxString& fullPath, NameProblem problem)
{
    const wxString path = LoggedName(fullPath);
    switch ( problem )
    {
        case NameProblem::None:
            break;
        case NameProblem::Missing:
            return FailureLine(wxString::Format(_("File %s not found: left out"), path));
        case NameProblem::NotAFile:
            return FailureLine(wxString::Format(_("%s is not a file: left out"), path));
        case NameProblem::Unreadable:
            return FailureLine(wxString::Format(_("File %s cannot be read: left out"), path));
        case NameProblem::Temporary:
            return FailureLine(wxString::Format(
                _("File %s is what an unfinished conversion left: left out"), path));
    }
    return wxString();
}

wxString FilesSelectedText(int count)
{
    return wxString::Format(wxPLURAL("%d files selected\n", "%d files selected\n", count), count);
}

wxString LeftoverRemovedText(const wxString& path)
{
    return wxString::Format(_("Removed %s, left by a conversion that did not finish\n"),
                            LoggedName(path));
}

wxString FileSelectedText(const wxString& path)
{
    return wxString::Format(_("File %s selected\n"), LoggedName(path));
}

wxString ExtensionSelectedText(int count, const wxString& extension, const wxString& folder)
{
    return wxString::Format(wxPLURAL("%d files with extension \"%s\" selected in %s\n",
                                     "%d files with extension \"%s\" selected in %s\n", count),
                            count,
                            LoggedName(extension), LoggedName(folder));
}

wxString FolderTreeSelectedText(int count, const wxString& folder)
{
    return wxString::Format(wxPLURAL("%d clips selected in %s and its sub-folders\n",
                                     "%d clips selected in %s and its sub-folders\n", count),
                            count,
                            LoggedName(folder));
}

wxString FolderUnreadableText(const wxString& folder)
{
    return FailureLine(wxString::Format(_("Folder %s cannot be read: left out"), LoggedName(folder)));
}

wxString OtherVolumesText(const wxString& folder)
{
    const wxString shown = LoggedName(folder);
    return wxString::Format(_("Some folders below %s lie on other volumes: the disk space "
                              "shown is that of %s\n"), shown, shown);
}

wxString DeletedText(const wxString& input)
{
    return wxString::Format(_("File %s deleted\n"), LoggedName(input));
}

wxString NotDeletedText(const wxString& input)
{
    return FailureLine(wxString::Format(_("Could not delete file %s"), LoggedName(input)));
}

wxString ChangedWhileConvertedText(const wxString& input)
{
    return FailureLine(wxString::Format(_("File %s changed while it was converted: kept"),
                                        LoggedName(input)));
}

wxString OutputShortText(const wxString& input, double written, double whole)
{
    return FailureLine(wxString::Format(_("File %s kept: its output holds %s s of its %s s"),
                                        LoggedName(input), FormatOneDecimal(written),
                                        FormatOneDecimal(whole)));
}

wxString RunCountsText(int converted, int failed)
{
    // TRANSLATORS: the closing line of a run is made of two counts, "2 files
    // processed." and "1 errors"; in English both read the same in the
    // singular.
    return wxString::Format(wxPLURAL("%d files processed.", "%d files processed.", converted),
                            converted) +
           " " + wxString::Format(wxPLURAL("%d errors\n", "%d errors\n", failed), failed);
}

wxString RunStoppedText(int converted, int failed, int interrupted, int notStarted)
{
    // TRANSLATORS: "Run stopped: " and four counts, joined by ", ": "2 files
    // converted", "1 failed", "0 stopped midway", "3 not started".
    return _("Run stopped: ") +
           wxString::Format(wxPLURAL("%d files converted", "%d files converted", converted),
                            converted) +
           ", " + wxString::Format(wxPLURAL("%d failed", "%d failed", failed), failed) +
           ", " + wxString::Format(wxPLURAL("%d stopped midway", "%d stopped midway",
                                            interrupted), interrupted) +
           ", " + wxString::Format(wxPLURAL("%d not started", "%d not started", notStarted),
                                   notStarted) +
           "\n";
}

wxString SavedText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return _("Saved nothing: no file was converted");
    const wxString became = wxString::Format(_("%s of clips became %s"), FormatByteSize(bytesIn),
                                             FormatByteSize(bytesOut));
    const wxString share =
        bytesIn > 0 ? " (" + FormatOneDecimal(100.0 * static_cast<double>(bytesOut) /
                                              static_cast<double>(bytesIn)) + "%)"
                    : wxString();
    if ( bytesOut >= bytesIn )
        return wxString::Format(_("Saved nothing: %s"), became + share);
    return wxString::Format(_("Saved %s: %s"), FormatByteSize(bytesIn - bytesOut), became + share);
}

wxString SavedStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return _("Saved nothing: no file was converted");
    const wxString became = wxString::Format(_("%s became %s"), FormatByteSize(bytesIn),
                                             FormatByteSize(bytesOut));
    if ( bytesOut >= bytesIn )
        return wxString::Format(_("Saved nothing: %s"), became);
    return wxString::Format(_("Saved %s: %s"), FormatByteSize(bytesIn - bytesOut), became);
}

wxString RunSummaryText(const RunSummary& summary)
{
    wxString text = SavedText(summary.bytesIn, summary.bytesOut) + "\n";
    if ( !summary.failed.empty() )
    {
        const size_t failed = summary.failed.size();
        text += wxString::Format(wxPLURAL("%lu file failed:\n", "%lu files failed:\n", failed),
                                 static_cast<unsigned long>(failed));
        for ( const auto& failure : summary.failed )
            text += SUMMARY_INDENT + LoggedName(failure.first) + ": " + failure.second + "\n";
    }
    const size_t declined = summary.declined.size();
    if ( declined > 0 )
    {
        text += wxString::Format(
            wxPLURAL("%lu file not converted, since its output exists and Rename was answered No",
                     "%lu files not converted, since their outputs exist and Rename was answered No",
                     declined),
            static_cast<unsigned long>(declined));
        // A long list of them would bury the rest of the summary.
        if ( declined <= DECLINED_NAMED_UP_TO )
        {
            text += ":\n";
            for ( const wxString& input : summary.declined )
                text += SUMMARY_INDENT + LoggedName(input) + "\n";
        }
        else
        {
            text += "\n";
        }
    }
    if ( summary.stopped && summary.notStarted > 0 )
        text += wxString::Format(wxPLURAL("%lu file not started, since the run was stopped\n",
                                          "%lu files not started, since the run was stopped\n",
                                          summary.notStarted),
                                 static_cast<unsigned long>(summary.notStarted));
    return text;
}

const ShownText SLEEP_NOT_HELD(
    wxTRANSLATE("The computer could not be kept awake: it may go to sleep during this run\n"));

wxString RunEndNotificationText(int converted, int failed)
{
    // TRANSLATORS: the two counts of a notification, "31 clips converted"
    // and "1 failed", joined by ", ".
    return wxString::Format(wxPLURAL("%d clip converted", "%d clips converted", converted),
                            converted) +
           ", " + wxString::Format(wxPLURAL("%d failed", "%d failed", failed), failed);
}

wxArrayString MissingFfmpegHelp()
{
    const wxString stars(wxUniChar('*'), 78);
    wxArrayString lines;
    lines.Add(stars + "\n");
    lines.Add(_("You have this error message because you don't have ffmpeg.exe\n"));
    lines.Add(_("To use Reelpress, just do the following things:\n\n"));
    lines.Add(_("  - Download ffmpeg.exe at https://ffmpeg.org/download.html for instance\n"));
    lines.Add(_("  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress\n"));
    lines.Add(_("  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg\n"));
    lines.Add(stars + "\n");
    return lines;
}
