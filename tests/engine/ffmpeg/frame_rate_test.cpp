#include "engine_support/files.h"

#include "engine/ffmpeg/frame_rate.h"

namespace
{

TEST(MpegFrameRate, RatesMpegOneHasAreKeptOthersRepeatEachFrame)
{
    struct Case { double rate; const char* mpeg; };
    const Case cases[] = {
        // ffmpeg's own choice, as the clips have always been converted.
        { 0, "" }, { -1, "" },
        { 23.98, "" }, { 24, "" }, { 25, "" }, { 29.97, "" }, { 30, "" },
        { 50, "" }, { 59.94, "" }, { 60, "" }, { 120, "" }, { 1000, "" },
        // Between 19.5 and 24 ffmpeg moves the rate to 23.976 on its own.
        { 20, "" }, { 23, "" },
        // Below, each frame is shown 2, 3 ... times.
        { 15, "30" }, { 12, "24" }, { 10, "30" }, { 14.99, "30000/1001" },
        { 12.5, "25" }, { 7.5, "30" }, { 6, "24" }, { 5, "25" }, { 11.99, "24000/1001" },
        { 1, "24" }, { 8, "24" },
        // No whole multiple: unevenly.
        { 19, "30" }, { 16, "30" }, { 7, "30" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(MpegFrameRate(c.rate), c.mpeg) << c.rate;
}

} // namespace
