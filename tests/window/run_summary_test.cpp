// What a run of several files came to, after its closing line, and what the
// status bar shows of it: the space saved, measured on the files, the files
// that failed and why, those left unconverted by a No, those a Stop left.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <initializer_list>

namespace
{

const size_t KB = 1024;
const size_t MB = KB * 1024;

class RunSummaryTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    void SelectExtension(const wxString& path)
    {
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(path));
        Frame().Log()->Clear();
    }

    // The bytes on disk of the files of the clips' folder with these names.
    wxULongLong BytesOf(std::initializer_list<const char*> names)
    {
        wxULongLong bytes = 0;
        for ( const char* name : names )
        {
            EXPECT_TRUE(wxFileExists(InFolder(name))) << name;
            bytes += wxFileName::GetSize(InFolder(name));
        }
        return bytes;
    }

    size_t ConversionsStarted()
    {
        size_t started = 0;
        for ( const auto& call : FakeCalls() )
            started += !call.empty() && call[0] == "-i";
        return started;
    }
};

TEST_F(RunSummaryTest, AFolderWithConversionsAFailureAndTwoAnsweredNo)
{
    Put("a.MOV", 3 * MB);
    Put("b-broken.MOV", 1 * MB);
    Put("c.MOV", 1 * MB);
    Put("c.MPG", 5);
    Put("d.MOV", 1 * MB);
    Put("d.MPG", 5);
    Put("e.MOV", 2 * MB);
    SetFake("FAKE_FAIL_ON", "broken");
    SetFake("FAKE_OUTPUT_BYTES", wxString::Format("%zu", 256 * KB));
    SelectExtension(InFolder("a.MOV"));
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_NO), ExpectRename(wxID_NO));

    // The counts stay as they were: a No counts as an error.
    EXPECT_TRUE(LogBeforeSummary().EndsWith("\n2 files processed. 3 errors\n")) << LogText();
    // The converted clips and their outputs as they are on the disk.
    EXPECT_EQ(BytesOf({ "a.MOV", "e.MOV" }), wxULongLong(5 * MB));
    EXPECT_EQ(BytesOf({ "a.MPG", "e.MPG" }), wxULongLong(512 * KB));
    EXPECT_FALSE(wxFileExists(InFolder("c_1.MPG")) || wxFileExists(InFolder("d_1.MPG")));
    // The reason is the one under the file's error line.
    EXPECT_NE(LogText().Find("*********** Error executing ffmpeg\n"
                             "            ffmpeg ended with exit status 1 and gave no reason\n"),
              wxNOT_FOUND);
    EXPECT_EQ(Summary(),
              "The 2 outputs take 512.0 KB, 10.0% of their clips: deleting the clips would free 4.5 MB\n"
              "1 file failed:\n"
              "    " + InFolder("b-broken.MOV") + ": ffmpeg ended with exit status 1 and gave no reason\n"
              "2 files not converted, since their outputs exist and Rename was answered No:\n"
              "    " + InFolder("c.MOV") + "\n"
              "    " + InFolder("d.MOV") + "\n");

    // The status bar keeps it beside the disk space until the next selection.
    EXPECT_EQ(StatusText(3), "Outputs: 512.0 KB, 10.0% of 5.0 MB");
    EXPECT_NE(StatusText(2), "");
    SelectExtension(InFolder("a.MOV"));
    EXPECT_EQ(StatusText(3), "");
    EXPECT_NE(StatusText(2), "");
}

TEST_F(RunSummaryTest, AStoppedRunSaysWhatWasSavedAndHowManyWereNotStarted)
{
    Put("a.MOV", 2 * MB);
    Put("b-slow.MOV", 1 * MB);
    Put("c.MOV", 1 * MB);
    Put("d.MOV", 1 * MB);
    const wxULongLong in = BytesOf({ "a.MOV" });
    SetFake("FAKE_SLOW_ON", "slow");
    SetFake("FAKE_SLOW_SECONDS", "30");
    SetFake("FAKE_OUTPUT_BYTES", wxString::Format("%zu", 200 * KB));
    Frame().SetJobs(1);
    SelectExtension(InFolder("a.MOV"));
    // The input's size counts as it was before it was deleted.
    SelectDelete(true);
    Command(ID_Convert);
    ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() == 2; }, 20000));
    Command(ID_Stop);
    WaitForRun();

    EXPECT_FALSE(wxFileExists(InFolder("a.MOV")));
    EXPECT_EQ(in, wxULongLong(2 * MB));
    EXPECT_EQ(BytesOf({ "a.MPG" }), wxULongLong(200 * KB));
    EXPECT_TRUE(LogBeforeSummary().EndsWith(
        "\nRun stopped: 1 files converted, 0 failed, 1 stopped midway, 2 not started\n"))
        << LogText();
    EXPECT_EQ(Summary(), "Saved 1.8 MB: 2.0 MB of clips became 200.0 KB (9.8%)\n"
                         "2 files not started, since the run was stopped\n");
    EXPECT_EQ(StatusText(3), "Saved 1.8 MB: 2.0 MB became 200.0 KB");
}

TEST_F(RunSummaryTest, ARunOfOneFileHasNoSummary)
{
    Put("a.MOV", 2 * MB);
    Put("only.AVI", 1 * MB);
    SetFake("FAKE_OUTPUT_BYTES", wxString::Format("%zu", 512 * KB));

    wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(InFolder("a.MOV")));
    Frame().Log()->Clear();
    Convert();
    EXPECT_TRUE(LogText().StartsWith("Convert ")) << LogText();
    EXPECT_TRUE(LogText().EndsWith("Done\n")) << LogText();
    EXPECT_EQ(Summary(), "");
    // What the output takes shows all the same.
    EXPECT_EQ(StatusText(3), "Outputs: 512.0 KB, 25.0% of 2.0 MB");

    // A folder of one file ends with its counts alone.
    SelectExtension(InFolder("only.AVI"));
    Convert();
    EXPECT_TRUE(LogText().EndsWith("Done\n1 files processed. 0 errors\n")) << LogText();
    EXPECT_EQ(Summary(), "");
    EXPECT_EQ(StatusText(3), "Outputs: 512.0 KB, 50.0% of 1.0 MB");
}

} // namespace
