/*
 * Checks which folder the selection dialogs open in. Expected is the folder of the last selection
 * while it exists, then the user's videos folder, then the home folder. Each test makes its
 * folders under the temporary directory, answers dialogs to move the remembered folder and cancels
 * others to read it back. A restart in between shows that the answer comes from the settings on
 * disk and not from memory.
 */
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "engine/settings/config_store.h"
#include "window/ids.h"
#include "engine/plan/start_folder.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>


namespace
{

class StartFolderTest : public OwnSettingsFrameTest
{
protected:
    // With wxPATH_MKDIR_FULL missing parents are made too, and a folder that already exists is no
    // error.
    wxString Folder(const wxString& name)
    {
        const wxString folder = m_tmp.File(name);
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        return folder;
    }

    wxString FileIn(const wxString& folder, const wxString& name)
    {
        const wxString path = wxFileName(folder, name).GetFullPath();
        WriteFile(path, 10);
        return path;
    }

    // Returns where the dialog opened, which was settled before path was given as the answer. The
    // effect of a choice therefore shows in the next call. An empty path cancels.
    wxString Choose(int command, const wxString& path)
    {
        SeenFileDialog seen;
        wxTEST_DIALOG(Command(command), ExpectFile(path, &seen));
        return seen.directory;
    }

    // The folder each of the two dialogs opens in, both cancelled.
    void ExpectBothOpenIn(const wxString& folder, const char* when)
    {
        // Cancelling leaves the remembered folder alone, so the first dialog does not influence
        // the second.
        EXPECT_EQ(Choose(ID_SelectFile, ""), folder) << "Select file, " << when;
        EXPECT_EQ(Choose(ID_SelectExtension, ""), folder) << "Select extension, " << when;
    }
};

TEST_F(StartFolderTest, AtFirstStartTheVideosFolderWhenItExistsElseHome)
{
    const wxString home = m_settings->HomeDir();
    const wxString videos = wxFileName(home, "Videos").GetFullPath();
    // The entry is the text set for the videos folder, made tells whether that folder exists on
    // disk, and expected is where both dialogs should open.
    struct Case { const char* entry; bool made; wxString expected; };
    const Case cases[] = {
        { "", false, home },
        { "$HOME/Videos", true, videos },
        // Named, but not there.
        { "$HOME/Videos", false, home },
    };
    // The cases share one home folder, so the third has to remove the Videos folder that the
    // second made.
    for ( const Case& c : cases )
    {
        m_settings->SetVideosEntry(c.entry);
        if ( c.made )
            wxFileName::Mkdir(videos);
        else if ( wxDirExists(videos) )
            wxFileName::Rmdir(videos);
        Restart();
        // Both dialogs are cancelled, so no folder is remembered and the next case still counts as
        // a first start.
        ExpectBothOpenIn(c.expected, c.entry);
    }
}

TEST_F(StartFolderTest, BothDialogsOpenWhereTheLastSelectionWasAlsoAfterARestart)
{
    const wxString first = Folder("first");
    const wxString second = Folder("second");

    Choose(ID_SelectFile, FileIn(first, "MVI_0001.AVI"));
    ExpectBothOpenIn(first, "after a file selection");

    Choose(ID_SelectExtension, FileIn(second, "MVI_0002.MOV"));
    ExpectBothOpenIn(second, "after an extension selection");

    // Cancelled dialogs (just above) moved nothing either.
    Restart();
    // Nothing was chosen since the restart, so this folder can come from the store alone.
    ExpectBothOpenIn(second, "after a restart");

    // An extension selection that found no file still tells where the
    // user was.
    Choose(ID_SelectExtension, FileIn(first, ".hidden.none"));
    Restart();
    ExpectBothOpenIn(first, "after an empty extension selection and a restart");
}

TEST_F(StartFolderTest, TheFolderDialogOpensThereTooAndAChosenFolderIsTheNextStart)
{
    // Like Choose(), this gives the folder the dialog opened in, not the one it was answered with.
    auto folderDialogStart = [this](const wxString& answer) {
        SeenFolderDialog seen;
        wxTEST_DIALOG(Command(ID_SelectFolder), ExpectFolder(answer, &seen));
        return seen.start;
    };
    const wxString first = Folder("first");
    // One level below "card", so that opening in the parent could not pass for opening in the
    // chosen folder.
    const wxString card = Folder("card") + "/DCIM";
    ASSERT_TRUE(wxFileName::Mkdir(card));
    Choose(ID_SelectFile, FileIn(first, "MVI_0001.AVI"));
    EXPECT_EQ(folderDialogStart(""), first);

    // The chosen folder itself, with its sub-folders in view; also a
    // folder without a clip in it.
    EXPECT_EQ(folderDialogStart(card), first);
    ExpectBothOpenIn(card, "after a folder selection");
    EXPECT_EQ(folderDialogStart(""), card);
    Restart();
    EXPECT_EQ(folderDialogStart(""), card);
    ExpectBothOpenIn(card, "after a folder selection and a restart");
}

TEST_F(StartFolderTest, AFolderThatIsGoneFallsBackAsAtFirstStart)
{
    const wxString videos = wxFileName(m_settings->HomeDir(), "Videos").GetFullPath();
    m_settings->SetVideosEntry("$HOME/Videos");
    wxFileName::Mkdir(videos);
    const wxString folder = Folder("card");
    Choose(ID_SelectFile, FileIn(folder, "MVI_0001.AVI"));

    // The remembered path stays in the settings; it is its folder that vanishes, so existence has
    // to be checked whenever a dialog opens.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ExpectBothOpenIn(videos, "with the folder gone");
    Restart();
    ExpectBothOpenIn(videos, "with the folder gone, after a restart");

    // A plain Rmdir() suffices, as nothing was put into the folder. With two of the three choices
    // gone, home is left.
    wxFileName::Rmdir(videos);
    ExpectBothOpenIn(m_settings->HomeDir(), "with the videos folder gone too");
}

TEST_F(StartFolderTest, TheFolderComesBackAsItIsNamed)
{
    // These hold what a configuration file or the expansion of variables could take for its own:
    // outer spaces, $ and %, quotes, a backslash, comment signs, an equals sign and a group
    // header.
    const std::vector<wxString> names = {
        "with space", " leading and trailing ", "dollar$HOME", "percent%HOME%",
        "double\"quote", "single'quote", "back\\slash", "hash#semi;colon",
        "equals=sign", "[Selection]", wxString::FromUTF8("Zürich été"),
    };
    for ( const wxString& name : names )
    {
        const wxString folder = Folder(name);
        Choose(ID_SelectFile, FileIn(folder, "MVI_0001.AVI"));
        // Without the restart the name would not have to survive being written and read back.
        Restart();
        EXPECT_EQ(Choose(ID_SelectFile, ""), folder) << name;
    }

    // A name that is not UTF-8, made from raw bytes. The toolkit's test
    // hook cannot hand such a path to GTK's dialog, so it is remembered
    // here as the dialog's answer would be.
    const std::string raw = std::string(m_tmp.Path().fn_str()) + "/latin1-\xe9t\xe9";
    const wxString folder(raw.c_str(), *wxConvFileName);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    RememberSelectionFolder(folder);
    Restart();
    // Compared as bytes, since these are what the file system knows the folder by.
    EXPECT_EQ(std::string(DialogStartFolder().fn_str()), raw);
}

TEST_F(StartFolderTest, TheStoreIsAFileInTheUsersConfigurationFolder)
{
    const wxString folder = Folder("clips");
    Choose(ID_SelectFile, FileIn(folder, "MVI_0001.AVI"));
    const wxString store =
        wxFileName(m_settings->ConfigDir() + "/reelpress", "reelpress.conf").GetFullPath();
    EXPECT_EQ(ConfigStorePath(), store);
    // Written at once, not only when the program ends.
    EXPECT_NE(wxString::FromUTF8(ReadFile(store)).Find(folder), wxNOT_FOUND);
    // Nothing lands in the home folder.
    wxArrayString inHome;
    // wxDIR_DIRS makes the search go down into sub-folders, and wxDIR_HIDDEN adds dot files; the
    // list itself receives files, not folders. The store was just written, so it has to lie
    // outside the home folder for this to hold.
    wxDir::GetAllFiles(m_settings->HomeDir(), &inHome, wxEmptyString,
                       wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(inHome.empty());
}

} // namespace
