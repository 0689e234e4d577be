#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "app/command_line.h"
#include "engine/disk/disk_space.h"
#include "window/ids.h"

#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

const char* const FOLDER_DIALOG = "Select a folder to convert with all its sub-folders";

class FolderSelectionTest : public CardFrameTest
{
protected:
    // A readable clip at a path below the card, its folders made.
    wxString Clip(const char* below)
    {
        const wxString path = OnCard(below);
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
        // Larger than what the fake writes for it, so that it may be deleted.
        std::ofstream(path.fn_str(), std::ios::binary) << TinyClip() << std::string(16384, 'c');
        return path;
    }

    wxString OnCard(const char* below) const { return m_card + "/" + wxString::FromUTF8(below); }

    void SelectFolder(const wxString& folder, SeenFolderDialog* seen = nullptr)
    {
        wxTEST_DIALOG(Command(ID_SelectFolder), ExpectFolder(folder, seen));
    }

    // The space of the volume holding folder, total and free as shown.
    static wxString SpaceOf(const wxString& folder)
    {
        wxDiskspaceSize_t total, free;
        EXPECT_TRUE(wxGetDiskSpace(folder, &total, &free)) << folder;
        return FormatDiskSpace(total, free);
    }

    // The total of that volume as shown: on a volume that others write to,
    // the free space moves on its own.
    static wxString TotalOf(const wxString& folder) { return SpaceOf(folder).BeforeFirst('-'); }

    // The card as a camera leaves it and a photo manager adds to it.
    std::vector<wxString> MakeCard()
    {
        const std::vector<wxString> clips = {
            Clip("DCIM/100CANON/MVI_0001.AVI"), Clip("DCIM/100CANON/MVI_0002.Avi"),
            Clip("DCIM/100CANON/MVI_0010.AVI"), Clip("DCIM/100CANON/mvi_0022.avi"),
            Clip("DCIM/101CANON/MVI_0101.MOV"), Clip("DCIM/101CANON/sub/MVI_0102.mp4"),
        };
        Clip("DCIM/100CANON/MVI_0001.THM");
        Clip("DCIM/100CANON/IMG_0003.JPG");
        // Hidden, a leftover of a killed program, and a link back up.
        Clip("DCIM/.thumbnails/MVI_0001.AVI");
        Clip("DCIM/100CANON/._MVI_0002.AVI");
        Clip("DCIM/100CANON/.reelpress-Ab12Cd.MPG");
        EXPECT_EQ(symlink("..", OnCard("DCIM/101CANON/back").fn_str()), 0);
        return clips;
    }
};

TEST_F(FolderSelectionTest, TheMenuItemAndItsShortcutComeAfterSelectExtension)
{
    wxMenu* menu = Frame().GetMenuBar()->GetMenu(0);
    size_t at = 0;
    wxMenuItem* item = menu->FindChildItem(ID_SelectFolder, &at);
    ASSERT_NE(item, nullptr);
    ASSERT_GT(at, 0u);
    EXPECT_EQ(menu->FindItemByPosition(at - 1)->GetId(), ID_SelectExtension);
    EXPECT_EQ(item->GetItemLabel(), "Select &folder...\tCtrl+Shift+F");
}

TEST_F(FolderSelectionTest, EveryClipOfTheTreeInAnyCaseFolderByFolderInNaturalOrder)
{
    const std::vector<wxString> clips = MakeCard();
    const wxString top = OnCard("DCIM");
    SeenFolderDialog seen;
    SelectFolder(top, &seen);

    EXPECT_EQ(seen.message, FOLDER_DIALOG);
    EXPECT_TRUE(seen.hasParent);
    EXPECT_TRUE(seen.style & wxDD_DIR_MUST_EXIST);
    EXPECT_TRUE(wxDirExists(seen.start)) << seen.start;

    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FOLDER_TREE);
    EXPECT_EQ(Frame().CurrentSelection().Inputs(), clips);
    EXPECT_EQ(LogText(), "6 clips selected in " + top + " and its sub-folders\n");
    EXPECT_EQ(StatusText(2).BeforeFirst('-'), TotalOf(top));
    // Nothing is converted before Convert.
    EXPECT_EQ(FakeCalls().size(), 1u);

    // The next dialog, in this start or a later one, opens there.
    SelectFolder("", &seen);
    EXPECT_EQ(seen.start, top);
}

TEST_F(FolderSelectionTest, ACancelledDialogOrATreeWithoutClipsConvertsNothingOfBefore)
{
    const wxString single = Clip("single.AVI");
    Frame().SelectFiles({ single });
    Frame().Log()->Clear();

    SelectFolder("");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(LogText(), "");

    const wxString empty = OnCard("empty");
    wxFileName::Mkdir(empty + "/sub", 0755, wxPATH_MKDIR_FULL);
    WriteFile(empty + "/sub/notes.txt", 10);
    SelectFolder(empty);
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_NONE);
    EXPECT_EQ(LogText(), "0 clips selected in " + empty + " and its sub-folders\n");
    SelectDelete(true);
    Convert();
    EXPECT_TRUE(LogText().EndsWith("Make a selection first\n"));
    EXPECT_TRUE(wxFileExists(single));
}

TEST_F(FolderSelectionTest, ARunOverTheTreeDeletesEachInputAfterItsOwnConversion)
{
    const std::vector<wxString> clips = MakeCard();
    const wxString top = OnCard("DCIM");
    SelectFolder(top);
    Frame().SetJobs(2);
    SelectDelete(true);
    SetFake("FAKE_FAIL_ON", "MVI_0010");
    Frame().Log()->Clear();
    Convert();

    const wxString log = LogText();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("5 files processed. 1 errors\n")) << log;
    int last = -1;
    for ( const wxString& input : clips )
    {
        SCOPED_TRACE(input);
        wxFileName output(input);
        output.SetExt("MPG");
        const int announced = log.Find("Convert " + input + " -> " + output.GetFullName());
        ASSERT_NE(announced, wxNOT_FOUND) << log;
        // In the tree's order, one after the other as the log reads.
        EXPECT_GT(announced, last);
        last = announced;
        if ( input.Contains("MVI_0010") )
        {
            EXPECT_TRUE(wxFileExists(input));
            continue;
        }
        // Beside its input, which went once it was converted: its line,
        // then the deletion, before the next file's line.
        EXPECT_TRUE(wxFileExists(output.GetFullPath()));
        EXPECT_FALSE(wxFileExists(input));
        const wxString after = log.Mid(announced);
        const wxString own = after.BeforeFirst('\n') + "\n" + after.AfterFirst('\n').BeforeFirst('\n');
        EXPECT_TRUE(own.EndsWith("Done\nFile " + input + " deleted")) << own;
    }
    // What was hidden or not a clip is all still there.
    for ( const char* kept : { "DCIM/100CANON/MVI_0001.THM", "DCIM/.thumbnails/MVI_0001.AVI",
                               "DCIM/100CANON/._MVI_0002.AVI", "DCIM/100CANON/IMG_0003.JPG" } )
        EXPECT_TRUE(wxFileExists(OnCard(kept))) << kept;

    // The selection forgot the deleted inputs: the next run is left with
    // the one that failed.
    SetFake("FAKE_FAIL_ON", "");
    SelectDelete(false);
    Frame().Log()->Clear();
    Convert();
    EXPECT_TRUE(LogText().StartsWith("Convert " + clips[2] + " -> ")) << LogText();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("1 files processed. 0 errors\n")) << LogText();
}

TEST_F(FolderSelectionTest, AnUnreadableFolderIsReportedOnceAndTheRestSelected)
{
    const wxString a = Clip("DCIM/100CANON/MVI_0001.AVI");
    Clip("DCIM/101CANON/MVI_0101.AVI");
    const wxString c = Clip("DCIM/102CANON/MVI_0201.AVI");
    const wxString locked = OnCard("DCIM/101CANON");
    // Root reads any folder whatever its mode: the selection is made as
    // nobody, to whom the way to the card is open and 101CANON is not.
    ASSERT_EQ(chmod(m_tmp.Path().fn_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.fn_str(), 0), 0);
    {
        ModesApply asAUser;
        if ( !asAUser.IsOk() )
            GTEST_SKIP() << "root could not act as nobody";
        Frame().SelectFiles({ OnCard("DCIM") });
    }
    EXPECT_EQ(LogText(), "\n*********** Folder " + locked + " cannot be read: left out\n"
                         "2 clips selected in " + OnCard("DCIM") + " and its sub-folders\n");
    EXPECT_EQ(Frame().CurrentSelection().Inputs(), (std::vector<wxString>{ a, c }));
}

TEST_F(FolderSelectionTest, AnotherVolumeBelowTheFolderIsNotedAndTheFieldKeepsToTheFolders)
{
    if ( geteuid() != 0 )
        GTEST_SKIP() << "mounting volumes needs root";
    // Two volumes of their own, whose space nothing else changes.
    const wxString top = OnCard("DCIM");
    const wxString below = top + "/200MEDIA";
    wxFileName::Mkdir(top, 0755, wxPATH_MKDIR_FULL);
    ASSERT_EQ(mount("tmpfs", top.fn_str(), "tmpfs", 0, "size=8m"), 0);
    struct Unmount
    {
        std::vector<wxString> at;
        ~Unmount()
        {
            for ( auto it = at.rbegin(); it != at.rend(); ++it )
                umount(it->fn_str());
        }
    } unmount{ { top } };
    wxFileName::Mkdir(below, 0755);
    ASSERT_EQ(mount("tmpfs", below.fn_str(), "tmpfs", 0, "size=16m"), 0);
    unmount.at.push_back(below);
    Clip("DCIM/MVI_0001.AVI");
    const wxString far = Clip("DCIM/200MEDIA/MVI_0002.AVI");
    ASSERT_NE(SpaceOf(top), SpaceOf(below));

    SelectFolder(top);
    EXPECT_EQ(LogText(), "2 clips selected in " + top + " and its sub-folders\n"
                         "Some folders below " + top + " lie on other volumes: the disk space "
                         "shown is that of " + top + "\n");
    EXPECT_EQ(StatusText(2), SpaceOf(top));
    // Also once the clip on the other volume is converted.
    Convert();
    EXPECT_TRUE(wxFileExists(below + "/MVI_0002.MPG"));
    EXPECT_EQ(StatusText(2), SpaceOf(top));
}

TEST_F(FolderSelectionTest, AnExtensionInAnyCaseNeverMakesAnInputItsOwnOutput)
{
    // Both names in one folder: converted to AVI, each would be named
    // clip.AVI, which one of them is.
    const wxString lower = Clip("clips/clip.avi");
    const wxString upper = OnCard("clips/clip.AVI");
    std::ofstream(upper.fn_str(), std::ios::binary) << TinyClip() << std::string(5000, 'u');
    const std::string upperBytes = ReadFile(upper);
    wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(lower));
    EXPECT_EQ(Frame().CurrentSelection().Inputs(), (std::vector<wxString>{ upper, lower }));
    SelectFormat("AVI");
    Frame().Log()->Clear();
    SeenMessage seen;
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_YES, &seen, true));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, "File " + upper + " exists. Rename? (no abort conversion)");
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    EXPECT_NE(LogText().Find("Convert " + upper + " -> clip_1.AVI"), wxNOT_FOUND) << LogText();
    EXPECT_NE(LogText().Find("Convert " + lower + " -> clip_2.AVI"), wxNOT_FOUND) << LogText();
    EXPECT_EQ(ReadFile(upper), upperBytes);
    EXPECT_EQ(ReadFile(lower), TinyClip() + std::string(16384, 'c'));
}

class NamedFolderTest : public FolderSelectionTest
{
protected:
    // The program's own start: the names go through its command line.
    void Start(const std::vector<wxString>& names)
    {
        std::vector<std::string> words = { "reelpress", "--" };
        for ( const wxString& name : names )
            words.push_back(std::string(name.fn_str()));
        std::vector<char*> argv;
        for ( std::string& word : words )
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        CommandLine line;
        int status = -1;
        ASSERT_TRUE(ParseCommandLine(int(words.size()), argv.data(), &line, &status));
        Frame().Log()->Clear();
        Frame().SelectFiles(FileNames(line.files));
    }
};

TEST_F(NamedFolderTest, AFolderAloneIsSelectedAsSelectFolderSelectsIt)
{
    const std::vector<wxString> clips = MakeCard();
    const wxString top = OnCard("DCIM");
    SelectFolder(top);
    const wxString fromDialog = LogText();
    const std::vector<wxString> inputs = Frame().CurrentSelection().Inputs();

    for ( const wxString& named : { top, top + "/", OnCard("DCIM/./") } )
    {
        MakeFrame();
        Start({ named });
        EXPECT_EQ(LogText(), fromDialog) << named;
        EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FOLDER_TREE);
        EXPECT_EQ(Frame().CurrentSelection().Inputs(), inputs);
        EXPECT_EQ(StatusText(2).BeforeFirst('-'), TotalOf(top));
    }

    // Dropped on the log, the same.
    MakeFrame();
    wxArrayString dropped;
    dropped.Add(top);
    auto* drop = dynamic_cast<wxFileDropTarget*>(Frame().Log()->GetDropTarget());
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->OnDropFiles(10, 10, dropped));
    EXPECT_EQ(LogText(), fromDialog);
    EXPECT_EQ(Frame().CurrentSelection().Inputs(), inputs);
}

TEST_F(NamedFolderTest, FilesAndFoldersTogetherAreOneListInTheOrderGiven)
{
    const wxString a = Clip("DCIM/100CANON/MVI_0001.AVI");
    const wxString b = Clip("DCIM/100CANON/mvi_0002.avi");
    const wxString c = Clip("DCIM/101CANON/MVI_0101.MOV");
    const wxString loose = Clip("loose.MOV");
    const wxString notes = OnCard("notes.txt");
    WriteFile(notes, 10);
    const wxString empty = OnCard("empty");
    wxFileName::Mkdir(empty, 0755);

    struct Case
    {
        std::vector<wxString> named;
        wxString log;
        std::vector<wxString> list;
    };
    const wxString dcim = OnCard("DCIM"), canon100 = OnCard("DCIM/100CANON"),
                   canon101 = OnCard("DCIM/101CANON");
    const Case cases[] = {
        // A folder's clips stand where it was named.
        { { loose, canon101, canon100 },
          "1 clips selected in " + canon101 + " and its sub-folders\n"
          "2 clips selected in " + canon100 + " and its sub-folders\n4 files selected\n",
          { loose, c, a, b } },
        // Every file once, where it first came; a named file is taken
        // whatever its extension.
        { { b, dcim, canon101, notes },
          "3 clips selected in " + dcim + " and its sub-folders\n"
          "1 clips selected in " + canon101 + " and its sub-folders\n4 files selected\n",
          { b, a, c, notes } },
        // Two folders, and a folder without a clip beside a file: a list.
        { { canon101, canon100 },
          "1 clips selected in " + canon101 + " and its sub-folders\n"
          "2 clips selected in " + canon100 + " and its sub-folders\n3 files selected\n",
          { c, a, b } },
        { { empty, loose },
          "0 clips selected in " + empty + " and its sub-folders\n1 files selected\n",
          { loose } },
    };
    for ( const Case& cs : cases )
    {
        Start(cs.named);
        EXPECT_EQ(LogText(), cs.log);
        EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_FILE_LIST);
        EXPECT_EQ(Frame().CurrentSelection().List(), cs.list);
    }

    // Converted in that order, with the counts of a list.
    Start(cases[0].named);
    Convert();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("4 files processed. 0 errors\n")) << LogText();
    EXPECT_LT(LogText().Find("Convert " + loose), LogText().Find("Convert " + c));
    EXPECT_LT(LogText().Find("Convert " + c), LogText().Find("Convert " + a));
    EXPECT_TRUE(wxFileExists(OnCard("DCIM/101CANON/MVI_0101.MPG")));

    // Folders that hold no clip at all select nothing, and convert
    // nothing that was selected before.
    Start({ empty, empty + "/" });
    EXPECT_EQ(LogText(), "0 clips selected in " + empty + " and its sub-folders\n"
                         "0 clips selected in " + empty + " and its sub-folders\n");
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_NONE);
}

} // namespace
