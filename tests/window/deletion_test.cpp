#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <dirent.h>
#include <sys/resource.h>

namespace
{


// What "Delete input files" may and may not delete, with a fake ffmpeg that
// does to the input and the output what the test asks of it.
class DeletionTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }

    void ConvertDeleting(const wxString& input)
    {
        Frame().SelectFiles({ input });
        SelectDelete(true);
        Frame().Log()->Clear();
        Convert();
    }
};

TEST_F(DeletionTest, AnInputReplacedWhileItIsConvertedIsKept)
{
    const wxString input = Put("A.AVI", 20000);
    const wxString replacement = m_tmp.File("replacement.AVI");
    WriteFile(replacement, 3000, 'r');
    SetFake("FAKE_REPLACE_INPUT", replacement);
    ConvertDeleting(input);
    EXPECT_TRUE(LogText().EndsWith("Done\n\n*********** File " + input +
                                   " changed while it was converted: kept\n")) << LogText();
    EXPECT_EQ(ReadFile(input), std::string(3000, 'r'));
    EXPECT_TRUE(wxFileExists(InFolder("A.MPG")));
}

TEST_F(DeletionTest, AnInputStillGrowingWhileItIsConvertedIsKept)
{
    const wxString input = Put("A.AVI", 13000);
    SetFake("FAKE_GROW_INPUT", "1");
    ConvertDeleting(input);
    EXPECT_NE(LogText().Find("\n*********** File " + input + " changed while it was converted: kept\n"),
              wxNOT_FOUND) << LogText();
    EXPECT_TRUE(wxFileExists(input));
    // Its output is still written.
    EXPECT_TRUE(wxFileExists(InFolder("A.MPG")));
}

TEST_F(DeletionTest, AnInputIsDeletedOnlyWhenItsOutputHoldsTheWholeClip)
{
    struct Case { const char* progress; bool shortFile; const char* kept; };
    const Case cases[] = {
        // What ffmpeg reported last, as its -progress says it.
        { "1000000 3000000", false, "3.0 s of its 10.0 s" },
        { "9600000", false, nullptr },
        { "9400000", false, "9.4 s of its 10.0 s" },
        // Without a report, the output's own duration.
        { "", true, "2.0 s of its 10.0 s" },
    };
    const wxString shortClip = m_tmp.File("short.AVI");
    MakeClip(shortClip, "32x32", 2.0);
    int n = 0;
    for ( const Case& c : cases )
    {
        const wxString input = InFolder(wxString::Format("clip%d.AVI", ++n));
        MakeClip(input, "32x32", 10.0);
        SetFake("FAKE_PROGRESS_US", c.progress);
        SetFake("FAKE_OUTPUT_FROM", c.shortFile ? shortClip : wxString());
        ConvertDeleting(input);
        SCOPED_TRACE(LogText().utf8_str().data());
        if ( c.kept )
        {
            EXPECT_TRUE(LogText().EndsWith(wxString::Format(
                "Done\n\n*********** File %s kept: its output holds %s\n", input, c.kept)));
            EXPECT_TRUE(wxFileExists(input));
        }
        else
        {
            EXPECT_TRUE(LogText().EndsWith("File " + input + " deleted\n"));
            EXPECT_FALSE(wxFileExists(input));
        }
    }
}

TEST_F(DeletionTest, ANameTheFileSystemCannotTakeIsReportedBeforeFfmpegRuns)
{
    // 255 bytes, the most the file system takes: an MJPEG output is longer.
    const wxString input = Put(wxString(251, 'v') + ".AVI");
    SelectFormat("MJPEG");
    wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(m_calls);
    ConvertDeleting(input);
    EXPECT_EQ(LogText(), "Convert " + input + " -> " + wxString(251, 'v') + ".MJPEG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            The output's name is too long for the file system\n");
    EXPECT_TRUE(FakeCalls().empty());
    EXPECT_TRUE(wxFileExists(input));
}

TEST_F(DeletionTest, SoundOnlyWithDeletionAsksOnceAndNoConvertsNothing)
{
    const wxString a = Put("a.AVI"), b = Put("b.AVI");
    for ( const char* format : { "MP3", "WAV" } )
    {
        SelectFormat(format);
        Frame().SelectFiles({ a, b });
        SelectDelete(true);
        Frame().Log()->Clear();
        SeenMessage seen;
        wxTEST_DIALOG(Command(ID_Convert), ExpectMessage(wxID_NO, seen));
        EXPECT_EQ(seen.message, wxString(format) + " keeps only the sound: the video of each clip "
                                                   "will be deleted. Convert and delete?");
        EXPECT_FALSE(Frame().RunGoingOn());
        EXPECT_EQ(LogText(), "");
        EXPECT_TRUE(wxFileExists(a) && wxFileExists(b));
    }
    SeenMessage seen;
    wxTEST_DIALOG(Convert(), ExpectMessage(wxID_YES, seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    EXPECT_FALSE(wxFileExists(a) || wxFileExists(b));
}

int OpenDescriptors()
{
    int count = 0;
    if ( DIR* fds = opendir("/proc/self/fd") )
    {
        while ( readdir(fds) )
            ++count;
        closedir(fds);
    }
    return count;
}

TEST_F(DeletionTest, ConversionsThatCannotStartForWantOfDescriptorsWaitAndAreNotFailed)
{
    std::vector<wxString> inputs;
    for ( int n = 0; n < 6; ++n )
        inputs.push_back(Put(wxString::Format("clip%d.AVI", n)));
    Frame().SelectFiles(inputs);
    Frame().SetJobs(6);
    SetFake("FAKE_SLEEP", "0.3");
    Frame().Log()->Clear();

    // Room for about one conversion at a time.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    Convert();
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_TRUE(LogBeforeSummary().EndsWith("6 files processed. 0 errors\n")) << LogText();
    for ( int n = 0; n < 6; ++n )
        EXPECT_TRUE(wxFileExists(InFolder(wxString::Format("clip%d.MPG", n)))) << n;
}

TEST_F(DeletionTest, TheGaugeMovesWithinOneLongClip)
{
    const wxString input = InFolder("long.AVI");
    MakeClip(input, "16x16", 60.0);
    SetFake("FAKE_PROGRESS_US", "15000000 30000000");
    SetFake("FAKE_SLEEP", "3");
    Frame().SelectFiles({ input });
    Command(ID_Convert);
    // Halfway through the only clip, by what ffmpeg reports.
    EXPECT_TRUE(RunLoopUntil([&] { return Frame().ProgressGauge()->GetValue() >= 400; }, 10000));
    EXPECT_TRUE(Frame().RunGoingOn());
    EXPECT_EQ(Frame().ProgressGauge()->GetValue(), 500);
    // The count, then the estimate apart from it.
    EXPECT_EQ(StatusText(3).BeforeFirst(wxUniChar(0x00B7)), "0 of 1 files ");
    WaitForRun();
}

} // namespace
