#include "engine/plan/natural_order.h"

#include <wx/wxcrt.h>

#include <wchar.h>

#include <algorithm>
#include <numeric>

namespace
{

// The kinds of part, in the order wxCmpNatural sorts them; the end of a
// name (nothing left) sorts before all of them, as a shorter key does.
enum Kind : wchar_t
{
    KIND_SPACE_OR_PUNCT = 1,
    KIND_DIGITS = 2,
    KIND_OTHER = 3
};

Kind KindOf(wxUniChar c)
{
    if ( wxIsspace(c) || wxIspunct(c) )
        return KIND_SPACE_OR_PUNCT;
    if ( wxIsdigit(c) )
        return KIND_DIGITS;
    return KIND_OTHER;
}

// wxCmpNatural reads at most this many digits as one number; more start
// the next part.
const size_t MAX_DIGITS = 20;

// The collation of text as wcscoll collates it, as a string that compares
// the same with wcscmp, followed by a 0, which no collation holds: a part
// that is the start of another sorts first.
void AppendCollated(std::wstring& key, const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    const size_t needed = wcsxfrm(nullptr, wide.c_str(), 0);
    const size_t at = key.size();
    // wcsxfrm writes its own 0 at the end, which the key keeps.
    key.resize(at + needed + 1);
    wcsxfrm(&key[at], wide.c_str(), needed + 1);
}

// Parts of a number, each small enough to stay positive in a wchar_t,
// most significant first.
void AppendNumber(std::wstring& key, wxULongLong_t value)
{
    key += static_cast<wchar_t>((value >> 42) & 0x3fffff);
    key += static_cast<wchar_t>((value >> 21) & 0x1fffff);
    key += static_cast<wchar_t>(value & 0x1fffff);
}

} // namespace

std::wstring NaturalSortKey(const wxString& name)
{
    std::wstring key;
    wxString::const_iterator it = name.begin();
    while ( it != name.end() )
    {
        const wxString::const_iterator start = it;
        const Kind kind = KindOf(*it);
        size_t length = 1;
        for ( ++it; it != name.end() && KindOf(*it) == kind; ++it, ++length )
        {
            if ( kind == KIND_DIGITS && length == MAX_DIGITS )
                break;
        }
        const wxString part(start, it);
        key += static_cast<wchar_t>(kind);
        switch ( kind )
        {
            case KIND_DIGITS:
            {
                // The same conversion as wxCmpNatural's, also for a
                // number too large for it.
                wxULongLong_t value = 0;
                part.ToULongLong(&value);
                AppendNumber(key, value);
                break;
            }
            case KIND_SPACE_OR_PUNCT:
                AppendCollated(key, part);
                break;
            case KIND_OTHER:
                AppendCollated(key, part.Lower());
                break;
        }
    }
    return key;
}

void SortNaturally(std::vector<wxString>& names)
{
    std::vector<std::wstring> keys;
    keys.reserve(names.size());
    for ( const wxString& name : names )
        keys.push_back(NaturalSortKey(name));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : names[a] < names[b];
    });
    keys.clear();
    keys.shrink_to_fit();

    std::vector<wxString> sorted;
    sorted.reserve(names.size());
    for ( size_t index : order )
        sorted.push_back(std::move(names[index]));
    names.swap(sorted);
}
