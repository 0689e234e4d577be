#include "engine/texts/time_left_text.h"

#include <wx/translation.h>

#include <algorithm>
#include <cmath>

wxString TimeLeftText(double seconds)
{
    const long left = seconds > 0 ? static_cast<long>(std::ceil(seconds)) : 0;
    if ( left >= 90 * 60 )
    {
        const long hours = std::lround(left / 3600.0);
        return wxString::Format(wxPLURAL("About %ld hour left", "About %ld hours left", hours),
                                hours);
    }
    // From 55 seconds on, the tens of seconds would round to a minute.
    if ( left >= 55 )
    {
        const long minutes = std::max(1L, std::lround(left / 60.0));
        return wxString::Format(wxPLURAL("About %ld minute left", "About %ld minutes left",
                                         minutes),
                                minutes);
    }
    // Closer to the end the seconds of an estimate jump about: nothing
    // finer than this is worth reading.
    if ( left < 15 )
        return _("Less than a minute left");
    const long tens = std::lround(left / 10.0) * 10;
    return wxString::Format(wxPLURAL("About %ld second left", "About %ld seconds left", tens),
                            tens);
}
