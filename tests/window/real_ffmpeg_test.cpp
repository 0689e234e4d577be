// Conversions with the ffmpeg that users have, on clips like a camera's.
#include "window_support/frame_fixture.h"

#include "engine_support/captured_run.h"
#include "window_support/dialogs.h"

#include "window/ids.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

namespace
{


// Runs conversions with a real ffmpeg through the program's frame and judges them by the log, the
// files left on disk and what a probe reads from the outputs. The source clips are made once for
// the suite, and Clip copies them into the test's folder, so a test can convert, overwrite or
// delete its copies and the sources stay whole. One file goes through ConvertFile, which gives 1
// for a success; a folder is selected by extension through the dialog and then goes through
// Convert. Format, size and deletion must be chosen before the conversion starts.
class RealFfmpegTest : public FrameTest
{
protected:
    static void SetUpTestSuite()
    {
        // Owned by the static pointer until TearDownTestSuite deletes it, so the clips outlive the
        // single tests.
        s_clips = new TempDir;
        MakeClip(s_clips->File("MVI_0001.AVI"));
        MakeClip(s_clips->File("MVI_0002.MOV"));
        // A compact camera's small movie mode: 15 fps, and one without sound.
        MakeClip(s_clips->File("MVI_0015.AVI"), "320x240", 0.5, wxArrayString(), "15");
        // The last argument leaves the sound out, and the failing MP3 conversion of this clip
        // further down depends on that.
        MakeClip(s_clips->File("MVI_0016.AVI"), "320x240", 0.5, wxArrayString(), "12", false);
    }

    static void TearDownTestSuite()
    {
        delete s_clips;
        s_clips = nullptr;
    }

    void SetUp() override
    {
        FrameTest::SetUp();
        UseRealFfmpeg();
        MakeFrame();
    }

    // Copies a suite clip under a new name and returns its full path. The content comes from the
    // source whatever the name says, so the two extensions should agree. A failed copy is reported
    // but does not stop the test.
    wxString Clip(const wxString& name, const wxString& source = "MVI_0001.AVI")
    {
        const wxString path = wxFileName(m_folder, name).GetFullPath();
        EXPECT_TRUE(wxCopyFile(s_clips->File(source), path));
        return path;
    }

    static TempDir* s_clips;
};

TempDir* RealFfmpegTest::s_clips = nullptr;

TEST_F(RealFfmpegTest, EveryFormatConvertsAndReportsItsSizes)
{
    // Lower case, so that no output name is the input's own.
    const wxString input = Clip("mvi_0001.avi");
    const wxArrayString formats = wxSplit("MPG,MP4,MP3,AVI,YUV,MOV,MJPEG,WAV,GIF,H264,FLV", ',');
    for ( const wxString& format : formats )
    {
        SelectFormat(format);
        // Without this the log would still begin with the previous format's line, and the
        // StartsWith check would fail from the second format on.
        Frame().Log()->Clear();
        EXPECT_EQ(ConvertFile(input), 1) << format << ": " << LogText();
        EXPECT_TRUE(LogText().StartsWith("Convert " + input + " -> mvi_0001." + format +
                                         " (qscale 4) \t")) << LogText();
        EXPECT_TRUE(LogText().EndsWith("   Done\n")) << LogText();
        EXPECT_GT(wxFileName::GetSize(InFolder("mvi_0001." + format)), 0) << format;
    }
}

TEST_F(RealFfmpegTest, ScaledChoicesGiveExactlyTheDividedSize)
{
    EXPECT_EQ(ProbeVideoSize(Clip("MVI_0001.AVI")), "640x480");
    const char* const sizes[] = { "640x480", "320x240", "160x120", "80x60" };
    // Each choice halves both sides once more: choice 3 divides by 8, so 640x480 becomes 80x60.
    // Every choice gets a copy of its own name, so no output meets an earlier one.
    for ( int choice = 0; choice < 4; ++choice )
    {
        const wxString input = Clip(wxString::Format("scaled%d.AVI", choice));
        SelectSize(choice);
        ASSERT_EQ(ConvertFile(input), 1) << LogText();
        EXPECT_EQ(ProbeVideoSize(InFolder(wxString::Format("scaled%d.MPG", choice))),
                  sizes[choice]);
    }
}

TEST_F(RealFfmpegTest, AFolderRunWithDeletionKeepsWhatFailed)
{
    Clip("MVI_0001.MOV", "MVI_0002.MOV");
    // 5000 equal bytes are no clip, so the middle one of the three files fails and the run has to
    // go on past it to MVI_0003.
    WriteFile(InFolder("MVI_0002.MOV"), 5000, 'g');
    Clip("MVI_0003.MOV", "MVI_0002.MOV");
    wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder("MVI_0001.MOV")));
    SelectFormat("AVI");
    SelectSize(1);
    SelectDelete(true);
    Convert();

    const wxString log = LogText();
    // A failed file is not among those processed: three inputs give 2 processed and 1 error.
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 1 errors\n")) << log;
    for ( const char* name : { "MVI_0001", "MVI_0003" } )
    {
        EXPECT_FALSE(wxFileExists(InFolder(wxString(name) + ".MOV"))) << name;
        EXPECT_NE(log.Find("File " + InFolder(wxString(name) + ".MOV") + " deleted\n"), wxNOT_FOUND);
        EXPECT_EQ(ProbeVideoSize(InFolder(wxString(name) + ".AVI")), "320x240");
    }
    EXPECT_EQ(ReadFile(InFolder("MVI_0002.MOV")), std::string(5000, 'g'));
    EXPECT_NE(log.Find("\n*********** Error executing ffmpeg\n"), wxNOT_FOUND);
}

TEST_F(RealFfmpegTest, OddRatesConvertToMpgAndAFailureSaysWhy)
{
    // Run side by side through the window's own run: the probe's rate
    // reaches the conversion, and ffmpeg's reason reaches the log.
    Clip("MVI_0015.AVI", "MVI_0015.AVI");
    Clip("MVI_0016.AVI", "MVI_0016.AVI");
    wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder("MVI_0015.AVI")));
    Frame().Log()->Clear();
    // Two jobs for two clips, so that both conversions can go on at once.
    Frame().SetJobs(2);
    Convert();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
    EXPECT_EQ(ProbeVideoSize(InFolder("MVI_0015.MPG")), "320x240");
    EXPECT_EQ(ProbeVideoSize(InFolder("MVI_0016.MPG")), "320x240");

    // Sound from a clip that has none.
    SelectFormat("MP3");
    // The selection still holds both AVI clips, so only the format and the log need setting for
    // the second run.
    Frame().Log()->Clear();
    Convert();
    EXPECT_NE(LogText().Find("\n*********** Error executing ffmpeg\n"
                             "            Output file #0 does not contain any stream\n"),
              wxNOT_FOUND) << LogText();
    // MVI_0015 has sound and gives its MP3; the one error is the silent MVI_0016.
    EXPECT_TRUE(LogBeforeSummary().EndsWith("1 files processed. 1 errors\n")) << LogText();
    EXPECT_FALSE(wxFileExists(InFolder("MVI_0016.MP3")));
}

TEST_F(RealFfmpegTest, AUsersDummyJpgInTheWorkingFolderIsLeftAlone)
{
    // The working directory belongs to the whole process, so it is put back before the first
    // check. No ASSERT may stand between the two changes: it would leave the test early and the
    // later tests in this folder.
    const wxString saved = wxGetCwd();
    wxSetWorkingDirectory(m_folder);
    WriteFile(InFolder("dummy.jpg"), 777, 'u');
    SelectSize(1);
    const int result = ConvertFile(Clip("MVI_0001.AVI"));
    wxSetWorkingDirectory(saved);
    EXPECT_EQ(result, 1) << LogText();
    EXPECT_EQ(ReadFile(InFolder("dummy.jpg")), std::string(777, 'u'));
    EXPECT_EQ(ProbeVideoSize(InFolder("MVI_0001.MPG")), "320x240");
}

TEST_F(RealFfmpegTest, EachClipIsScaledByItsOwnSizeAndOneThatCannotBeReadSaysWhy)
{
    MakeClip(InFolder("a.AVI"), "640x480", 0.3);
    WriteFile(InFolder("b.AVI"), 5000, 'n');
    MakeClip(InFolder("c.AVI"), "320x240", 0.3);
    MakeClip(InFolder("d.AVI"), "1366x768", 0.3);
    wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(InFolder("a.AVI")));
    SelectSize(1);
    Frame().Log()->Clear();
    Convert();
    EXPECT_EQ(ProbeVideoSize(InFolder("a.MPG")), "320x240");
    EXPECT_FALSE(wxFileExists(InFolder("b.MPG")));
    EXPECT_EQ(ProbeVideoSize(InFolder("c.MPG")), "160x120");
    // Half of 1366 is 683, an odd width, and the output has the even 682; half of 768 is 384 as it
    // stands.
    EXPECT_EQ(ProbeVideoSize(InFolder("d.MPG")), "682x384");
    // One unbroken piece of text from b's line to the start of c's, so it also proves that the
    // reason stands under its own clip and that the log keeps the order of the files.
    EXPECT_NE(LogText().Find("Convert " + InFolder("b.AVI") + " -> b.MPG (qscale 4) "
                             "\n*********** Error executing ffmpeg\n"
                             "            The clip cannot be read: Invalid data found when processing input\n"
                             "Convert " + InFolder("c.AVI")), wxNOT_FOUND) << LogText();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("3 files processed. 1 errors\n")) << LogText();
}

// A name once could pass for ffmpeg's description of the clip.
TEST_F(RealFfmpegTest, ANameThatLooksLikeAStreamChangesNothingOfTheConversion)
{
    // The name holds real line breaks, and its middle line reads like a stream of 12 fps, while
    // the clip itself is made with 30.
    const wxString name = "MVI\nStream #0:0: Video: a, 12 fps, 12 tbr\n";
    const wxString input = InFolder(name + ".AVI");
    MakeClip(input, "160x120", 1.0, wxArrayString(), "30");
    Frame().SelectFiles({ input });
    SelectDelete(true);
    Frame().Log()->Clear();
    Convert();
    const wxString output = InFolder(name + ".MPG");
    ASSERT_TRUE(wxFileExists(output)) << LogText();
    // One second at 30 fps is 30 frames. A rate of 12 taken from the name would change these
    // numbers.
    EXPECT_EQ(Ffprobe(output, "r_frame_rate,nb_read_frames"), "30/1|30");
    // The log shows the name on one line.
    const wxString shown = m_folder + "/MVI\\nStream #0:0: Video: a, 12 fps, 12 tbr\\n";
    EXPECT_TRUE(LogText().StartsWith("Convert " + shown + ".AVI -> ")) << LogText();
    EXPECT_TRUE(LogText().EndsWith("File " + shown + ".AVI deleted\n")) << LogText();
    // Two lines and the empty piece after the last line break make 3. The '\0' turns off the
    // backslash as wxSplit's escape character, since the shown name contains backslashes.
    EXPECT_EQ(wxSplit(LogText(), '\n', '\0').size(), 3u) << LogText();
}

} // namespace
