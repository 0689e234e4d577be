#include "engine/progress_text.h"

#include "engine/log_texts.h"
#include "engine/number_format.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>

wxString RunProgressText(size_t filesDone, size_t filesTotal, double secondsLeft)
{
    wxString text = wxString::Format("%zu of %zu files", filesDone, filesTotal);
    if ( filesDone >= filesTotal )
        return text;
    if ( secondsLeft < 0 )
        return text + ", estimating time left";
    const double left = secondsLeft;
    return text + ", " + FormatDuration(static_cast<long>(std::ceil(left))) + " left";
}

int RunProgressPermille(size_t filesDone, size_t filesTotal, double workDone,
                        double workTotal)
{
    if ( workTotal > 0 )
        return static_cast<int>(std::min(workDone, workTotal) * 1000.0 / workTotal);
    if ( filesTotal > 0 )
        return static_cast<int>(filesDone * 1000 / filesTotal);
    return 0;
}

wxString ProgressTitle(int permille, const wxString& title)
{
    const int percent = std::max(0, std::min(100, permille / 10));
    return wxString::Format("%d%% ", percent) + wxString(wxUniChar(0x00B7)) + " " + title;
}

wxString UnderWayText(const std::vector<wxString>& inputs)
{
    if ( inputs.empty() )
        return wxString();
    wxString text = "converting " + LoggedName(wxFileName(inputs.front()).GetFullName());
    if ( inputs.size() > 1 )
        text += wxString::Format(" and %lu more", static_cast<unsigned long>(inputs.size() - 1));
    return text;
}

wxString PausedText(const wxString& text)
{
    return "Paused " + wxString(wxUniChar(0x00B7)) + " " + text;
}
