#ifndef REELPRESS_ENGINE_CLIP_DAMAGE_H
#define REELPRESS_ENGINE_CLIP_DAMAGE_H

#include <wx/string.h>

#include <string>

// What was wrong with a clip that ffmpeg converted and called a success:
// it ended before its container said it would (whole seconds, as the
// container gives them, against the written seconds ffmpeg reported; -1 or
// 0 where unknown), or ffmpeg's decoders or demuxers printed errors while
// it read it (errors: its standard error, where only errors are printed).
// Empty for a sound clip.
wxString ClipDamage(double whole, double written, const std::string& errors);

// Whether an output holding written seconds of a clip of whole seconds
// holds all of it, but for the last frames a player would not miss.
bool HoldsTheWholeClip(double whole, double written);

#endif
