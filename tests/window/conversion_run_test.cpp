/*
 * Runs conversions through the frame's Convert command with the fake ffmpeg, and checks the log,
 * the files left in the folder and the selection afterwards. The frame exists before a test puts
 * its clips, so a test puts them first and selects them after. Deletion and the FAKE_ settings
 * have to be set before Convert to count for that run.
 */
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

namespace
{


class ConversionRunTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The fake has to be in place before MakeFrame, since the frame already calls ffmpeg when
        // it starts.
        UseFakeFfmpeg();
        MakeFrame();
    }

    void SelectFile(const wxString& path)
    {
        wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(path));
    }

    // The chosen file stands for its extension: the run takes the folder's files that share it.
    // The log is cleared so that a test can compare the whole text with what the run wrote.
    void SelectExtension(const wxString& path)
    {
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(path));
        Frame().Log()->Clear();
    }
};

TEST_F(ConversionRunTest, NothingSelectedAsksForASelection)
{
    Convert();
    EXPECT_EQ(LogText(), "Make a selection first\n");
}

TEST_F(ConversionRunTest, ACancelledFileSelectionKeepsTheFileToConvert)
{
    const wxString input = Put("one.MOV");
    SelectFile(input);
    SelectFile("");
    // Counted from here, as the frame's start has already left calls behind. The one more below is
    // this conversion, of the file the cancelled dialog left selected.
    const size_t runs = FakeCalls().size();
    Convert();
    EXPECT_NE(LogText().Find("Convert " + input + " -> one.MPG"), wxNOT_FOUND);
    EXPECT_EQ(FakeCalls().size(), runs + 1);
}

TEST_F(ConversionRunTest, ASingleFileIsDeletedOnlyWhenConvertedAndAskedFor)
{
    const wxString input = Put("one.MOV");
    SelectFile(input);

    // A failed conversion keeps it even with deletion chosen.
    SelectDelete(true);
    SetFake("FAKE_CONVERT_STATUS", "1");
    SetFake("FAKE_OUTPUT_BYTES", "0");
    Convert();
    EXPECT_TRUE(wxFileExists(input));
    EXPECT_TRUE(LogText().EndsWith("\n*********** Error executing ffmpeg\n"
                                   "            ffmpeg ended with exit status 1 and gave no reason\n"));

    // Keeping the input: nothing follows the report.
    SelectDelete(false);
    // The fake's settings last until they are set again, so both values of the failure are put
    // back.
    SetFake("FAKE_CONVERT_STATUS", "0");
    SetFake("FAKE_OUTPUT_BYTES", "4096");
    Convert();
    EXPECT_TRUE(wxFileExists(input));
    EXPECT_TRUE(LogText().EndsWith("Done\n"));

    SelectDelete(true);
    // At another quality: one.MPG is not this clip converted as now, which
    // would be left alone without a question.
    SetQuality(5);
    // one.MPG is there from the conversion before, so this one asks, and Yes saves it as
    // one_1.MPG.
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_YES));
    EXPECT_FALSE(wxFileExists(input));
    EXPECT_TRUE(LogText().EndsWith("Done\nFile " + input + " deleted\n"));
    EXPECT_TRUE(wxFileExists(InFolder("one.MPG")));
    EXPECT_TRUE(wxFileExists(InFolder("one_1.MPG")));
    // The selection stays as it was.
    EXPECT_EQ(Frame().CurrentSelection().Mode(), SEL_SINGLE_FILE);
    EXPECT_EQ(Frame().CurrentSelection().File(), input);
}

TEST_F(ConversionRunTest, AFolderOfThreeWithTheSecondFailing)
{
    Put("a.MOV");
    Put("b-broken.MOV");
    Put("c.MOV");
    SelectExtension(InFolder("a.MOV"));
    // The failing clip is the middle one: the run has to go on to c.MOV after it, and delete only
    // the inputs that were converted.
    SetFake("FAKE_FAIL_ON", "broken");
    SelectDelete(true);
    Convert();

    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 1 errors\n")) << LogText();
    EXPECT_FALSE(wxFileExists(InFolder("a.MOV")));
    EXPECT_TRUE(wxFileExists(InFolder("b-broken.MOV")));
    EXPECT_FALSE(wxFileExists(InFolder("c.MOV")));
    EXPECT_NE(LogText().Find("File " + InFolder("a.MOV") + " deleted\n"), wxNOT_FOUND);
    EXPECT_NE(LogText().Find("File " + InFolder("c.MOV") + " deleted\n"), wxNOT_FOUND);
}

TEST_F(ConversionRunTest, ADeclinedRenameCountsAsAnErrorAndKeepsTheInput)
{
    Put("a.MOV");
    Put("b.MOV");
    // These five bytes take the output name of b.MOV only, so a.MOV converts without a question
    // and the run ends with 1 processed and 1 error.
    const std::string before = ReadFile(Put("b.MPG", 5));
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_NO));
    EXPECT_TRUE(LogBeforeSummary().EndsWith("1 files processed. 1 errors\n")) << LogText();
    EXPECT_TRUE(wxFileExists(InFolder("b.MOV")));
    EXPECT_EQ(ReadFile(InFolder("b.MPG")), before);
    EXPECT_FALSE(wxFileExists(InFolder("a.MOV")));
}

TEST_F(ConversionRunTest, AFailedDeletionIsReportedAndStillProcessed)
{
    Put("a.MOV");
    Put("b.MOV");
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);
    // The input is gone by the time it is to be deleted.
    SetFake("FAKE_REMOVE_INPUT", "1");
    Convert();
    EXPECT_NE(LogText().Find("\n*********** Could not delete file " + InFolder("a.MOV") + "\n"),
              wxNOT_FOUND);
    // A failed deletion is not a failed conversion: both clips count as processed.
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    // Its entry keeps its name.
    EXPECT_NE(Frame().CurrentSelection().FolderFiles()[0], "");
    EXPECT_NE(Frame().CurrentSelection().FolderFiles()[1], "");
}

TEST_F(ConversionRunTest, ASecondRunSkipsTheDeletedInputs)
{
    Put("a.MOV");
    Put("b.MOV");
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);
    Convert();
    ASSERT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    // A deleted input leaves an empty entry, so the list keeps its length. The next run passes
    // over such entries and counts them neither as processed nor as errors.
    EXPECT_EQ(Frame().CurrentSelection().FolderFiles()[0], "");
    EXPECT_EQ(Frame().CurrentSelection().FolderFiles()[1], "");

    const size_t runs = FakeCalls().size();
    Frame().Log()->Clear();
    Convert();
    EXPECT_EQ(LogText(), "0 files processed. 0 errors\n");
    EXPECT_EQ(FakeCalls().size(), runs);
}

} // namespace
