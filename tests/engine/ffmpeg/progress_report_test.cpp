#include <gtest/gtest.h>

#include "engine/ffmpeg/progress_report.h"

#include <string>
#include <vector>

namespace
{

// Each case feeds its pieces in order, as ffmpeg's pipe hands them over.
TEST(ProgressReport, OnlyWholeTimeLinesMoveTheTimeWritten)
{
    struct Case { std::vector<std::string> pieces; double seconds; const char* pending; };
    const Case cases[] = {
        { { "out_time_us=1500000\n" }, 1.5, "" },
        { { "frame=3\nout_time_us=2000000\nspeed=1x\n" }, 2.0, "" },
        // A line in two pieces counts once it ends.
        { { "out_time_us=25", "00000\n" }, 2.5, "" },
        { { "out_time_us=2500000" }, -1, "out_time_us=2500000" },
        // The last of several lines holds.
        { { "out_time_us=1000000\nout_time_us=3000000\n" }, 3.0, "" },
        // What is no time leaves the time as it was.
        { { "out_time_us=N/A\n" }, -1, "" },
        { { "out_time_us=-7\n" }, -1, "" },
        { { "out_time=00:00:01.000000\n" }, -1, "" },
        { { "progress=end\n" }, -1, "" },
        // A line that never ends is dropped.
        { { std::string(5000, 'x') }, -1, "" },
    };
    for ( const Case& c : cases )
    {
        std::string pending;
        double seconds = -1;
        for ( const std::string& piece : c.pieces )
            ReadProgress(pending, piece.data(), piece.size(), &seconds);
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.pieces.front().substr(0, 40);
        EXPECT_EQ(pending, c.pending) << c.pieces.front().substr(0, 40);
    }
}

} // namespace
