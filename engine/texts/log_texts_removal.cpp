/*
 * Words what happens to a clip's name around its deletion, and gives a reason for keeping it,
 * which has no line feed because KeptText ends with it.
 */
#include "engine/texts/log_texts.h"

wxString KeptAsText(const wxString& input, const wxString& keptAs)
{
    // Both names are escaped, the hidden one too.
    return FailureLine(wxString::Format(_("File %s kept as %s: another file took its name"),
                                        LoggedName(input), LoggedName(keptAs)));
}

const ShownText OUTPUT_NOT_AS_CONVERTED(
    wxTRANSLATE("its output is no longer the file that was converted"));

wxString PutBackText(const wxString& path)
{
    // A plain line, not a failure: the clip has its name again.
    return wxString::Format(_("%s put back under its name: a run ended before it deleted it\n"),
                            LoggedName(path));
}
