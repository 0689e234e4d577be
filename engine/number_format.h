#ifndef REELPRESS_ENGINE_NUMBER_FORMAT_H
#define REELPRESS_ENGINE_NUMBER_FORMAT_H

#include <wx/string.h>

// A number with two decimals and a point, whatever the user's locale.
wxString FormatTwoDecimals(double value);
wxString FormatOneDecimal(double value);

// A span of time as the clock shows it: "0:42", "12:05", "1:02:03".
wxString FormatDuration(long seconds);

#endif
