/*
 * Builds the status bar and title texts of a run from its file counts, the estimated seconds left
 * and the clips being converted. RunStatusText joins the other pieces, and PausedText can be put
 * in front of a finished text. Nothing is kept between calls, so each text depends on its
 * arguments alone.
 */
#include "engine/texts/progress_text.h"

#include "engine/texts/log_texts.h"
#include "engine/texts/time_left_text.h"

#include <wx/filename.h>
#include <wx/translation.h>

#include <algorithm>

namespace
{

// The parts of a status text stand apart, as the desktop's own progress
// texts put them.
wxString Apart()
{
    // The middle dot is given by its code point, so it does not depend on the encoding the source
    // is read in.
    return " " + wxString(wxUniChar(0x00B7)) + " ";
}

// "3 of 20 files".
wxString FilesDoneText(size_t filesDone, size_t filesTotal)
{
    return wxString::Format(wxPLURAL("%zu of %zu files", "%zu of %zu files", filesTotal),
                            filesDone, filesTotal);
}

} // namespace

wxString RunProgressText(size_t filesDone, size_t filesTotal, double secondsLeft)
{
    const wxString text = FilesDoneText(filesDone, filesTotal);
    // Once the last file is done there is no time left to estimate; a run of no files ends here
    // too.
    if ( filesDone >= filesTotal )
        return text;
    if ( secondsLeft < 0 )
        return text + Apart() + _("Estimating time left");
    return text + Apart() + TimeLeftText(secondsLeft);
}

wxString ProgressTitle(int permille, const wxString& title)
{
    // Whole percent, rounded down: 429 gives 42. Values outside 0 to 1000 are held at 0% or 100%.
    const int percent = std::max(0, std::min(100, permille / 10));
    return wxString::Format("%d%% ", percent) + wxString(wxUniChar(0x00B7)) + " " + title;
}

wxString UnderWayText(const std::vector<wxString>& inputs)
{
    if ( inputs.empty() )
        return wxString();
    const wxString name = LoggedName(wxFileName(inputs.front()).GetFullName());
    if ( inputs.size() == 1 )
        return wxString::Format(_("converting %s"), name);
    const unsigned long more = static_cast<unsigned long>(inputs.size() - 1);
    return wxString::Format(wxPLURAL("converting %s and %lu more", "converting %s and %lu more",
                                     more),
                            name, more);
}

wxString RunStatusText(size_t filesDone, size_t filesTotal, double secondsLeft,
                       const std::vector<wxString>& underWay)
{
    const wxString progress = RunProgressText(filesDone, filesTotal, secondsLeft);
    const wxString names = UnderWayText(underWay);
    if ( names.empty() )
        return progress;
    // The names go between the count and the estimate, whatever the
    // language makes of either.
    const wxString count = FilesDoneText(filesDone, filesTotal);
    // Cutting by length works because RunProgressText starts with this same count, made from the
    // same arguments. What remains is the separator and the estimate, or nothing when the run is
    // done. If that text ever began differently, the cut would fall in the wrong place.
    return count + Apart() + names + progress.Mid(count.length());
}

wxString PausedText(const wxString& text)
{
    return _("Paused") + Apart() + text;
}
