#ifndef REELPRESS_ENGINE_SOUND_OPTIONS_H
#define REELPRESS_ENGINE_SOUND_OPTIONS_H

#include <wx/arrstr.h>

struct OutputFormat;

// The sound of an output keeps the clip's own sample rate and channels
// where the output's sound encoder takes them, and never gets a higher
// rate than the clip's: where the encoder does not take the clip's rate,
// the nearest rate it takes below it, or its lowest when every rate it
// takes is higher. A clip's rate that is not known (0) gives the highest
// rate the format takes, and for PCM (WAV) nothing: ffmpeg then keeps the
// clip's own.
int SoundRate(const OutputFormat& format, int clipRate);

// The kilobits a second of the sound's bit rate at a quality, 2 (best) to
// 31, for the encoders that are given one; 0 for the others.
int SoundKilobits(const OutputFormat& format, int quality, int rate, int channels);

// The options for the sound of an output: its rate (-ar), its channels
// (-ac) and its bit rate (-b:a) where the encoder takes one. Empty for a
// format without sound and for a clip without sound (rate and channels 0
// and hasSound false).
wxArrayString SoundOptions(const OutputFormat& format, bool hasSound, int clipRate,
                           int clipChannels, int quality);

#endif
