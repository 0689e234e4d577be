#include "engine/sound_options.h"

#include "engine/output_formats.h"

#include <wx/string.h>

#include <algorithm>
#include <cmath>

namespace
{

// The bit rates MPEG audio knows, in kbit/s: MPEG-1 at 32, 44.1 and 48 kHz
// (Layer II and Layer III alike, but for 40 and 384), MPEG-2 and 2.5 below.
// The MP2 encoder refuses any other ("bitrate 70 is not allowed in mp2");
// the MP3 encoder rounds on its own.
const int MPEG1_LAYER2_KBITS[] = { 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 };
const int MPEG1_LAYER3_KBITS[] = { 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
const int MPEG2_KBITS[] = { 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 };

// The nearest of values (ascending) not above wanted, or the lowest.
template <size_t N>
int NotAbove(const int (&values)[N], int wanted)
{
    int chosen = values[0];
    for ( int value : values )
        if ( value <= wanted )
            chosen = value;
    return chosen;
}

} // namespace

int SoundRate(const OutputFormat& format, int clipRate)
{
    if ( !format.soundRates )
        return clipRate > 0 ? clipRate : 0;
    int lowest = format.soundRates[0], highest = lowest, chosen = 0;
    for ( const int* rate = format.soundRates; *rate; ++rate )
    {
        highest = *rate;
        if ( clipRate > 0 && *rate <= clipRate )
            chosen = *rate;
    }
    if ( clipRate <= 0 )
        return highest;
    return chosen > 0 ? chosen : lowest;
}

// Per channel, measured with bench/quality_table on a 48 kHz stereo clip of
// two tones and noise; the sound's bytes of 3 s at each quality (MP4's
// AAC / MPG's MP2 / AVI's MP3):
//
//    q  kbit/s a channel
//    2   96
//    4   73
//    8   safe
//
// The rate falls as 96 (2/q)^0.4, from 96 at 2 to 32 at 31 kbit/s a
// channel. A clip recorded at a low rate holds little above half of it: a
// channel never gets more than 4 bits a sample (44 kbit/s at 11025 Hz), so
// that a still camera's small sound stays small.
int SoundKilobits(const OutputFormat& format, int quality, int rate, int channels)
{
    if ( format.soundBitRate != SoundBitRate::BitRate )
        return 0;
    quality = std::min(31, std::max(2, quality));
    channels = std::max(1, channels);
    double perChannel = 96 * std::pow(2.0 / quality, 0.4);
    if ( rate > 0 && rate < 32000 )
        perChannel *= rate / 32000.0;
    const int wanted = static_cast<int>(std::lround(perChannel * channels));
    if ( format.EncodesSoundWith("mp2") || format.EncodesSoundWith("libmp3lame") )
    {
        if ( rate > 0 && rate < 32000 )
            return NotAbove(MPEG2_KBITS, wanted);
        return format.EncodesSoundWith("mp2") ? NotAbove(MPEG1_LAYER2_KBITS, wanted)
                                              : NotAbove(MPEG1_LAYER3_KBITS, wanted);
    }
    return wanted;
}

wxArrayString SoundOptions(const OutputFormat& format, bool hasSound, int clipRate,
                           int clipChannels, int quality)
{
    wxArrayString args;
    if ( !format.HasSound() || !hasSound )
        return args;
    const int rate = SoundRate(format, clipRate);
    if ( rate > 0 )
    {
        args.Add("-ar");
        args.Add(wxString::Format("%d", rate));
    }
    int channels = clipChannels;
    if ( format.soundChannels > 0 && channels > format.soundChannels )
        channels = format.soundChannels;
    if ( channels > 0 )
    {
        args.Add("-ac");
        args.Add(wxString::Format("%d", channels));
    }
    const int kilobits = SoundKilobits(format, quality, rate, channels);
    if ( kilobits > 0 )
    {
        args.Add("-b:a");
        args.Add(wxString::Format("%dk", kilobits));
    }
    return args;
}
