/*
 * Words the end of a run: the counts, the disk space saved or taken, and the lists of files that
 * failed, were damaged, declined, already converted or kept. The log's text is built from a head,
 * one line for each failed file and a tail, in that order, while the status bar gets shorter
 * versions of the disk figures. Whether the figures speak of space saved or of space the outputs
 * take depends on whether clips were to be deleted and whether any were. The byte counts and lists
 * come from the caller, and nothing is measured here.
 */
#include "engine/texts/log_texts.h"

#include "engine/texts/number_format.h"

// Under a line of the run's summary, the files it is about, each line
// appended in place: a run of 100,000 failed files lists 100,000 of them.
static void AddListedFile(wxString& text, const wxString& input)
{
    text += wxS("    ");
    text += LoggedName(input);
    text += wxS('\n');
}

static void AddListedFile(wxString& text, const wxString& input, const wxString& what)
{
    text += wxS("    ");
    text += LoggedName(input);
    text += wxS(": ");
    text += what;
    text += wxS('\n');
}

const ShownText LARGER_KEPT_BOTH(wxTRANSLATE("larger than its clip: kept both"));

// The two counts are looked up apart, since each picks its own plural form in a translation.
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
    // Both must be zero or less for this answer. Outputs without a known input size go on to the
    // lines below, which leave out the percentage.
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return _("Saved nothing: no file was converted");
    const wxString became = wxString::Format(_("%s of clips became %s"), FormatByteSize(bytesIn),
                                             FormatByteSize(bytesOut));
    // The share is what the outputs take of the clips' size, not what was saved, so it passes 100%
    // when they grew. The test on bytesIn keeps the division from a zero size.
    const wxString share =
        bytesIn > 0 ? " (" + FormatOneDecimal(100.0 * static_cast<double>(bytesOut) /
                                              static_cast<double>(bytesIn)) + "%)"
                    : wxString();
    // Equal sizes count as nothing saved, and the difference below is therefore above zero.
    if ( bytesOut >= bytesIn )
        return wxString::Format(_("Saved nothing: %s"), became + share);
    // With 1048576 bytes in and 262144 out this reads "Saved 768.0 KB: 1.0 MB of clips became
    // 256.0 KB (25.0%)".
    return wxString::Format(_("Saved %s: %s"), FormatByteSize(bytesIn - bytesOut), became + share);
}

wxString SavedStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 && bytesOut <= 0 )
        return _("Saved nothing: no file was converted");
    // Shorter than in SavedText, without "of clips" and the percentage, but the cases are tested
    // in the same order so that both tell the same outcome.
    const wxString became = wxString::Format(_("%s became %s"), FormatByteSize(bytesIn),
                                             FormatByteSize(bytesOut));
    if ( bytesOut >= bytesIn )
        return wxString::Format(_("Saved nothing: %s"), became);
    return wxString::Format(_("Saved %s: %s"), FormatByteSize(bytesIn - bytesOut), became);
}

// Named when there are a few, counted when there are many.
static void AddNamedFiles(wxString& text, const std::vector<wxString>& files)
{
    // The caller's text must still lack its line end: it is finished here, with a colon when names
    // follow and without one when the count has to do. An empty list would leave a colon with
    // nothing under it, so callers check for that first.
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

wxString OutputsLeftOutText(size_t count, const std::vector<wxString>& named)
{
    wxString text = wxString::Format(wxPLURAL("%lu output of an earlier run left out",
                                              "%lu outputs of earlier runs left out", count),
                                     static_cast<unsigned long>(count));
    // The names are listed when they are the complete set. If the caller passes fewer names than
    // count, the line stays a bare count, since a partial list under it would read as the whole.
    if ( count > 0 && named.size() == count )
        AddNamedFiles(text, named);
    else
        text += "\n";
    return text;
}

namespace
{

wxString ShareOf(wxFileOffset part, wxFileOffset whole)
{
    // There is no test for a zero whole here: both callers make sure that it is above zero.
    return FormatOneDecimal(100.0 * static_cast<double>(part) / static_cast<double>(whole)) + "%";
}

const ShownText NO_FILE_CONVERTED(wxTRANSLATE("No file was converted"));

} // namespace

wxString OutputsTakeText(int count, wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    // TRANSLATORS: up to three parts: "The 23 outputs take 7.2 MB", ", 1.9%
    // of their clips", ": deleting the clips would free 367.8 MB".
    const bool one = count == 1;
    wxString text =
        one ? wxString::Format(_("The output takes %s"), FormatByteSize(bytesOut))
            : wxString::Format(wxPLURAL("The %d outputs take %s", "The %d outputs take %s", count),
                               count, FormatByteSize(bytesOut));
    if ( bytesIn > 0 )
        text += wxString::Format(one ? _(", %s of its clip") : _(", %s of their clips"),
                                 ShareOf(bytesOut, bytesIn));
    // This also takes the case of clips whose size is zero: the percentage was skipped above, and
    // no space could be freed by deleting them.
    if ( bytesOut >= bytesIn )
        return text + (one ? _(": it is no smaller than the clip")
                           : _(": they are no smaller than the clips"));
    return text + wxString::Format(one ? _(": deleting the clip would free %s")
                                       : _(": deleting the clips would free %s"),
                                   FormatByteSize(bytesIn - bytesOut));
}

wxString OutputsTakeStatusText(wxFileOffset bytesIn, wxFileOffset bytesOut)
{
    if ( bytesIn <= 0 )
        return wxString::Format(_("Outputs: %s"), FormatByteSize(bytesOut));
    return wxString::Format(_("Outputs: %s, %s of %s"), FormatByteSize(bytesOut),
                            ShareOf(bytesOut, bytesIn), FormatByteSize(bytesIn));
}

wxString DiskText(const RunSummary& summary)
{
    // Savings are told only where clips were to be deleted and some were, or where nothing was
    // converted at all. If deletion was asked for but each converted clip was kept, the text falls
    // through to what the outputs take.
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
    {
        // With 5 converted and 3 deleted, the savings cover those 3, and a second line covers the
        // other 2 with the bytes that remain after subtracting the deleted ones' share.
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
    // The condition must stay the same as in DiskText, or the status bar and the log would tell
    // different stories. The second line about kept clips has no place here.
    if ( summary.deleteInputs && (summary.deleted > 0 || summary.converted == 0) )
        return SavedStatusText(summary.deletedIn, summary.deletedOut);
    if ( summary.converted == 0 )
        return NO_FILE_CONVERTED;
    return OutputsTakeStatusText(summary.bytesIn, summary.bytesOut);
}

wxString RunSummaryText(const RunSummary& summary)
{
    // The same three steps are open to a caller that adds the failed files one at a time:
    // RunSummaryHead, AddFailedFileLine for each, then RunSummaryTail. Another order would put the
    // names under the wrong heading.
    wxString text = RunSummaryHead(summary, summary.failed.size());
    for ( const auto& failure : summary.failed )
        AddListedFile(text, failure.first, failure.second);
    return text + RunSummaryTail(summary);
}

wxString RunSummaryHead(const RunSummary& summary, size_t failed)
{
    // The number of failures comes as an argument and summary.failed is not read, so the head can
    // be made without that list being filled. DiskText ends without a line end, which is added
    // here.
    wxString text = DiskText(summary) + "\n";
    if ( failed > 0 )
        text += wxString::Format(wxPLURAL("%lu file failed:\n", "%lu files failed:\n", failed),
                                 static_cast<unsigned long>(failed));
    return text;
}

void AddFailedFileLine(wxString& text, const wxString& input, const wxString& reason)
{
    AddListedFile(text, input, reason);
}

wxString RunSummaryTail(const RunSummary& summary)
{
    wxString text;
    if ( !summary.damaged.empty() )
    {
        const size_t damaged = summary.damaged.size();
        // Where clips are deleted after conversion, " and kept" tells that the damaged ones were
        // spared.
        text += wxString::Format(wxPLURAL("%lu file damaged, converted as far as it could be read",
                                          "%lu files damaged, converted as far as they could be read",
                                          damaged),
                                 static_cast<unsigned long>(damaged)) +
                (summary.deleteInputs ? _(" and kept") : wxString()) + ":\n";
        for ( const auto& damaged : summary.damaged )
            AddListedFile(text, damaged.first, damaged.second);
    }
    const size_t declined = summary.declined.size();
    if ( declined > 0 )
    {
        // No line end in this text: AddNamedFiles adds it, with or without the names.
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
        AddNamedFiles(text, summary.alreadyConverted);
    }
    if ( !summary.larger.empty() )
    {
        const size_t larger = summary.larger.size();
        text += wxString::Format(wxPLURAL("%lu file not deleted:\n", "%lu files not deleted:\n",
                                          larger),
                                 static_cast<unsigned long>(larger));
        // Listed in full however many there are, unlike the declined and already converted files,
        // which are only counted past DECLINED_NAMED_UP_TO.
        for ( const wxString& input : summary.larger )
            AddListedFile(text, input, LARGER_KEPT_BOTH);
    }
    // Files not started are mentioned only for a stopped run, whatever the count says otherwise.
    if ( summary.stopped && summary.notStarted > 0 )
        text += wxString::Format(wxPLURAL("%lu file not started, since the run was stopped\n",
                                          "%lu files not started, since the run was stopped\n",
                                          summary.notStarted),
                                 static_cast<unsigned long>(summary.notStarted));
    return text;
}

wxString RunEndNotificationText(int converted, int failed)
{
    // TRANSLATORS: the two counts of a notification, "31 clips converted"
    // and "1 failed", joined by ", ".
    return wxString::Format(wxPLURAL("%d clip converted", "%d clips converted", converted),
                            converted) +
           ", " + wxString::Format(wxPLURAL("%d failed", "%d failed", failed), failed);
}
