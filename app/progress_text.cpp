/*
 * Derives a run's status text and gauge position from the totals passed in alone, keeping no state
 * between calls.
 */
#include "app/progress_text.h"

#include "app/number_format.h"

#include <cmath>

wxString RunProgressText(size_t filesDone, size_t filesTotal, wxULongLong bytesDone,
                         wxULongLong bytesTotal, double secondsSoFar)
{
    wxString text = wxString::Format("%zu of %zu files", filesDone, filesTotal);
    if ( filesDone >= filesTotal )
        return text;
    if ( bytesDone == 0 || bytesTotal == 0 || secondsSoFar <= 0 )
        return text + ", estimating time left";
    // bytesDone must not exceed bytesTotal, or the unsigned difference wraps. With 100 of 400
    // bytes done in 30 s, 30 * (300 / 100) gives 90 s left.
    const double left = secondsSoFar * ((bytesTotal - bytesDone).ToDouble() / bytesDone.ToDouble());
    return text + ", " + FormatDuration(static_cast<long>(std::ceil(left))) + " left";
}

int RunProgressPermille(size_t filesDone, size_t filesTotal, wxULongLong bytesDone,
                        wxULongLong bytesTotal)
{
    // The cast truncates: 2 of 3 bytes gives 666.
    if ( bytesTotal > 0 )
        return static_cast<int>(bytesDone.ToDouble() * 1000.0 / bytesTotal.ToDouble());
    if ( filesTotal > 0 )
        return static_cast<int>(filesDone * 1000 / filesTotal);
    return 0;
}
