#include "engine/ffmpeg/frame_rate.h"

#include <algorithm>
#include <cmath>

namespace
{

struct MpegRate
{
    double value;
    const char* text;
};

// The rates an MPEG-1 stream can say it has, and that every player knows.
const MpegRate MPEG_RATES[] = {
    { 24000.0 / 1001, "24000/1001" }, { 24, "24" }, { 25, "25" },
    { 30000.0 / 1001, "30000/1001" }, { 30, "30" }, { 50, "50" },
    { 60000.0 / 1001, "60000/1001" }, { 60, "60" },
};

// ffmpeg moves any rate to the nearest one its MPEG-1 writer knows. Those
// include unofficial rates of 5, 10, 12 and 15 frames per second, which it
// refuses to write ("MPEG-1/2 does not support 15/1 fps"), and which
// GStreamer's players read as 29.97 fps: clips with fewer frames play too
// fast between their time stamps. Below the midpoint between 15 and 23.976
// the nearest one is unofficial.
const double LOWEST_RATE_FFMPEG_KEEPS = (15 + 24000.0 / 1001) / 2;

} // namespace

wxString MpegFrameRate(double frameRate)
{
    if ( !(frameRate > 0) || frameRate >= LOWEST_RATE_FFMPEG_KEEPS )
        return wxString();

    // Each frame repeated the same number of times keeps the motion as it
    // was recorded; the rate may be known to two decimals only.
    for ( int times = 2; times * frameRate <= 60.5; ++times )
    {
        const double repeated = times * frameRate;
        const double tolerance = std::min(times * 0.0051, 0.02);
        const MpegRate* nearest = nullptr;
        for ( const MpegRate& rate : MPEG_RATES )
        {
            const double off = std::fabs(repeated - rate.value);
            if ( off <= tolerance && (!nearest || off < std::fabs(repeated - nearest->value)) )
                nearest = &rate;
        }
        if ( nearest )
            return nearest->text;
    }
    // No whole multiple: ffmpeg repeats frames unevenly, as it does for
    // rates between 19.5 and 24 on its own.
    return "30";
}
