#ifndef REELPRESS_ENGINE_CLIP_EXTENSIONS_H
#define REELPRESS_ENGINE_CLIP_EXTENSIONS_H

#include <vector>

// Which files "Select folder" takes as clips: those whose extension, in any
// letter case, is one of the video types the desktop entry offers the
// program for (packaging/io.github.reelpress.Reelpress.desktop, MimeType).
// The extensions are those the freedesktop MIME database gives those
// types, less the ones that name no clip of their own (the index and
// playlist files beside an
// AVCHD card's .MTS clips) or mostly name sound (.ogg, .mp2, .3ga) or a
// copy of a clip that is there in full (a GoPro's .LRV preview).
const std::vector<const char*>& ClipExtensions();

// Whether the bare file name, as the system's bytes, ends in one of them.
bool HasClipExtension(const char* name);

// What follows the last dot of a bare file name, the system's bytes; none
// (nullptr) without a dot, or with a dot only at the start of a hidden
// name. As wxFileName takes it: "clip.part1.mov" has "mov", "clip." has "".
const char* ExtensionOf(const char* name);

// Two extensions are the same in any letter case: ASCII letters match
// either case, every other byte only itself. Under a Turkish locale the
// toolkit would lower "AVI" to "avı", and no camera's AVI would match
// "avi"; no camera writes an extension beyond ASCII.
bool SameExtension(const char* a, const char* b);

#endif
