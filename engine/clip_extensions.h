#ifndef REELPRESS_ENGINE_CLIP_EXTENSIONS_H
#define REELPRESS_ENGINE_CLIP_EXTENSIONS_H

#include <wx/string.h>

#include <vector>

// Which files "Select folder" takes as clips: those whose extension, in any
// letter case, is one of the video types the desktop entry offers the
// program for (packaging/reelpress.desktop, MimeType). The extensions are
// those the freedesktop MIME database gives those types, less the ones
// that name no clip of their own (the index and playlist files beside an
// AVCHD card's .MTS clips) or mostly name sound (.ogg, .mp2, .3ga) or a
// copy of a clip that is there in full (a GoPro's .LRV preview).
const std::vector<const char*>& ClipExtensions();

// Whether the bare file name, as the system's bytes, ends in one of them.
bool HasClipExtension(const char* name);

// Two extensions are the same in any letter case. ASCII letters are folded
// by themselves: under a Turkish locale the toolkit would lower "AVI" to
// "avı", and no camera's AVI would match "avi".
bool SameExtension(const wxString& a, const wxString& b);

#endif
