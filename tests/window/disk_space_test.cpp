/*
 * Checks which status bar field ShowDiskSpace() writes and when it leaves the text alone. SetUp()
 * makes the frame, then each test calls the function directly with a path and reads field 2 back.
 * Expected and shown text both lose their free space before they are compared, so only the volume
 * has to agree.
 */
#include "window_support/frame_fixture.h"

#include "engine/disk/disk_space.h"
#include "window/disk_space_field.h"

#include <wx/filefn.h>

#include <clocale>
#include <string>

namespace
{

const wxLongLong GB = wxLongLong(1) << 30;

class ShowDiskSpaceTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    // The field as it shows the volume of folder; the free space, which
    // other programs move meanwhile, is left out of both.
    wxString Shown() { return WithoutFreeSpace(StatusText(2)); }
    static wxString SpaceOf(const wxString& folder)
    {
        const wxString volume = VolumeShown(folder);
        // Two empty strings would compare equal, so an unknown volume has to fail here.
        EXPECT_NE(volume, "") << folder;
        return volume;
    }
};

TEST_F(ShowDiskSpaceTest, TheVolumeOfThePathsFolderGoesToFieldTwo)
{
    ShowDiskSpace(m_tmp.File("clip.MOV"), &Frame());
    EXPECT_EQ(Shown(), SpaceOf(m_tmp.Path())) << StatusText(2);
    for ( int field : { 0, 1, 3 } )
        EXPECT_EQ(StatusText(field), "");
}

TEST_F(ShowDiskSpaceTest, AFailedQueryOrABareNameLeavesTheFieldAlone)
{
    // A first successful query fills the field; were it empty, an unchanged field would prove
    // little.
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
    EXPECT_EQ(Shown(), SpaceOf("/")) << StatusText(2);
}

} // namespace
