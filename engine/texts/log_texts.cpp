/*
 * Builds the log's texts around a conversion, from its announcement to its outcome. Fixed texts
 * are ShownText constants, translated when they are turned into a wxString; the functions
 * translate a pattern first and then fill in the values. File names go through LoggedName on the
 * way, while reasons and format names go in as given. A text that ends with a line feed is a
 * finished line; one without needs another to finish it, as ReasonLine does for the reasons.
 */
#include "engine/texts/log_texts.h"

#include "engine/texts/number_format.h"

namespace
{

// Under "*********** ": the reason lines up with "Error executing ffmpeg".
const char* const REASON_INDENT = "            ";

} // namespace

// The line feed in front ends a line that is still open, such as ConversionAnnouncement's; after a
// finished line it gives an empty one.
wxString FailureLine(const wxString& text)
{
    return "\n*********** " + text + "\n";
}

// The asterisks and line feeds are part of the catalogue text here, unlike in FailureLine, so a
// translation has to carry them too.
const ShownText CONVERSION_ERROR(
    wxTRANSLATE("\n*********** Error executing ffmpeg\n"));

const ShownText CONVERSION_STOPPED(
    wxTRANSLATE("\n*********** Stopped before it was done, nothing written\n"));
const ShownText MAKE_A_SELECTION(
    wxTRANSLATE("Make a selection first\n"));

// Like the other REASON_ texts, without indent or line feed: ReasonLine adds both.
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

// Whether a name is logged as it is, which most are: looked at first, so
// that a summary of 100,000 names copies them once.
static bool LoggedAsItIs(const wxString& name)
{
    for ( wxString::const_iterator c = name.begin(); c != name.end(); ++c )
    {
        const wxUint32 code = (*c).GetValue();
        // Control characters below 0x20, DEL, 0x80 to 0x9f, and the Unicode line and paragraph
        // separators. LoggedName's default case repeats this test and the two have to agree: a
        // name whose only such character is known there alone would be returned from the short way
        // unescaped.
        if ( code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
             code == 0x2028 || code == 0x2029 )
            return false;
    }
    return true;
}

// The result is for showing only and cannot be turned back into the name, since a backslash
// already in the name stays as it is.
wxString LoggedName(const wxString& name)
{
    if ( LoggedAsItIs(name) )
        return name;
    wxString shown;
    // A lower bound: each escape takes more characters than the one it replaces, and the string
    // grows for those.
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
                // At least two hexadecimal digits, more where the code needs them: 0x07 becomes
                // \x07, 0x1b becomes \x1b and U+2028 becomes \x2028.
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
const ShownText REASON_OUTPUT_REPLACED(
    wxTRANSLATE("Another file took the place of its output while ffmpeg wrote it; that file was left as it is"));
const ShownText REASON_STALLED(
    wxTRANSLATE("ffmpeg stopped making progress"));
const ShownText REASON_OUTPUT_FOLDER_NOT_WRITABLE(
    wxTRANSLATE("The output's folder cannot be written"));
const ShownText REASON_DISK_GONE(
    wxTRANSLATE("The disk of the output is gone"));
const ShownText REASON_TOO_MANY_FILES(
    wxTRANSLATE("Too many files are open: the system's limit of open files is reached"));
const ShownText REASON_TOO_MANY_PROCESSES(
    wxTRANSLATE("Too many processes are running: the system's limit of processes is reached"));

wxString ReasonLine(const wxString& reason)
{
    return REASON_INDENT + reason + "\n";
}

wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality)
{
    // No line feed at the end: SizeReport begins with a tab and goes on in the same line, a
    // failure begins with a line feed and leaves it.
    return wxString::Format(_("Convert %s -> %s (qscale %d) "), LoggedName(input),
                            LoggedName(outputName), quality);
}

wxString SizeReport(wxFileOffset inputBytes, wxFileOffset outputBytes)
{
    // The division drops the rest: 5,000,000 bytes are 4882 kB and 1,500,000 are 1464 kB, a ratio
    // of about 3.33. Anything under 1024 bytes counts as 0. An int holds these kilobytes for files
    // below 2 TiB.
    const int inputKB = static_cast<int>(inputBytes / 1024);
    const int outputKB = static_cast<int>(outputBytes / 1024);
    // From the whole kilobytes, as shown; an output under 1 kB gives an
    // infinite (or undefined) ratio, printed as such.
    const float ratio = static_cast<float>(inputKB) / static_cast<float>(outputKB);
    // Sizes are padded to ten places so that they line up from one clip to the next. Only "Done"
    // is translated.
    return wxString::Format("\t%10ldkB -> %10ldkB \tCR=",
                            static_cast<long>(inputKB), static_cast<long>(outputKB)) +
           FormatTwoDecimals(ratio) + "   " + _("Done") + "\n";
}

wxString SoundTracksLeftOutText(int leftOut, const wxString& format)
{
    // leftOut is given twice: wxPLURAL picks the form by it, then it fills the %d. The line feed
    // is part of both forms, so ReasonLine, which adds one, is not used here.
    return REASON_INDENT +
           wxString::Format(wxPLURAL("%d sound track left out: %s carries one\n",
                                     "%d sound tracks left out: %s carries one\n", leftOut),
                            leftOut, format);
}

wxString LeftoverRemovedText(const wxString& path)
{
    return wxString::Format(_("Removed %s, left by a conversion that did not finish\n"),
                            LoggedName(path));
}

wxString MarkedInputLeftOutText(const wxString& input)
{
    return wxString::Format(_("%s is the output of an earlier run: left out\n"), LoggedName(input));
}

wxString AlreadyConvertedText(const wxString& input, const wxString& outputName)
{
    return wxString::Format(_("%s was converted with these settings already, to %s: left as it is\n"),
                            LoggedName(input), LoggedName(outputName));
}

const ShownText REASON_OUTPUT_FOLDER_GONE(wxTRANSLATE("The folder for converted clips is gone"));

wxString OutputFolderLinkReason(const wxString& folder)
{
    return wxString::Format(_("A link stands where the output's folder goes: %s"),
                            LoggedName(folder));
}

wxString OutputFolderNotMadeReason(const wxString& folder, const wxString& why)
{
    // Only the folder is escaped. The text has no line feed and is a reason for ReasonLine to
    // finish.
    return wxString::Format(_("The output's folder %s cannot be made: %s"), LoggedName(folder),
                            why);
}

// A whole line with its line feed, unlike the reasons above.
const ShownText SLEEP_NOT_HELD(
    wxTRANSLATE("The computer could not be kept awake: it may go to sleep during this run\n"));

wxArrayString MissingFfmpegHelp()
{
    // The character repeated 78 times, as the rule above and below the help.
    const wxString stars(wxUniChar('*'), 78);
    wxArrayString lines;
    lines.Add(stars + "\n");
    lines.Add(_("You have this error message because you don't have ffmpeg.exe\n"));
    // The second line feed leaves an empty line before the steps.
    lines.Add(_("To use Reelpress, just do the following things:\n\n"));
    lines.Add(_("  - Download ffmpeg.exe at https://ffmpeg.org/download.html for instance\n"));
    lines.Add(_("  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress\n"));
    lines.Add(_("  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg\n"));
    lines.Add(stars + "\n");
    return lines;
}
