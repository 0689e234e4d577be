#ifndef REELPRESS_ENGINE_FORMAT_STREAMS_H
#define REELPRESS_ENGINE_FORMAT_STREAMS_H

#include <wx/string.h>

// What each output format carries of a clip, and what FFmpeg's libraries
// call it when they read it back.

// How many sound tracks a format carries: none (a picture-only format),
// one, or as many as the clip has.
enum class SoundTracks { None, One, Every };
SoundTracks FormatSoundTracks(const wxString& format);

// Whether the format holds pictures (MP3 and WAV hold only the sound).
bool FormatCarriesVideo(const wxString& format);

// Whether formatName, as the libraries name the container they read a
// file as, is the one an output of this format is written in. False for
// a format the libraries cannot read back on its own (raw YUV, which
// holds no frame size).
bool ReadsAsFormat(const wxString& formatName, const wxString& format);

#endif
