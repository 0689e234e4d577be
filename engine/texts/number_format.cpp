#include "engine/texts/number_format.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{

wxString FormatDecimals(double value, int decimals)
{
    // Both printf and the toolkit's number formatting follow LC_NUMERIC.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

} // namespace

wxString FormatTwoDecimals(double value)
{
    return FormatDecimals(value, 2);
}

wxString FormatOneDecimal(double value)
{
    return FormatDecimals(value, 1);
}

wxString FormatByteSize(wxFileOffset bytes)
{
    static const char* const units[] = { "KB", "MB", "GB" };
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    // Chosen by the value as it is shown: 1048575 bytes are "1.0 MB", not
    // "1024.0 KB".
    while ( unit + 1 < WXSIZEOF(units) && std::fabs(std::round(value * 10.0)) >= 10240.0 )
    {
        value /= 1024.0;
        ++unit;
    }
    return FormatOneDecimal(value) + " " + units[unit];
}

bool ReadWholeNumber(const wxString& text, long* value)
{
    // ToLong refuses what follows the digits and what does not fit, but
    // takes a plus and spaces in front of them.
    const size_t first = text.StartsWith("-") ? 1 : 0;
    if ( text.length() <= first || text[first] < '0' || text[first] > '9' )
        return false;
    return text.ToLong(value, 10);
}
