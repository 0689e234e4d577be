#include "window/file_filters.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

namespace
{

// Each letter becomes a bracket of its two cases; GTK's filters know
// brackets as the shell does. A bracket already in the pattern is kept as
// it is, whatever it holds.
wxString AnyCasePattern(const wxString& pattern)
{
    wxString result;
    bool inBracket = false;
    for ( const wxUniChar c : pattern )
    {
        const wxString lower = wxString(c).Lower();
        const wxString upper = wxString(c).Upper();
        if ( c == '[' )
            inBracket = true;
        else if ( c == ']' )
            inBracket = false;
        if ( inBracket || lower == upper )
            result += c;
        else
            result << '[' << lower << upper << ']';
    }
    return result;
}

} // namespace

wxString AnyCaseWildcard(const wxString& wildcard)
{
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    wxString result;
    for ( size_t n = 0; n < parts.size(); ++n )
    {
        if ( n > 0 )
            result += '|';
        // Names and patterns take turns; a pattern may hold several,
        // separated by ';'.
        result += n % 2 == 0 ? parts[n] : AnyCasePattern(parts[n]);
    }
    return result;
}
