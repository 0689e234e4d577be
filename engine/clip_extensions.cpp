/*
 * Tests whether a file name ends in a known clip extension, and whether two extensions match in
 * any letter case. The name test compares raw bytes with one shared table, folding ASCII only. The
 * comparison of two extensions goes character by character and also folds letters beyond ASCII.
 */
#include "engine/clip_extensions.h"

#include <wx/wxcrt.h>

#include <cstring>

namespace
{

wxUniChar FoldCase(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    if ( code < 0x80 )
        return code >= 'A' && code <= 'Z' ? wxUniChar(code - 'A' + 'a') : c;
    return wxTolower(c);
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

const std::vector<const char*>& ClipExtensions()
{
    static const std::vector<const char*> extensions = {
        // video/x-msvideo
        "avi", "divx",
        // video/quicktime
        "mov", "qt",
        // video/mp4
        "mp4", "m4v", "f4v",
        // video/mpeg
        "mpg", "mpeg", "mpe", "vob",
        // video/mp2t: AVCHD and broadcast recordings
        "mts", "m2ts", "m2t", "ts",
        // video/x-matroska
        "mkv",
        // video/3gpp, video/3gpp2
        "3gp", "3gpp", "3g2", "3gp2", "3gpp2",
        // video/x-flv
        "flv",
        // video/webm
        "webm",
        // video/ogg
        "ogv",
        // video/dv
        "dv",
    };
    return extensions;
}

bool HasClipExtension(const char* name)
{
    const char* dot = strrchr(name, '.');
    // A leading dot starts a hidden name, not an extension.
    if ( !dot || dot == name || dot[1] == '\0' )
        return false;
    const char* ext = dot + 1;
    for ( const char* known : ClipExtensions() )
    {
        // Only the name's side is folded, so table entries must be lower case. The name's closing
        // NUL matches no letter and ends the scan.
        size_t n = 0;
        while ( known[n] && FoldAscii(ext[n]) == known[n] )
            ++n;
        // Both must end together: for "clip.3gpp", "3gp" runs out at n = 3 with a 'p' left over,
        // and "3gpp" then matches.
        if ( !known[n] && !ext[n] )
            return true;
    }
    return false;
}

bool SameExtension(const wxString& a, const wxString& b)
{
    // With equal lengths, the loop need only watch for the end of a.
    if ( a.length() != b.length() )
        return false;
    for ( wxString::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j )
    {
        if ( FoldCase(*i) != FoldCase(*j) )
            return false;
    }
    return true;
}
