#include "engine/ffmpeg/sound_options.h"

#include "engine/ffmpeg/output_formats.h"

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

// A channel gets 96 (2/q)^0.4 kbit/s: 96 at quality 2, 73 at 4, 55 at 8,
// 42 at 16 and 32 at 31, the top of what a phone's AAC or MP3 carries and
// then half of it and less; MP2 and MP3 round down to a rate their frames
// know. A clip recorded below 32 kHz holds less above its voices, and gets
// that much less (a third at 11025 Hz), so that a still camera's small
// sound stays small. Measured with bench/quality_table, the bytes of 3 s of
// sound alone: a still camera's 11025 Hz mono / a phone's 48 kHz stereo
// (MP3 files take the MP3 encoder's VBR quality instead, for comparison):
//
//    q   MPG (MP2)     MP4 (AAC)     AVI, FLV (MP3)  MP3 (VBR)
//    2   18144/72000   11731/72530   12538/72576     13432/22752
//    4   12096/48000    9803/55028    9404/48384     12641/19296
//    8    9072/36000    7452/41545    6269/36288     10715/14592
//   16    6048/30000    5590/31719    3135/30240      8375/13872
//   31    6048/24000    4437/24222    3135/24192      5670/12888
//
// Before, every output's sound was 16 kHz (22050 Hz in FLV) at the
// encoder's own bit rate, whatever the quality: a 12 kHz tone read -27 dB
// in the clip and -73 dB in its MP4; now it stays above -40 dB in the MP4,
// MOV, AVI and MP3 at quality 2 and 4.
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
