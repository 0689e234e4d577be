/*
 * Checks the text that shows a volume's total and free space, the reserve worked out from its
 * size, and the answer for folders that cannot be queried.
 */
#include "engine_support/files.h"

#include "engine/disk/disk_space.h"

#include <clocale>
#include <string>

namespace
{

const wxLongLong GB = wxLongLong(1) << 30;

TEST(FormatDiskSpace, GigabytesOfTwoToTheThirtyWithTwoDecimals)
{
    struct Case { wxLongLong total, free; const char* text; };
    const Case cases[] = {
        { GB << 10, GB << 8, "total 1024.00 GB - free 256.00 GB" },
        { GB + GB / 2, 0, "total 1.50 GB - free 0.00 GB" },
        { GB * 3, GB / 4, "total 3.00 GB - free 0.25 GB" },
        { 0, 0, "total 0.00 GB - free 0.00 GB" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(FormatDiskSpace(c.total, c.free), c.text);
}

TEST(FormatDiskSpace, APointInALocaleThatWritesACommaAndOutsideTheProgram)
{
    // Copied, because a later setlocale call may overwrite the string returned.
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the German locale is missing: tools/setup-debian test makes it";
    // Proves that the comma is in force, without which the next check would show nothing.
    ASSERT_EQ(wxString::Format("%.2f", 1.5), "1,50");
    EXPECT_EQ(FormatDiskSpace(GB + GB / 2, GB / 2), "total 1.50 GB - free 0.50 GB");
    // The locale holds for the whole process, so later tests would otherwise inherit it.
    setlocale(LC_ALL, saved.c_str());
}

TEST(OutputReserve, SixteenMegabytesOrAnEighthOfASmallVolume)
{
    const wxLongLong MB = wxLongLong(1) << 20;
    struct Case { wxLongLong total, reserve; };
    // The two rules meet at 128 MB, an eighth of which is 16 MB; below that the reserve shrinks,
    // down to 0 for an empty total.
    const Case cases[] = {
        { GB << 10, MB * 16 },
        { MB * 128, MB * 16 },
        { MB * 64, MB * 8 },
        { MB * 2, MB / 4 },
        { 0, 0 },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(OutputReserve(c.total), c.reserve) << c.total.ToString();
}

TEST(VolumeFull, AFolderThatCannotBeAskedAboutIsNotFull)
{
    EXPECT_FALSE(VolumeFull("/no/such/folder"));
    EXPECT_FALSE(VolumeFull(""));
}

} // namespace
