/*
 * Turns a run's counts of files and work into a status line, a gauge value and a window title,
 * each from its arguments alone, with no state kept between calls.
 */
#include "engine/progress_text.h"

#include "engine/time_left_text.h"

#include <wx/translation.h>

#include <algorithm>
#include <cmath>

wxString RunProgressText(size_t filesDone, size_t filesTotal, double workDone,
                         double workTotal, double secondsSoFar)
{
    const wxString text = wxString::Format(
        wxPLURAL("%zu of %zu files", "%zu of %zu files", filesTotal), filesDone, filesTotal);
    if ( filesDone >= filesTotal )
        return text;
    // The estimate stands apart from the count, as the desktop's own
    // progress texts put it.
    const wxString apart = " " + wxString(wxUniChar(0x00B7)) + " ";
    // Written as negations so that a NaN lands here too; past this line the division is by more
    // than zero and the time left is positive.
    if ( !(workDone > 0) || !(workTotal > workDone) || secondsSoFar <= 0 )
        return text + apart + _("Estimating time left");
    // 60 s for 30 of 120 gives 60 * (90 / 30) = 180 s.
    const double left = secondsSoFar * ((workTotal - workDone) / workDone);
    return text + apart + TimeLeftText(left);
}

int RunProgressPermille(size_t filesDone, size_t filesTotal, double workDone,
                        double workTotal)
{
    // Work done beyond the total is capped at 1000.
    if ( workTotal > 0 )
        return static_cast<int>(std::min(workDone, workTotal) * 1000.0 / workTotal);
    if ( filesTotal > 0 )
        return static_cast<int>(filesDone * 1000 / filesTotal);
    return 0;
}

wxString ProgressTitle(int permille, const wxString& title)
{
    // Integer division rounds down: 999 still shows 99%.
    const int percent = std::max(0, std::min(100, permille / 10));
    return wxString::Format("%d%% ", percent) + wxString(wxUniChar(0x00B7)) + " " + title;
}
