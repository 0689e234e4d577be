/*
 * Tells by its name alone whether a file is taken as a clip. HasClipExtension cuts off the
 * extension with ExtensionOf and compares it through SameExtension with each entry of one fixed
 * list.
 */
#include "engine/plan/clip_extensions.h"

#include <cstring>

namespace
{

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

const std::vector<const char*>& ClipExtensions()
{
    // Built once, at the first call. Entries carry no dot, since ExtensionOf returns what follows
    // it.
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

const char* ExtensionOf(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot && dot != name ? dot + 1 : nullptr;
}

bool SameExtension(const char* a, const char* b)
{
    for ( ; *a && *b; ++a, ++b )
    {
        if ( FoldAscii(*a) != FoldAscii(*b) )
            return false;
    }
    // Equal only if both ended together: "mp" against "mp4" compares the end with '4' and fails.
    return *a == *b;
}

bool HasClipExtension(const char* name)
{
    const char* extension = ExtensionOf(name);
    // Covers both "clip" and "clip.".
    if ( !extension || !*extension )
        return false;
    for ( const char* known : ClipExtensions() )
    {
        if ( SameExtension(extension, known) )
            return true;
    }
    return false;
}
