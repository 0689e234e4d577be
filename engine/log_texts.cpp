/*
 * Builds the texts a conversion run shows in its log, its closing summary, its status line and its
 * notification. Small builders give a sentence or a bare reason, and others wrap these:
 * FailureLine sets a text on a starred line, KeptText joins a reason to a file's name. The names
 * of clips go through LoggedName, so that one name stays on one line. The summary is put together
 * in order from a head, the failed files and a tail. Nothing here keeps state between calls.
 */
#include "engine/log_texts.h"

#include "engine/number_format.h"

#include <algorithm>
#include <cmath>

namespace
{

// Under "*********** ": the reason lines up with "Error executing ffmpeg".
const char* const REASON_INDENT = "            ";

// The end of a selection's count line: " (2 duplicates left out)".
wxString DuplicatesLeftOut(size_t duplicates)
{
    // No duplicates give an empty text, so a caller can append the result without asking first.
    if ( duplicates == 0 )
        return wxString();
    // The count goes in twice: wxPLURAL picks the form by it, and the cast value is printed. The
    // cast is needed because %lu takes an unsigned long, and size_t is wider than that on 64-bit
    // Windows.
    return wxString::Format(wxPLURAL(" (%lu duplicate left out)", " (%lu duplicates left out)",
                                     duplicates),
                            static_cast<unsigned long>(duplicates));
}

} // namespace

// The line end in front closes a line that is still open, such as the one ConversionAnnouncement
// leaves. Where the log already stands at the start of a line, it makes an empty line instead.
wxString FailureLine(const wxString& text)
{
    return "\n*********** " + text + "\n";
}

// wxTRANSLATE only marks the text for the translators' catalogue and leaves it in English: a
// constant like this is built as the program starts, before a language can have been chosen.
const ShownText CONVERSION_ERROR(
    wxTRANSLATE("\n*********** Error executing ffmpeg\n"));

const ShownText CONVERSION_STOPPED(
    wxTRANSLATE("\n*********** Stopped before it was done, nothing written\n"));
const ShownText MAKE_A_SELECTION(
    wxTRANSLATE("Make a selection first\n"));
const ShownText DROP_REFUSED(
    wxTRANSLATE("\n*********** A conversion run is going on: the dropped files were not selected\n"));

// The reasons hold no stars, indent or line end, so that one wording can stand under an error
// through ReasonLine or behind a file's name in the summary.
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
        // Control characters, 0x80 to 0x9f among them, and Unicode's line and paragraph
        // separators. LoggedName's default case repeats this test and the two have to change
        // together: a character missing here would let the name out unescaped before that case is
        // reached.
        if ( code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
             code == 0x2028 || code == 0x2029 )
            return false;
    }
    return true;
}

// Writes characters that could break or garble a log line as escapes; a name with a line end in it
// would otherwise look like two entries. A name of a, line feed and b comes out as the four
// characters a\nb. A backslash already in the name stays single, so the result is for reading and
// cannot be turned back into the name.
wxString LoggedName(const wxString& name)
{
    if ( LoggedAsItIs(name) )
        return name;
    wxString shown;
    // Room for the name as it is. An escape is longer than the character it replaces, and the
    // string then grows by itself.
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
                // %02x pads to two digits but cuts nothing off: 0x07 becomes \x07, and 0x2028
                // becomes \x2028.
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

// Goes under a line that has already ended, so unlike FailureLine it puts no line end in front.
wxString ReasonLine(const wxString& reason)
{
    return REASON_INDENT + reason + "\n";
}

// Ends with a space and no line end, because the outcome follows it: SizeReport starts with a tab
// and goes on in the same line, while FailureLine and CONVERSION_ERROR start with a line end and
// close it.
wxString ConversionAnnouncement(const wxString& input, const wxString& outputName,
                                int quality)
{
    return wxString::Format(_("Convert %s -> %s (qscale %d) "), LoggedName(input),
                            LoggedName(outputName), quality);
}

wxString SizeReport(wxFileOffset inputBytes, wxFileOffset outputBytes)
{
    // Whole kilobytes, rounded down, so 1,023 bytes count as 0. The ratio is the clip over its
    // output: 5,000 kB that became 2,000 kB give 2.5, and a higher figure means a smaller output.
    // An int holds kilobytes up to about 2 TB.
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
    // There is no default, so a compiler that warns about unhandled enum values points here when a
    // problem is added. None leaves the switch and gives the empty text at the end.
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

// Both forms are the same in English, so a single file reads "1 files selected"; the pair serves
// languages that tell them apart. The duplicates have a number of their own and need their own
// plural, hence the separate text. 5 and 2 give "5 files selected (2 duplicates left out)".
wxString FilesSelectedText(int count, size_t duplicates)
{
    return wxString::Format(wxPLURAL("%d files selected", "%d files selected", count), count) +
           DuplicatesLeftOut(duplicates) + "\n";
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

wxString FolderTreeSelectedText(int count, const wxString& folder, size_t duplicates)
{
    // The line end stays out of the translated text, since the note on duplicates still has to go
    // before it.
    return wxString::Format(wxPLURAL("%d clips selected in %s and its sub-folders",
                                     "%d clips selected in %s and its sub-folders", count),
                            count, LoggedName(folder)) +
           DuplicatesLeftOut(duplicates) + "\n";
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

// bytesAtStart is in bytes and shown in kilobytes, rounded down. The cast makes it fit %lld
// whatever integer type wxFileOffset is on the platform.
wxString ChangedWhileConvertedText(const wxString& input, wxFileOffset bytesAtStart)
{
    return FailureLine(wxString::Format(
        _("File %s changed while it was converted: kept (it was %lldkB when its conversion started)"),
        LoggedName(input), static_cast<long long>(bytesAtStart / 1024)));
}

// why follows a colon and gets its line end from FailureLine, so it should be a clause without a
// capital, full stop or line end, as OutputShortReason and OUTPUT_WITHOUT_PICTURE are.
wxString KeptText(const wxString& input, const wxString& why)
{
    return FailureLine(wxString::Format(_("File %s kept: %s"), LoggedName(input), why));
}

// Takes its wording from OutputShortReason, so that the log line and the bare reason cannot drift
// apart.
wxString OutputShortText(const wxString& input, double written, double whole)
{
    return KeptText(input, OutputShortReason(written, whole));
}

wxString OutputShortReason(double written, double whole)
{
    return wxString::Format(_("its output holds %s s of its %s s"), FormatOneDecimal(written),
                            FormatOneDecimal(whole));
}

wxString OutputUnreadableReason(const wxString& why)
{
    return wxString::Format(_("its output cannot be read back (%s)"), why);
}

// readsAs is the name of FFmpeg's reader and can be a list with commas, like the one ReadsAsFormat
// knows by its start "mov,"; the quotes hold it together in the sentence.
wxString OutputOtherFormatReason(const wxString& format, const wxString& readsAs)
{
    return wxString::Format(_("its output does not read as %s but as \"%s\""), format, readsAs);
}

// The plural goes by inClip, the number that stands before the noun: 1 of 3 tracks takes the form
// for 3.
wxString OutputSoundTracksReason(int inOutput, int inClip)
{
    return wxString::Format(wxPLURAL("its output holds %d of its %d sound tracks",
                                     "its output holds %d of its %d sound tracks", inClip),
                            inOutput, inClip);
}

wxString SoundTracksLeftOutReason(int leftOut)
{
    return wxString::Format(wxPLURAL("%d of its sound tracks is not in its output",
                                     "%d of its sound tracks are not in its output", leftOut),
                            leftOut);
}

const ShownText OUTPUT_NOT_CHECKABLE(
    wxTRANSLATE("a raw YUV output holds no frame size, so it cannot be read back to check it"));
const ShownText OUTPUT_WITHOUT_PICTURE(wxTRANSLATE("its output holds no picture"));
const ShownText OUTPUT_WITHOUT_SOUND(wxTRANSLATE("its output holds no sound"));
const ShownText CLIP_LENGTH_UNKNOWN(
    wxTRANSLATE("its own length is not known, so its output's cannot be checked"));
const ShownText OUTPUT_LENGTH_UNKNOWN(wxTRANSLATE("the length of its output cannot be read"));
const ShownText OUTPUT_LARGER(wxTRANSLATE("its output is larger than it"));
const ShownText LARGER_KEPT_BOTH(wxTRANSLATE("larger than its clip: kept both"));

// The indent is kept out of the translated text, so that no translation can move the line out of
// step with ReasonLine's; the line end is part of it. 2 and FLV give "2 sound tracks left out: FLV
// carries one".
wxString SoundTracksLeftOutText(int leftOut, const wxString& format)
{
    return REASON_INDENT +
           wxString::Format(wxPLURAL("%d sound track left out: %s carries one\n",
                                     "%d sound tracks left out: %s carries one\n", leftOut),
                            leftOut, format);
}

// Two texts translated apart, because a plural form can follow one number and this line has two.
wxString RunCountsText(int converted, int failed)
{
    // TRANSLATORS: the closing line of a run is made of two counts, "2 files
    // processed." and "1 errors"; in English both read the same in the
    // singular.
    return wxString::Format(wxPLURAL("%d files processed.", "%d files processed.", converted),
                            converted) +
           " " + wxString::Format(wxPLURAL("%d errors\n", "%d errors\n", failed), failed);
}

// Four numbers need four choices of plural, so the line is joined from parts, in an order that a
// translation cannot change.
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

// Tells three cases apart: no sizes at all, nothing gained, and space gained. Clips of 10 MB that
// became 4 MB give a share of 40% and 6 MB saved.
wxString SavedText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return _("Saved nothing: no file was converted");
    const wxString became = wxString::Format(_("%s of clips became %s"), FormatByteSize(bytesIn),
                                             FormatByteSize(bytesOut));
    // Without a size for the clips there is no share to show, and the division by zero is avoided.
    const wxString share =
        bytesIn > 0 ? " (" + FormatOneDecimal(100.0 * static_cast<double>(bytesOut) /
                                              static_cast<double>(bytesIn)) + "%)"
                    : wxString();
    // Equal sizes count as nothing saved, so the difference printed below is above zero.
    if ( bytesOut >= bytesIn )
        return wxString::Format(_("Saved nothing: %s"), became + share);
    return wxString::Format(_("Saved %s: %s"), FormatByteSize(bytesIn - bytesOut), became + share);
}

// The shorter form of SavedText, without the share. Its conditions have to stay the same as there,
// or the two would tell different things about one run.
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

wxString OutputsLeftOutText(size_t count)
{
    return wxString::Format(wxPLURAL("%lu output of an earlier run left out\n",
                                     "%lu outputs of earlier runs left out\n", count),
                            static_cast<unsigned long>(count));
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

wxString OutputFolderChosenText(const wxString& folder)
{
    return wxString::Format(
        _("Converted clips are saved in %s (with the sub-folders of a selected folder)\n"),
        LoggedName(folder));
}

const ShownText OUTPUTS_BESIDE_CLIPS(wxTRANSLATE("Converted clips are saved beside each clip\n"));

// These four fit OutputFolderRefusedText, which puts them behind a colon and adds the full stop
// itself: hence the small first letter and the missing stop.
const ShownText OUTPUT_FOLDER_MISSING(wxTRANSLATE("it is not there"));
const ShownText OUTPUT_FOLDER_NOT_WRITABLE(wxTRANSLATE("it cannot be written to"));
const ShownText OUTPUT_FOLDER_FULL(wxTRANSLATE("its disk is full"));
const ShownText OUTPUT_FOLDER_INSIDE(
    wxTRANSLATE("it lies inside the selected folder, whose clips its outputs would become"));

wxString OutputFolderRefusedText(const wxString& folder, const wxString& why)
{
    return FailureLine(wxString::Format(_("Converted clips cannot be saved in %s: %s. Nothing was "
                                          "converted"),
                                        LoggedName(folder), why));
}

// A whole sentence with a capital, unlike the four before it, since it stands by itself as a
// reason.
const ShownText REASON_OUTPUT_FOLDER_GONE(wxTRANSLATE("The folder for converted clips is gone"));

wxString OutputFolderLinkReason(const wxString& folder)
{
    return wxString::Format(_("A link stands where the output's folder goes: %s"),
                            LoggedName(folder));
}

// The folder's name is escaped here, while why goes in as it is given and has to be a single line.
wxString OutputFolderNotMadeReason(const wxString& folder, const wxString& why)
{
    return wxString::Format(_("The output's folder %s cannot be made: %s"), LoggedName(folder),
                            why);
}

// Named when there are a few, counted when there are many.
// Under a line of the run's summary, the files it is about, each line
// appended in place: a run of 100,000 failed files lists 100,000 of them.
static void AddListedFile(wxString& text, const wxString& input)
{
    // wxS gives the literal in the character type wxString stores, so appending it needs no
    // conversion.
    text += wxS("    ");
    text += LoggedName(input);
    text += wxS('\n');
}

// The form with a reason behind the name. what is not escaped and gets its line end here, so one
// that held a line end would break the list.
static void AddListedFile(wxString& text, const wxString& input, const wxString& what)
{
    text += wxS("    ");
    text += LoggedName(input);
    text += wxS(": ");
    text += what;
    text += wxS('\n');
}

// Ends a count line the caller has left open: with a colon and the names under it, or with a bare
// line end when there are too many. The caller therefore adds neither colon nor line end.
static void AddNamedFiles(wxString& text, const std::vector<wxString>& files)
{
    // A list of exactly the limit is still named. An empty one would get a colon with nothing
    // below it, so the callers test for that first.
    if ( files.size() <= DECLINED_NAMED_UP_TO )
    {
        text += ":\n";
        for ( const wxString& input : files )
            AddListedFile(text, input);
    }
    else
    {
        text += "\n";
    }
}

namespace
{

// whole has to be above zero, which both callers see to. 7.2 MB of 375 MB give 1.9%.
wxString ShareOf(wxFileOffset part, wxFileOffset whole)
{
    return FormatOneDecimal(100.0 * static_cast<double>(part) / static_cast<double>(whole)) + "%";
}

// Shared by DiskText and DiskStatusText, so that both say the same of a run that converted nothing
// and was not to delete clips.
const ShownText NO_FILE_CONVERTED(wxTRANSLATE("No file was converted"));

} // namespace

// Joins the outputs' size, their share and what deleting would bring: clips of 375 MB with outputs
// of 7.2 MB give 1.9% and 367.8 MB to be freed.
wxString OutputsTakeText(int count, wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    // TRANSLATORS: up to three parts: "The 23 outputs take 7.2 MB", ", 1.9%
    // of their clips", ": deleting the clips would free 367.8 MB".
    const bool one = count == 1;
    // A count of exactly 1 has a text without a number. It cannot be left to wxPLURAL, since some
    // languages use the singular form for 21 as well, where the number has to show.
    wxString text =
        one ? wxString::Format(_("The output takes %s"), FormatByteSize(bytesOut))
            : wxString::Format(wxPLURAL("The %d outputs take %s", "The %d outputs take %s", count),
                               count, FormatByteSize(bytesOut));
    // Clips of no known size get no share, as ShareOf would divide by zero.
    if ( bytesIn > 0 )
        text += wxString::Format(one ? _(", %s of its clip") : _(", %s of their clips"),
                                 ShareOf(bytesOut, bytesIn));
    // Outputs as large as their clips end here too, so the sentence about freeing space is reached
    // with a difference above zero.
    if ( bytesOut >= bytesIn )
        return text + (one ? _(": it is no smaller than the clip")
                           : _(": they are no smaller than the clips"));
    return text + wxString::Format(one ? _(": deleting the clip would free %s")
                                       : _(": deleting the clips would free %s"),
                                   FormatByteSize(bytesIn - bytesOut));
}

wxString OutputsTakeStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    // With nothing to compare with, the outputs' size stands alone, and ShareOf is spared a zero.
    if ( bytesIn <= 0 )
        return wxString::Format(_("Outputs: %s"), FormatByteSize(bytesOut));
    return wxString::Format(_("Outputs: %s, %s of %s"), FormatByteSize(bytesOut),
                            ShareOf(bytesOut, bytesIn), FormatByteSize(bytesIn));
}

wxString DiskText(const RunSummary& summary)
{
    // When clips were to be deleted, what counts is the space really freed. If some were converted
    // but none deleted, nothing was freed, and the text about the outputs below is used instead.
    // If none were converted, this branch is still taken, and SavedText says so when it is given
    // zero sizes.
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
    {
        // SavedText gets the deleted clips' sizes alone. bytesIn and bytesOut cover the deleted
        // clips as well, so the subtraction leaves the kept ones: 5 converted and 3 deleted add a
        // second line about 2 outputs.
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
    // The same tests in the same order as in DiskText, so that the two agree on which case a run
    // is. The outputs of kept clips are not added here, which keeps the text to one line.
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
        return SavedStatusText(summary.deletedIn, summary.deletedOut);
    if ( summary.converted == 0 )
        return NO_FILE_CONVERTED;
    return OutputsTakeStatusText(summary.bytesIn, summary.bytesOut);
}

wxString DamagedText(const wxString& damage)
{
    return FailureLine(wxString::Format(_("The clip is damaged: %s"), damage));
}

wxString DamageShortText(double written, double whole)
{
    // The missing part in percent: 45 s written of 60 s leave 25. A whole of 0 gives 0 in place of
    // a division by zero.
    const double lost = whole > 0 ? 100 * (whole - written) / whole : 0;
    // Rounded, then held between 1 and 100: a loss of 0.3% would otherwise read as 0%, and an
    // output longer than its clip would give a negative figure. The doubled percent sign prints
    // one.
    return wxString::Format(_("its last %d%% could not be read"),
                            std::max(1, std::min(100, static_cast<int>(std::lround(lost)))));
}

wxString DamageErrorsText(const wxString& firstError)
{
    return wxString::Format(_("ffmpeg found errors in it (%s)"), firstError);
}

wxString KeptDamagedText(const wxString& input)
{
    return wxString::Format(_("File %s kept, since it is damaged\n"), LoggedName(input));
}

// The whole summary in one go. A caller that builds it in steps has to keep this order:
// RunSummaryHead, one AddFailedFileLine for each failure, RunSummaryTail.
wxString RunSummaryText(const RunSummary& summary)
{
    wxString text = RunSummaryHead(summary, summary.failed.size());
    for ( const auto& failure : summary.failed )
        AddListedFile(text, failure.first, failure.second);
    return text + RunSummaryTail(summary);
}

// failed is passed in and not read from the summary, so the heading can be made without walking
// the list. As many lines as it says have to follow, because the heading ends in a colon.
wxString RunSummaryHead(const RunSummary& summary, size_t failed)
{
    // DiskText can be two lines long but leaves off the last line end, which is added here.
    wxString text = DiskText(summary) + "\n";
    if ( failed > 0 )
        text += wxString::Format(wxPLURAL("%lu file failed:\n", "%lu files failed:\n", failed),
                                 static_cast<unsigned long>(failed));
    return text;
}

// AddListedFile is static and out of reach for other source files; this gives them the same layout
// for a failed file.
void AddFailedFileLine(wxString& text, const wxString& input, const wxString& reason)
{
    AddListedFile(text, input, reason);
}

// A group without files is left out altogether, heading included, so a run without incidents gives
// an empty text.
wxString RunSummaryTail(const RunSummary& summary)
{
    wxString text;
    if ( !summary.damaged.empty() )
    {
        const size_t damaged = summary.damaged.size();
        // That the clips were kept is worth saying just where they were to be deleted.
        text += wxString::Format(wxPLURAL("%lu file damaged, converted as far as it could be read",
                                          "%lu files damaged, converted as far as they could be read",
                                          damaged),
                                 static_cast<unsigned long>(damaged)) +
                (summary.deleteInputs ? _(" and kept") : wxString()) + ":\n";
        // Inside the loop, damaged is the pair of a file and its damage and hides the count of the
        // same name.
        for ( const auto& damaged : summary.damaged )
            AddListedFile(text, damaged.first, damaged.second);
    }
    const size_t declined = summary.declined.size();
    if ( declined > 0 )
    {
        // The sentence has no colon or line end yet: AddNamedFiles chooses how it goes on.
        text += wxString::Format(
            wxPLURAL("%lu file not converted, since its output exists and Rename was answered No",
                     "%lu files not converted, since their outputs exist and Rename was answered No",
                     declined),
            static_cast<unsigned long>(declined));
        // A long list of them would bury the rest of the summary.
        AddNamedFiles(text, summary.declined);
    }
    if ( !summary.alreadyConverted.empty() )
    {
        const size_t already = summary.alreadyConverted.size();
        text += wxString::Format(wxPLURAL("%lu file already converted with these settings",
                                          "%lu files already converted with these settings",
                                          already),
                                 static_cast<unsigned long>(already));
        // Shortened by the same limit as the declined files, whereas damaged and larger ones are
        // listed in full.
        AddNamedFiles(text, summary.alreadyConverted);
    }
    if ( !summary.larger.empty() )
    {
        const size_t larger = summary.larger.size();
        text += wxString::Format(wxPLURAL("%lu file not deleted:\n", "%lu files not deleted:\n",
                                          larger),
                                 static_cast<unsigned long>(larger));
        // The reason is the same for the whole group, so the summary holds bare names and the text
        // is put in here.
        for ( const wxString& input : summary.larger )
            AddListedFile(text, input, LARGER_KEPT_BOTH);
    }
    // A count of files not started is passed over unless the run was stopped, since the sentence
    // gives the stop as its cause.
    if ( summary.stopped && summary.notStarted > 0 )
        text += wxString::Format(wxPLURAL("%lu file not started, since the run was stopped\n",
                                          "%lu files not started, since the run was stopped\n",
                                          summary.notStarted),
                                 static_cast<unsigned long>(summary.notStarted));
    return text;
}

// The texts about an unusable settings file differ in what became of it: moved aside here, left in
// place in the next two. In all three the defaults are used.
wxString SettingsMovedAsideText(const wxString& path, const wxString& aside)
{
    return wxString::Format(_("The settings file %s was damaged: it was moved aside as %s, and "
                              "the defaults are used\n"),
                            path, aside);
}

wxString SettingsNotMovedAsideText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("The settings file %s is damaged and cannot be moved aside (%s): "
                              "the defaults are used, and the file is left as it is\n"),
                            path, why);
}

wxString SettingsNotReadText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("Settings cannot be read: %s: %s. The defaults are used, and the "
                              "file is left as it is\n"),
                            path, why);
}

wxString SettingsNotSavedText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("Settings cannot be saved: %s: %s\n"), path, why);
}

// Begins small, since it fits behind the colon in the settings texts above.
const ShownText REASON_SETTINGS_NOT_A_PLAIN_FILE(wxTRANSLATE("not a plain file"));

const ShownText SLEEP_NOT_HELD(
    wxTRANSLATE("The computer could not be kept awake: it may go to sleep during this run\n"));

// Has no line end, unlike the log's texts, and "1 clip converted" has a singular of its own in
// English.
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
    // The same bar of 78 stars opens and closes the help. The entries carry their own line ends,
    // one of them two, so they can be written out one after another as they are.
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
