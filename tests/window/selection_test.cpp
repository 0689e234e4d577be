/*
 * Drives the Select file and Select extension commands through answered file dialogs and checks
 * what the frame's current selection, log and status bar hold afterwards. Tests put files on disk
 * first, because the folder is listed when the extension is chosen, then pick a path through the
 * fixture's helpers and read the result back from the frame. Some go on to Convert, to see that
 * the selection is what a run acts on. One frame serves a whole test, so loops clear the log or
 * compare just its end.
 */
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"
#include "engine/disk/disk_space.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{


class SelectionTest : public FrameTest
{
protected:
    // The fake tool has to be in place before MakeFrame(): a frame that finds no ffmpeg writes its
    // help text into the log, and the tests that compare the whole log would fail.
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    // Runs the command with a hook that answers the modal dialog, so no window waits for a user.
    // An empty path stands for Cancel. When seen is given, it receives the arguments the dialog
    // was opened with.
    void SelectFile(const wxString& path, SeenFileDialog* seen = nullptr)
    {
        wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(path, seen));
    }

    void SelectExtension(const wxString& path, SeenFileDialog* seen = nullptr)
    {
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(path, seen));
    }

    // Keeps the order in which the selection holds the names, and any name held twice, so a test
    // that compares this vector checks the count as well.
    std::vector<wxString> StoredNames()
    {
        std::vector<wxString> names;
        for ( int n = 0; n < int(Frame().CurrentSelection().FolderFiles().size()); ++n )
            names.push_back(Frame().CurrentSelection().FolderFiles()[n]);
        return names;
    }

    // For tests where the order does not matter, since a folder listing promises none. A set also
    // swallows duplicates, so a test that must rule them out checks the size of FolderFiles() too.
    std::set<wxString> StoredSet()
    {
        const std::vector<wxString> names = StoredNames();
        return std::set<wxString>(names.begin(), names.end());
    }
};

TEST_F(SelectionTest, BothDialogsGetTheirMessageAndTheSameOpenArguments)
{
    // Both dialogs are cancelled with an empty answer; what counts here is what they were opened
    // with.
    SeenFileDialog file, extension;
    SelectFile("", &file);
    SelectExtension("", &extension);
    EXPECT_EQ(file.message, "Select file");
    EXPECT_EQ(extension.message,
              "Select one of the files with the extension you want to convert");
    for ( const SeenFileDialog* seen : { &file, &extension } )
    {
        // Which folder is the business of the start folder's own tests.
        EXPECT_TRUE(wxDirExists(seen->directory)) << seen->directory;
        EXPECT_EQ(seen->filename, "");
        // The filters' names as they are; their letters match either case.
        EXPECT_EQ(seen->wildcard, "MOV files (*.mov)|*.[mM][oO][vV]|"
                                  "AVI files (*avi)|*.[aA][vV][iI]|"
                                  "MPEG files (*mpg)|*.[mM][pP][gG]|All files (*.*)|*.*");
        // Starts on "All files (*.*)", the first filter holding "*.*".
        EXPECT_EQ(seen->filterIndex, 3);
        // The mask fails on any one of the four flags. With wxFD_CHANGE_DIR, for one, choosing a
        // file would move the working directory of the whole process.
        EXPECT_FALSE(seen->style & (wxFD_SAVE | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST |
                                    wxFD_CHANGE_DIR));
    }
}

TEST_F(SelectionTest, ChoosingBMovSelectsBothMovFilesOfItsFolder)
{
    Put("a.MOV");
    const wxString chosen = Put("b.MOV");
    Put("c.avi");
    SelectExtension(chosen);

    // The size is checked beside the set, which would hide a name listed twice.
    EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 2);
    EXPECT_EQ(StoredSet(), (std::set<wxString>{ "a.MOV", "b.MOV" }));
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_EXTENSION_IN_FOLDER);
    EXPECT_EQ(Frame().CurrentSelection().Folder(), m_folder);
    // The log spells the extension as the chosen file does and ends the folder without a slash.
    EXPECT_EQ(LogText(), "2 files with extension \"MOV\" selected in " + m_folder + "\n");
    EXPECT_NE(StatusText(2), "");
    // The chosen file serves to tell folder and extension; its own path is not kept as a single
    // file selection.
    EXPECT_EQ(Frame().CurrentSelection().File(), "");
}

TEST_F(SelectionTest, TheExtensionIsWhatFollowsTheLastDot)
{
    // The fields are the files put into the folder, the one chosen in the dialog, the extension
    // the log should name and the names that should be selected.
    struct Case { std::vector<const char*> files; const char* chosen; const char* ext;
                  std::set<wxString> selected; };
    // In the first case "clip.part1.mov" yields "mov", so "x.part1" stays out although "part1"
    // follows a dot in the chosen name, while "y.MOV" comes in because case is ignored.
    const Case cases[] = {
        { { "clip.part1.mov", "other.mov", "x.part1", "y.MOV" }, "clip.part1.mov", "mov",
          { "clip.part1.mov", "other.mov", "y.MOV" } },
        // In any letter case: a camera's clips and a phone's copies alike.
        { { "MVI_0001.AVI", "mvi_0022.avi", "MVI_0003.Avi", "MVI_0004.AVI.txt", "MVI_0005.MOV" },
          "MVI_0001.AVI", "AVI", { "MVI_0001.AVI", "mvi_0022.avi", "MVI_0003.Avi" } },
        // No dot: the pattern "*." matches only names that end in a dot.
        { { "README", "notes", "odd." }, "README", "", { "odd." } },
        // A name holding wildcard characters selects only its own extension.
        { { "clip.m?v", "clip.mov", "clip.MOV", "clip.m*" }, "clip.m?v", "m?v", { "clip.m?v" } },
    };
    for ( const Case& c : cases )
    {
        // Each case starts with an empty folder, or files left by the case before could match its
        // extension and spoil the count.
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
        for ( const char* name : c.files )
            Put(name);
        Frame().Log()->Clear();
        SelectExtension(wxFileName(m_folder, c.chosen).GetFullPath());
        EXPECT_EQ(StoredSet(), c.selected) << c.chosen;
        // The count comes from the expected set, so the AVI case wants "3 files" and the case
        // without a dot "1 files": the wording has no singular form.
        EXPECT_EQ(LogText(), wxString::Format("%d files with extension \"%s\" selected in %s\n",
                                              int(c.selected.size()), c.ext, m_folder));
    }
}

TEST_F(SelectionTest, HiddenFilesAndSubfoldersAreNeverListed)
{
    const wxString chosen = Put("a.MOV");
    Put(".hidden.MOV");
    // A folder whose name matches the extension, to show that the match alone does not make an
    // entry a file to convert.
    wxFileName::Mkdir(wxFileName(m_folder, "folder.MOV").GetFullPath());
    SelectExtension(chosen);
    EXPECT_EQ(StoredNames(), std::vector<wxString>{ "a.MOV" });
}

TEST_F(SelectionTest, AnExtensionSelectionThatFindsNoFileLeavesNothingSelected)
{
    // The two earlier selections lie in different places: the single file beside the hidden one,
    // the other clip in a folder of its own. Both must still exist at the end.
    const wxString single = Put("single.avi");
    const wxString other = m_tmp.File("other");
    wxFileName::Mkdir(other);
    const wxString inOther = wxFileName(other, "clip.MOV").GetFullPath();
    WriteFile(inOther, 10);
    // A hidden file is not listed, not even itself.
    const wxString hidden = Put(".only.HID");

    for ( bool earlierIsFile : { true, false } )
    {
        const char* earlier = earlierIsFile ? "after a file selection"
                                            : "after an extension selection";
        if ( earlierIsFile )
            SelectFile(single);
        else
            SelectExtension(inOther);
        // Without a selection to begin with, finding SEL_NONE afterwards would prove nothing.
        ASSERT_NE(Frame().CurrentSelection().Mode(), SEL_NONE);

        SelectExtension(hidden);
        ASSERT_EQ(Frame().CurrentSelection().Mode(), SEL_NONE) << earlier;
        EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 0);
        EXPECT_TRUE(LogText().EndsWith(
            "0 files with extension \"HID\" selected in " + m_folder + "\n")) << earlier;

        // Nothing of the earlier selection is converted, let alone deleted.
        SelectDelete(true);
        // Counted before Convert() and compared afterwards, not with zero, because the check at
        // start-up has already run the fake tool.
        const size_t runs = FakeCalls().size();
        const wxString log = LogText();
        Convert();
        // The whole log is compared, so the refusal must be the single line that Convert() adds.
        EXPECT_EQ(LogText(), log + "Make a selection first\n") << earlier;
        EXPECT_EQ(FakeCalls().size(), runs);
        EXPECT_TRUE(wxFileExists(single));
        EXPECT_TRUE(wxFileExists(inOther));
        // Both rounds share the frame, so the delete setting goes back before the next one.
        SelectDelete(false);
    }
}

TEST_F(SelectionTest, ASecondSelectionReplacesTheFirstWhole)
{
    Put("a.MOV");
    Put("b.MOV");
    // Put() runs before the dialog is answered, so c.MOV is on disk when the folder is listed and
    // the count is three.
    SelectExtension(Put("c.MOV"));
    ASSERT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 3);

    const wxString other = m_tmp.File("other");
    wxFileName::Mkdir(other);
    const wxString only = wxFileName(other, "z.MOV").GetFullPath();
    WriteFile(only, 1);
    // The new file has the same extension as the old ones, so a name left over from the first
    // folder could not be told by its ending; the exact list shows it.
    SelectExtension(only);
    EXPECT_EQ(StoredNames(), std::vector<wxString>{ "z.MOV" });
    EXPECT_EQ(Frame().CurrentSelection().Folder(), other);
}

TEST_F(SelectionTest, ACancelledDialogChangesNothing)
{
    int run = 0;
    // Four rounds: either kind of earlier selection, followed by either dialog cancelled.
    for ( bool earlierIsFile : { true, false } )
    {
        for ( int cancelled : { ID_SelectFile, ID_SelectExtension } )
        {
            // A folder of its own each time, so that no output of an
            // earlier round is there to ask about.
            const wxString dir = m_tmp.File(wxString::Format("round-%d", ++run));
            wxFileName::Mkdir(dir);
            const wxString file = wxFileName(dir, "one.AVI").GetFullPath();
            const wxString inFolder = wxFileName(dir, "two.MOV").GetFullPath();
            WriteFile(file, 10);
            // The two files differ in extension, so an extension selection in this folder holds
            // two.MOV alone.
            WriteFile(inFolder, 10);
            Frame().Log()->Clear();
            if ( earlierIsFile )
                SelectFile(file);
            else
                SelectExtension(inFolder);
            const int mode = Frame().CurrentSelection().Mode();
            const wxString selected = Frame().CurrentSelection().File();
            // A copy, taken before the dialog opens; a reference into the selection would change
            // along with it and the comparison below could not fail.
            const std::vector<wxString> names = Frame().CurrentSelection().FolderFiles();
            const int count = int(Frame().CurrentSelection().FolderFiles().size());
            const wxString folder = Frame().CurrentSelection().Folder();
            const wxString log = LogText();
            // A text the program would not write itself: had the cancelled dialog set the volume
            // text again, an unchanged text would hide it, but the marker would be gone.
            Frame().SetStatusText("marker", 2);

            wxTEST_DIALOG(Command(cancelled), ExpectFile(""));
            EXPECT_EQ(Frame().CurrentSelection().Mode(), mode);
            EXPECT_EQ(Frame().CurrentSelection().File(), selected);
            EXPECT_EQ(Frame().CurrentSelection().FolderFiles(), names);
            EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), count);
            EXPECT_EQ(Frame().CurrentSelection().Folder(), folder);
            EXPECT_EQ(LogText(), log);
            EXPECT_EQ(StatusText(2), "marker");

            // And Convert still converts what was selected.
            Convert();
            // The log line for the run names the input, which shows that the earlier selection's
            // mode is still the one that decides.
            const wxString converted = earlierIsFile ? file : inFolder;
            EXPECT_NE(LogText().Find("Convert " + converted + " -> "), wxNOT_FOUND)
                << (earlierIsFile ? "file" : "extension") << " selection, then "
                << (cancelled == ID_SelectFile ? "file" : "extension") << " dialog cancelled";
        }
    }
}

TEST_F(SelectionTest, FileAndExtensionSelectionsLeaveEachOthersFieldsAlone)
{
    const wxString file = Put("one.AVI");
    SelectFile(file);
    SelectExtension(Put("two.MOV"));
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_EXTENSION_IN_FOLDER);
    // The path of the earlier file selection stays stored. Mode() tells which of the fields count,
    // so code that reads File() or FolderFiles() has to look at the mode first.
    EXPECT_EQ(Frame().CurrentSelection().File(), file);

    // Copied before the next selection, to compare with what it leaves behind.
    const std::vector<wxString> names = Frame().CurrentSelection().FolderFiles();
    SelectFile(file);
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().FolderFiles(), names);
    EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 1);
    EXPECT_EQ(Frame().CurrentSelection().Folder(), m_folder);
}

TEST_F(SelectionTest, AFileSelectionShowsItsVolumeSpace)
{
    SelectFile(Put("one.AVI"));
    // Its free space left out: other programs move it meanwhile.
    ASSERT_NE(VolumeShown(m_folder), "");
    // The check above keeps two empty strings from passing as equal here.
    EXPECT_EQ(WithoutFreeSpace(StatusText(2)), VolumeShown(m_folder)) << StatusText(2);
}

TEST_F(SelectionTest, NamesStayExactlyAsTheFileSystemHasThem)
{
    // Spaces, quotes, a dollar sign, backticks, a leading dash and a semicolon mean something to a
    // shell or a command line; as file names they have to come through unchanged.
    const std::vector<wxString> names = {
        "with space.MOV", "double\"quote.MOV", "single'quote.MOV", "dollar$HOME.MOV",
        "back`tick`.MOV", "-leading dash.MOV", "semi;colon.MOV", wxString::FromUTF8("Zürich été.MOV"),
    };
    for ( const wxString& name : names )
        Put(name);
    // A name that is not UTF-8: made from raw bytes.
    const std::string rawName = std::string(m_folder.fn_str()) + "/latin1-\xe9t\xe9.MOV";
    // wxConvFileName turns the bytes into a string that leads back to the same bytes; the
    // assertion on the next line makes sure of it before the selection is tested.
    WriteFile(wxString(rawName.c_str(), *wxConvFileName), 10);
    ASSERT_TRUE(wxFileExists(wxString(rawName.c_str(), *wxConvFileName)));

    SelectExtension(wxFileName(m_folder, names[0]).GetFullPath());
    // One more than the list, for the name made from raw bytes.
    ASSERT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), int(names.size()) + 1);
    std::set<wxString> expected(names.begin(), names.end());
    int raw = 0;
    for ( const wxString& stored : StoredNames() )
    {
        const wxString path = wxFileName(m_folder, stored).GetFullPath();
        // Every stored name leads back to its own file.
        EXPECT_TRUE(wxFileExists(path)) << stored;
        // erase() gives 0 for a name not in the list or already met. Of the nine stored names
        // eight are struck off, and the one that remains must be the raw one, compared byte for
        // byte.
        if ( expected.erase(stored) == 0 )
        {
            ++raw;
            EXPECT_EQ(std::string(path.fn_str()), rawName);
        }
    }
    EXPECT_TRUE(expected.empty());
    EXPECT_EQ(raw, 1);
    EXPECT_NE(LogText().Find("selected in " + m_folder), wxNOT_FOUND);
}

TEST_F(SelectionTest, AFileInTheRootHasTheRootAsItsFolder)
{
    // The suite runs as root; elsewhere the root folder is not ours to write.
    const wxString chosen = wxString::Format("/reelpress-test-%lu.RPXTEST", wxGetProcessId());
    WriteFile(chosen, 1);
    if ( !wxFileExists(chosen) )
        GTEST_SKIP() << "cannot write into /";
    // The destructor removes the file however the test is left, so nothing stays behind in the
    // root.
    struct Remove { wxString path; ~Remove() { wxRemoveFile(path); } } remove{ chosen };

    SelectExtension(chosen);
    EXPECT_EQ(Frame().CurrentSelection().Folder(), "/");
    // Mid(1) drops the leading slash: stored names carry no folder, in the root as elsewhere.
    EXPECT_EQ(StoredNames(), std::vector<wxString>{ chosen.Mid(1) });
    EXPECT_EQ(LogText(), "1 files with extension \"RPXTEST\" selected in /\n");
    EXPECT_NE(StatusText(2), "");
}

} // namespace
