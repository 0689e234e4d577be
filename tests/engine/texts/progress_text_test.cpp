/*
 * Checks that the progress, given in thousandths, stands before the title as a whole percent,
 * rounded down (429 gives 42%) and held between 0 and 100, so that -5 gives 0% and 1200 gives
 * 100%.
 */
#include "engine_support/files.h"

#include "engine/texts/progress_text.h"

namespace
{

TEST(ProgressTitle, TheWholePercentDoneInFrontOfTheTitle)
{
    struct Case { int permille; const char* title; };
    const Case cases[] = {
        { 0, "0% \xc2\xb7 Reelpress 1.2" },
        { 429, "42% \xc2\xb7 Reelpress 1.2" },
        { 999, "99% \xc2\xb7 Reelpress 1.2" },
        { 1000, "100% \xc2\xb7 Reelpress 1.2" },
        { -5, "0% \xc2\xb7 Reelpress 1.2" },
        { 1200, "100% \xc2\xb7 Reelpress 1.2" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(ProgressTitle(c.permille, "Reelpress 1.2"), wxString::FromUTF8(c.title))
            << c.permille;
}

} // namespace
