/*
 * Maps the name of an output format to what ffmpeg encodes it with: the encoders, the sample
 * rates, the channel limit and the way its quality is set. A caller finds a row with
 * FindOutputFormat, or walks the table itself, and then asks the row. The rows point into the rate
 * lists defined before them, and both are constant, so a pointer to a row stays valid while the
 * program runs.
 */
#include "engine/ffmpeg/output_formats.h"

#include <cstring>

namespace
{

// As `ffmpeg -h encoder=...` lists them. MPEG-1 Layer II takes MPEG-2's
// half rates too; FLV holds only three rates whatever the MP3 encoder takes
// ("FLV does not support sample rate 16000, choose from (44100, 22050,
// 11025)").
const int MP2_RATES[] = { 16000, 22050, 24000, 32000, 44100, 48000, 0 };
// The closing 0 ends SoundRate's walk, and the rising order lets it keep the last rate that fits:
// a clip at 30000 Hz gets 24000.
const int MP3_RATES[] = { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 0 };
const int AAC_RATES[] = { 7350, 8000, 11025, 12000, 16000, 22050, 24000, 32000,
                          44100, 48000, 64000, 88200, 96000, 0 };
const int FLV_RATES[] = { 11025, 22050, 44100, 0 };

using Q = QualitySetting;
using B = SoundBitRate;

} // namespace

const OutputFormat OUTPUT_FORMATS[OUTPUT_FORMAT_COUNT] = {
    // name     video         sound         rates      channels quality         sound rate   only   QuickTime  every track
    { "MPG",   "mpeg1video", "mp2",        MP2_RATES, 2,       Q::Quantiser,  B::BitRate, false, false, true },
    { "MP4",   "libx264",    "aac",        AAC_RATES, 0,       Q::RateFactor, B::BitRate, false, true, true },
    { "MP3",   nullptr,      "libmp3lame", MP3_RATES, 2,       Q::SoundVbr,   B::Vbr,     true,  false, false },
    { "AVI",   "mpeg4",      "libmp3lame", MP3_RATES, 2,       Q::Quantiser,  B::BitRate, false, false, true },
    { "YUV",   "rawvideo",   nullptr,      nullptr,   0,       Q::Ignored,    B::None,    false, false, false },
    { "MOV",   "libx264",    "aac",        AAC_RATES, 0,       Q::RateFactor, B::BitRate, false, true, true },
    { "MJPEG", "mjpeg",      nullptr,      nullptr,   0,       Q::Quantiser,  B::None,    false, false, false },
    { "WAV",   nullptr,      "pcm_s16le",  nullptr,   0,       Q::Ignored,    B::None,    true,  false, false },
    { "GIF",   "gif",        nullptr,      nullptr,   0,       Q::Ignored,    B::None,    false, false, false },
    { "H264",  "libx264",    nullptr,      nullptr,   0,       Q::RateFactor, B::None,    false, false, false },
    { "FLV",   "flv",        "libmp3lame", FLV_RATES, 2,       Q::Quantiser,  B::BitRate, false, false, false },
};

bool OutputFormat::EncodesVideoWith(const char* encoder) const
{
    // strcmp may not be given a null pointer, which is what a format without pictures has here.
    return videoEncoder && std::strcmp(videoEncoder, encoder) == 0;
}

bool OutputFormat::EncodesSoundWith(const char* encoder) const
{
    return soundEncoder && std::strcmp(soundEncoder, encoder) == 0;
}

const OutputFormat* FindOutputFormat(const wxString& name)
{
    // Upper and lower case differ, so "mp4" finds nothing. The result points into the table and is
    // not the caller's to free.
    for ( const OutputFormat& format : OUTPUT_FORMATS )
        if ( name == format.name )
            return &format;
    return nullptr;
}
