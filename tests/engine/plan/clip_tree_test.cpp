#include "engine_support/files.h"

#include "engine/plan/clip_extensions.h"
#include "engine/plan/clip_tree.h"
#include "engine/texts/log_texts.h"

#include <wx/filename.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

// The clips of the tree, each as its path below top.
std::vector<wxString> Below(const ClipTree& tree, const wxString& top)
{
    std::vector<wxString> paths;
    for ( const wxString& path : tree.Paths() )
    {
        EXPECT_TRUE(path.StartsWith(top + "/")) << path;
        paths.push_back(path.Mid(top.length() + 1));
    }
    return paths;
}

TEST(ClipExtensions, EveryVideoTypeOfTheDesktopEntryInAnyCaseAndNothingElse)
{
    struct Case { const char* name; bool clip; };
    const Case cases[] = {
        { "MVI_0001.AVI", true }, { "mvi_0022.avi", true }, { "clip.Avi", true },
        { "a.mov", true }, { "a.MP4", true }, { "a.m4v", true }, { "a.MPG", true },
        { "a.mpeg", true }, { "00001.MTS", true }, { "00001.m2ts", true }, { "a.mkv", true },
        { "a.3gp", true }, { "a.3G2", true }, { "a.flv", true }, { "a.webm", true },
        { "a.ogv", true }, { "a.dv", true }, { "a.ts", true }, { "a.VOB", true },
        // Not clips: pictures, a camera's thumbnails, an AVCHD card's index
        // and playlists, sound, text.
        { "IMG_0001.JPG", false }, { "MVI_0001.THM", false }, { "00001.CPI", false },
        { "00001.MPL", false }, { "INDEX.BDM", false }, { "song.ogg", false },
        { "song.mp3", false }, { "notes.txt", false },
        // No extension, only a dot, or an extension that merely starts or
        // ends like one.
        { "avi", false }, { "clip.", false }, { "clip.avii", false }, { "clip.av", false },
        { "clip.avi.txt", false }, { "clip.txt.avi", true },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(HasClipExtension(c.name), c.clip) << c.name;
    // The list itself, lower case, each once.
    for ( const char* ext : ClipExtensions() )
        EXPECT_EQ(wxString(ext), wxString(ext).Lower()) << ext;
}

TEST(ClipExtensions, ExtensionsAreTheSameInAnyCase)
{
    EXPECT_TRUE(SameExtension("AVI", "avi"));
    EXPECT_TRUE(SameExtension("Avi", "aVI"));
    EXPECT_TRUE(SameExtension("", ""));
    EXPECT_FALSE(SameExtension("avi", "av"));
    EXPECT_FALSE(SameExtension("mov", "m?v"));
    EXPECT_FALSE(SameExtension("mov", "m*"));
    // Beyond ASCII a byte is only itself, whatever the locale would fold.
    EXPECT_FALSE(SameExtension("\xc3\x89", "\xc3\xa9"));
    EXPECT_STREQ(ExtensionOf("clip.part1.mov"), "mov");
    EXPECT_STREQ(ExtensionOf("clip."), "");
    EXPECT_EQ(ExtensionOf("clip"), nullptr);
    EXPECT_EQ(ExtensionOf(".hidden"), nullptr);
}

class ClipTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_top = m_tmp.File("card");
        ASSERT_TRUE(wxFileName::Mkdir(m_top, 0755));
    }

    wxString At(const char* name) const
    {
        return m_top + "/" + wxString::FromUTF8(name);
    }

    TempDir m_tmp;
    wxString m_top;
};

TEST_F(ClipTreeTest, ACardsClipsInAnyCaseFolderByFolderInNaturalOrder)
{
    MakeTree(m_top, {
        "MVI_0900.MOV", "notes.txt",
        "DCIM/100CANON/MVI_0010.MOV", "DCIM/100CANON/mvi_0022.avi", "DCIM/100CANON/MVI_0001.AVI",
        "DCIM/100CANON/MVI_0002.Avi", "DCIM/100CANON/MVI_0001.THM", "DCIM/100CANON/IMG_0003.JPG",
        "DCIM/101CANON/MVI_0100.AVI", "DCIM/99CANON/MVI_0099.AVI", "DCIM/empty/",
        // A folder named like a clip is a folder, and listed as one.
        "DCIM/folder.avi/inner.mov",
        // Hidden: never taken, neither the files nor what hidden folders hold.
        "DCIM/100CANON/.hidden.avi", "DCIM/100CANON/._MVI_0001.AVI", "DCIM/.thumbs/x.avi",
        ".Trash-0/files/deleted.avi",
        // What a conversion cut short by a killed program left.
        "DCIM/100CANON/.reelpress-Ab12Cd.MPG",
    });
    const ClipTree tree = ListClipTree(m_top);
    EXPECT_EQ(tree.top, m_top);
    EXPECT_EQ(Below(tree, m_top), (std::vector<wxString>{
        "MVI_0900.MOV",
        "DCIM/99CANON/MVI_0099.AVI",
        "DCIM/100CANON/MVI_0001.AVI", "DCIM/100CANON/MVI_0002.Avi",
        "DCIM/100CANON/MVI_0010.MOV", "DCIM/100CANON/mvi_0022.avi",
        "DCIM/101CANON/MVI_0100.AVI",
        "DCIM/folder.avi/inner.mov",
    }));
    EXPECT_EQ(tree.clipCount, 8u);
    // Only the folders that hold clips are kept.
    ASSERT_EQ(tree.folders.size(), 5u);
    EXPECT_EQ(tree.folders[2].path, At("DCIM/100CANON"));
    EXPECT_TRUE(tree.unreadable.empty());
    EXPECT_FALSE(tree.otherVolumes);

    // The top as the user may have typed it gives the same paths.
    EXPECT_EQ(ListClipTree(m_top + "/").Paths(), tree.Paths());
}

TEST_F(ClipTreeTest, LinksToFoldersAreNotFollowedSoNoLinkMakesALoop)
{
    MakeTree(m_top, { "DCIM/100CANON/MVI_0001.AVI" });
    const wxString outside = m_tmp.File("outside");
    MakeTree(outside, { "far.avi", "sub/farther.avi" });
    struct Link { wxString target; const char* at; };
    const Link links[] = {
        { "..", "DCIM/100CANON/up" },            // a loop back to DCIM
        { m_top, "DCIM/top" },                   // and to the top itself
        { outside, "DCIM/outside" },             // a folder elsewhere
        { wxFileName(outside, "far.avi").GetFullPath(), "DCIM/100CANON/linked.avi" },
        { "gone.avi", "DCIM/100CANON/dangling.avi" },
        { outside, "DCIM/100CANON/folderlink.avi" },
    };
    for ( const Link& link : links )
        ASSERT_EQ(symlink(link.target.fn_str(), At(link.at).fn_str()), 0) << link.at;
    const wxString pipe = At("DCIM/100CANON/pipe.avi");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0644), 0);

    const ClipTree tree = ListClipTree(m_top);
    // A link to a plain file is taken as the file dialog takes it, under its
    // own name; nothing else that is not a plain file is.
    EXPECT_EQ(Below(tree, m_top), (std::vector<wxString>{
        "DCIM/100CANON/linked.avi", "DCIM/100CANON/MVI_0001.AVI" }));
    EXPECT_TRUE(tree.unreadable.empty());
}

TEST_F(ClipTreeTest, AFolderThatCannotBeReadIsReportedOnceAndSkipped)
{
    MakeTree(m_top, { "DCIM/100CANON/MVI_0001.AVI", "DCIM/101CANON/MVI_0101.AVI",
                      "DCIM/101CANON/deeper/MVI_0102.AVI", "DCIM/102CANON/MVI_0201.AVI" });
    // Root reads any folder whatever its mode: the listing then runs as
    // nobody, to whom the way to the card is open and 101CANON is not.
    ASSERT_EQ(chmod(m_tmp.Path().fn_str(), 0755), 0);
    const wxString locked = At("DCIM/101CANON");
    ASSERT_EQ(chmod(locked.fn_str(), 0), 0);

    ClipTree tree;
    {
        ModesApply asAUser;
        if ( !asAUser.IsOk() )
            GTEST_SKIP() << "root could not act as nobody";
        tree = ListClipTree(m_top);
    }
    EXPECT_EQ(tree.unreadable, std::vector<wxString>{ locked });
    EXPECT_EQ(Below(tree, m_top), (std::vector<wxString>{
        "DCIM/100CANON/MVI_0001.AVI", "DCIM/102CANON/MVI_0201.AVI" }));
    EXPECT_EQ(FolderUnreadableText(locked),
              "\n*********** Folder " + locked + " cannot be read: left out\n");

    // The top itself: nothing at all.
    ASSERT_EQ(chmod(m_top.fn_str(), 0), 0);
    {
        ModesApply asAUser;
        if ( !asAUser.IsOk() )
            GTEST_SKIP() << "root could not act as nobody";
        tree = ListClipTree(m_top);
    }
    EXPECT_EQ(tree.unreadable, std::vector<wxString>{ m_top });
    EXPECT_EQ(tree.clipCount, 0u);
    EXPECT_TRUE(tree.folders.empty());
    // And a top that is not there is reported as one that cannot be read.
    EXPECT_EQ(ListClipTree(m_tmp.File("gone")).unreadable,
              std::vector<wxString>{ m_tmp.File("gone") });
}

TEST_F(ClipTreeTest, ASubFolderOnAnotherVolumeIsNoted)
{
    MakeTree(m_top, { "DCIM/100CANON/MVI_0001.AVI", "DCIM/card2/" });
    if ( geteuid() != 0 )
        GTEST_SKIP() << "mounting a volume needs root";
    const wxString mounted = At("DCIM/card2");
    ASSERT_EQ(mount("tmpfs", mounted.fn_str(), "tmpfs", 0, "size=1m"), 0)
        << "cannot mount a volume at " << mounted;
    struct Unmount { wxString at; ~Unmount() { umount(at.fn_str()); } } unmount{ mounted };
    WriteFile(At("DCIM/card2/MVI_0500.AVI"), 10);

    const ClipTree tree = ListClipTree(m_top);
    EXPECT_TRUE(tree.otherVolumes);
    EXPECT_EQ(Below(tree, m_top), (std::vector<wxString>{
        "DCIM/100CANON/MVI_0001.AVI", "DCIM/card2/MVI_0500.AVI" }));
    EXPECT_FALSE(ListClipTree(At("DCIM/100CANON")).otherVolumes);
    EXPECT_EQ(OtherVolumesText("/media/card"),
              "Some folders below /media/card lie on other volumes: the disk space shown "
              "is that of /media/card\n");
}

TEST(ClipTreeTexts, TheSelectionLine)
{
    EXPECT_EQ(FolderTreeSelectedText(12, "/media/card/DCIM"),
              "12 clips selected in /media/card/DCIM and its sub-folders\n");
    EXPECT_EQ(FolderTreeSelectedText(0, "/a\nb"), "0 clips selected in /a\\nb and its sub-folders\n");
}

} // namespace
