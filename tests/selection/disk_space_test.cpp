/*
 * Checks how disk space is worded and when it reaches the frame's status bar. The formatting tests
 * call FormatDiskSpace with fixed numbers. The frame tests build a window, call ShowDiskSpace with
 * a path and compare field two with what SpaceOf works out from the same volume.
 */
#include "support/frame_fixture.h"

#include "selection/disk_space.h"

#include <wx/filefn.h>

#include <clocale>
#include <string>

namespace
{

const wxLongLong GB = wxLongLong(1) << 30;

TEST(FormatDiskSpace, GigabytesOfTwoToTheThirtyWithTwoDecimals)
{
    struct Case { wxLongLong total, free; const char* text; };
    // GB << 10 is 1024 units of 2^30 bytes and must read 1024.00; units of 10^9 would give
    // 1099.51.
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
    // Copied into a string, because the next setlocale call may overwrite the text it returned.
    const std::string saved = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the German locale is missing: tools/setup-debian test makes it";
    // Shows that the locale really writes a comma, without which the next check would prove
    // nothing.
    ASSERT_EQ(wxString::Format("%.2f", 1.5), "1,50");
    EXPECT_EQ(FormatDiskSpace(GB + GB / 2, GB / 2), "total 1.50 GB - free 0.50 GB");
    setlocale(LC_ALL, saved.c_str());
}

class ShowDiskSpaceTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    wxString SpaceOf(const wxString& folder)
    {
        wxDiskspaceSize_t total, free;
        EXPECT_TRUE(wxGetDiskSpace(folder, &total, &free));
        return FormatDiskSpace(total, free);
    }
};

TEST_F(ShowDiskSpaceTest, TheVolumeOfThePathsFolderGoesToFieldTwo)
{
    ShowDiskSpace(m_tmp.File("clip.MOV"), &Frame());
    EXPECT_EQ(StatusText(2), SpaceOf(m_tmp.Path()));
    for ( int field : { 0, 1, 3 } )
        EXPECT_EQ(StatusText(field), "");
}

TEST_F(ShowDiskSpaceTest, AFailedQueryOrABareNameLeavesTheFieldAlone)
{
    // Fills the field first, so that a later call that cleared or rewrote it would show.
    ShowDiskSpace("/proc/clip.MOV", &Frame());
    const wxString before = StatusText(2);
    ASSERT_NE(before, "");
    for ( const char* path : { "/no/such/folder/clip.MOV", "clip.MOV", "" } )
    {
        ShowDiskSpace(path, &Frame());
        EXPECT_EQ(StatusText(2), before) << path;
    }
}

TEST_F(ShowDiskSpaceTest, AFileInTheRootDescribesTheRootVolume)
{
    ShowDiskSpace("/clip.MOV", &Frame());
    EXPECT_EQ(StatusText(2), SpaceOf("/"));
}

} // namespace
