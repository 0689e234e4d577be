/*
 * Pins the exact English wording of the time left, first alone and then behind the count of files
 * done, with tables pairing each call with its sentence.
 */
#include "engine_support/files.h"

#include "engine/texts/progress_text.h"
#include "engine/texts/time_left_text.h"

namespace
{

TEST(TimeLeftText, AnEstimateSaidAsTheDesktopSaysOne)
{
    struct Case { double seconds; const char* text; };
    // The rows sit on both sides of the rounding steps: seconds go to the nearest ten, so 54 gives
    // 50, while 55 would give 60 and is said as 1 minute. Minutes and hours turn at the half: 90 s
    // reads as 2 minutes.
    const Case cases[] = {
        { -3, "Less than a minute left" },
        { 0, "Less than a minute left" },
        { 14, "Less than a minute left" },
        { 15, "About 20 seconds left" },
        { 41, "About 40 seconds left" },
        { 54, "About 50 seconds left" },
        { 55, "About 1 minute left" },
        { 89, "About 1 minute left" },
        { 90, "About 2 minutes left" },
        { 135, "About 2 minutes left" },
        { 89 * 60, "About 89 minutes left" },
        { 90 * 60, "About 2 hours left" },
        { 3.4 * 3600, "About 3 hours left" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(TimeLeftText(c.seconds), c.text) << c.seconds;
}

TEST(RunProgressText, TheFilesDoneAndTheEstimateApart)
{
    struct Case { wxString got; const char* want; };
    const Case cases[] = {
        { RunProgressText(3, 20, 120), "3 of 20 files \xc2\xb7 About 2 minutes left" },
        { RunProgressText(1, 1, 0), "1 of 1 files" },
        // Not known yet.
        { RunProgressText(0, 4, -1), "0 of 4 files \xc2\xb7 Estimating time left" },
        // The clips under way go between the count and the estimate.
        { RunStatusText(3, 20, 120, { "/c/MVI_0004.AVI" }),
          "3 of 20 files \xc2\xb7 converting MVI_0004.AVI \xc2\xb7 About 2 minutes left" },
        { RunStatusText(3, 20, -1, { "/c/a.AVI", "/c/b.AVI" }),
          "3 of 20 files \xc2\xb7 converting a.AVI and 1 more \xc2\xb7 Estimating time left" },
        { RunStatusText(3, 20, 120, {}), "3 of 20 files \xc2\xb7 About 2 minutes left" },
    };
    // The separator is spelled as its two UTF-8 bytes, so want has to be decoded before it is
    // compared.
    for ( const Case& c : cases )
        EXPECT_EQ(c.got, wxString::FromUTF8(c.want));
}

} // namespace
