/*
 * Words what became of a clip once its conversion was over: deleted, kept and why, or damaged. The
 * reasons are clauses that begin with a small letter and have no line feed, since KeptText puts
 * them after "File X kept:" and "its" then refers to that file. DamagedText takes the two damage
 * clauses in the same way. Both pass the result to FailureLine, which makes it a line of its own;
 * a reason logged by itself would have neither start nor end.
 */
#include "engine/texts/log_texts.h"

#include "engine/texts/number_format.h"

#include <algorithm>
#include <cmath>

wxString DeletedText(const wxString& input)
{
    return wxString::Format(_("File %s deleted\n"), LoggedName(input));
}

// A failure line, while DeletedText gives a plain one for the deletion that worked.
wxString NotDeletedText(const wxString& input)
{
    return FailureLine(wxString::Format(_("Could not delete file %s"), LoggedName(input)));
}

wxString ChangedWhileConvertedText(const wxString& input, wxFileOffset bytesAtStart)
{
    // Whole kilobytes, the rest dropped: a clip of 2047 bytes reads as 1kB, one of 1000 as 0kB.
    // The cast makes the argument fit %lld whatever type wxFileOffset is on the platform.
    return FailureLine(wxString::Format(
        _("File %s changed while it was converted: kept (it was %lldkB when its conversion started)"),
        LoggedName(input), static_cast<long long>(bytesAtStart / 1024)));
}

wxString KeptText(const wxString& input, const wxString& why)
{
    return FailureLine(wxString::Format(_("File %s kept: %s"), LoggedName(input), why));
}

// The whole line for a short output; OutputShortReason gives the clause alone, so the wording
// stands in one place.
wxString OutputShortText(const wxString& input, double written, double whole)
{
    return KeptText(input, OutputShortReason(written, whole));
}

wxString OutputShortReason(double written, double whole)
{
    // FormatOneDecimal returns text, hence %s for the seconds. What was written comes first, the
    // clip's length second.
    return wxString::Format(_("its output holds %s s of its %s s"), FormatOneDecimal(written),
                            FormatOneDecimal(whole));
}

wxString OutputUnreadableReason(const wxString& why)
{
    return wxString::Format(_("its output cannot be read back (%s)"), why);
}

wxString OutputOtherFormatReason(const wxString& format, const wxString& readsAs)
{
    return wxString::Format(_("its output does not read as %s but as \"%s\""), format, readsAs);
}

wxString OutputSoundTracksReason(int inOutput, int inClip)
{
    // The form follows inClip, the number that stands before the noun: 1 of 2 takes the plural.
    // The two English forms read alike, but a translation's may differ.
    return wxString::Format(wxPLURAL("its output holds %d of its %d sound tracks",
                                     "its output holds %d of its %d sound tracks", inClip),
                            inOutput, inClip);
}

wxString OutputPictureShortReason(double lasts, double whole)
{
    return wxString::Format(_("its output's picture lasts %s s of its %s s"),
                            FormatOneDecimal(lasts), FormatOneDecimal(whole));
}

wxString OutputSoundShortReason(double lasts, double whole)
{
    return wxString::Format(_("its output's sound lasts %s s of its %s s"),
                            FormatOneDecimal(lasts), FormatOneDecimal(whole));
}

wxString OutputDecodeErrorsReason(int errors)
{
    return wxString::Format(wxPLURAL("its output does not decode: %d error",
                                     "its output does not decode: %d errors", errors),
                            errors);
}

wxString SoundTracksLeftOutReason(int leftOut)
{
    // Here the verb depends on the count: 1 "is not", 2 "are not". leftOut both picks the form and
    // fills the %d.
    return wxString::Format(wxPLURAL("%d of its sound tracks is not in its output",
                                     "%d of its sound tracks are not in its output", leftOut),
                            leftOut);
}

wxString SoundNotKeptReason(const wxString& format)
{
    return wxString::Format(_("its sound is not in its output (%s keeps only the picture)"), format);
}

wxString PictureNotKeptReason(const wxString& format)
{
    return wxString::Format(_("its picture is not in its output (%s keeps only the sound)"), format);
}

const ShownText OUTPUT_NOT_CHECKABLE(
    wxTRANSLATE("a raw YUV output holds no frame size, so it cannot be read back to check it"));
const ShownText OUTPUT_WITHOUT_PICTURE(wxTRANSLATE("its output holds no picture"));
const ShownText OUTPUT_WITHOUT_SOUND(wxTRANSLATE("its output holds no sound"));
const ShownText CLIP_LENGTH_UNKNOWN(
    wxTRANSLATE("its own length is not known, so its output's cannot be checked"));
const ShownText OUTPUT_LENGTH_UNKNOWN(wxTRANSLATE("the length of its output cannot be read"));
const ShownText OUTPUT_LARGER(wxTRANSLATE("its output is larger than it"));
const ShownText OUTPUT_NOT_LISTED(
    wxTRANSLATE("its output could not be listed in its folder's index"));

wxString IndexNotWrittenText(const wxString& folder, const wxString& why)
{
    // The two literals are joined before the lookup, so the catalogue has to hold them as one
    // sentence. The folder is escaped, why goes in as given.
    return FailureLine(wxString::Format(
        _("The index of the outputs in %s cannot be written (%s): a later run will take them "
          "for clips"),
        LoggedName(folder), why));
}
const ShownText CONVERSION_CHECKS_UNKNOWN(
    wxTRANSLATE("its output's mark does not tell how its conversion went"));
const ShownText READ_BACK_STOPPED(
    wxTRANSLATE("the run was stopped before its output was read back"));
wxString DamagedText(const wxString& damage)
{
    return FailureLine(wxString::Format(_("The clip is damaged: %s"), damage));
}

wxString DamageShortText(double written, double whole)
{
    // The share of the clip that is missing: 90 s written of 200 s gives 100 * 110 / 200 = 55. A
    // length of zero or less is not divided by and counts as nothing lost.
    const double lost = whole > 0 ? 100 * (whole - written) / whole : 0;
    // Held between 1 and 100 after rounding: a loss of 0.3% would round to 0 and read as no
    // damage, and an output longer than its clip would give a negative share. Both show as 1%. The
    // doubled percent sign prints one.
    return wxString::Format(_("its last %d%% could not be read"),
                            std::max(1, std::min(100, static_cast<int>(std::lround(lost)))));
}

wxString DamageErrorsText(const wxString& firstError)
{
    return wxString::Format(_("ffmpeg found errors in it (%s)"), firstError);
}

wxString KeptDamagedText(const wxString& input)
{
    // A plain line that is complete with its line feed, so it goes through neither KeptText nor
    // FailureLine.
    return wxString::Format(_("File %s kept, since it is damaged\n"), LoggedName(input));
}
