#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"

#include "engine_support/files.h"

#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{

// What the window adds to "Delete input files": the question before a
// run that keeps only the sound or only the picture, and the gauge of a long clip. What the run may and may
// not delete is the engine's, tested without a window.
class DeletionTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
    }
};

// A format that keeps only the sound, or only the picture, asks once
// before it deletes the clips; a No converts nothing and keeps them.
TEST_F(DeletionTest, AFormatOfOneKindOfStreamAsksOnceAndNoKeepsTheClips)
{
    struct Case
    {
        std::vector<const char*> formats;
        const char* question;
    } const cases[] = {
        { { "MP3", "WAV" },
          " keeps only the sound: the video of each clip will be deleted. Convert and delete?" },
        { { "H264", "MJPEG", "YUV", "GIF" },
          " keeps only the picture: the sound of each clip will be deleted. Convert and delete?" },
    };
    for ( const Case& c : cases )
    {
        const wxString a = InFolder("a.AVI"), b = InFolder("b.AVI");
        MakeClip(a, "16x16", 0.034);
        MakeClip(b, "16x16", 0.034);
        const std::string before = ReadFile(a) + ReadFile(b);
        for ( const char* format : c.formats )
        {
            SelectFormat(format);
            Frame().SelectFiles({ a, b });
            SelectDelete(true);
            Frame().Log()->Clear();
            SeenMessage seen;
            wxTEST_DIALOG(Command(ID_Convert), ExpectMessage(wxID_NO, seen));
            EXPECT_EQ(seen.message, wxString(format) + c.question);
            EXPECT_FALSE(Frame().RunGoingOn());
            EXPECT_EQ(LogText(), "");
            EXPECT_EQ(ReadFile(a) + ReadFile(b), before);
        }
        // The last format is chosen still: with a Yes the clips go. Its
        // output is the sample as ffmpeg wrote it: a GIF padded with zeros
        // does not decode whole.
        const wxString sample = FakeOutputSamples() + "/sample." + c.formats.back();
        SetFake("FAKE_OUTPUT_BYTES", wxFileName::GetSize(sample).ToString());
        SeenMessage seen;
        wxTEST_DIALOG(Convert(), ExpectMessage(wxID_YES, seen));
        EXPECT_EQ(seen.shown, 1);
        EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();
        EXPECT_FALSE(wxFileExists(a) || wxFileExists(b)) << LogText();
    }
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
