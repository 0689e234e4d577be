/*
 * Runs the frame's ConvertFile on files in a temporary folder, with a fake ffmpeg that records its
 * calls. A conversion makes two calls, first the probe that finds the frame size and then the
 * conversion itself, so after n conversions the calls of the next stand at 2n and 2n + 1. SetFake
 * decides how the fake behaves and stays in force until changed. The tests then compare the return
 * value, 1 for converted and 0 for not, with the log, the recorded arguments and the files in the
 * folder.
 */
#include "support/frame_fixture.h"

#include "support/dialogs.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

namespace
{

using A = MyFrameTestAccess;
using Args = std::vector<std::string>;

// The name in the encoding of the file system, to compare with the raw bytes that the fake
// recorded.
std::string Bytes(const wxString& text)
{
    return std::string(text.fn_str());
}

class ConvertFileTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
        MakeFrame();
        m_clip = Put("clip.MOV", 10240);
        // The start-up check is not part of what these tests look at.
        wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
        // Emptied and made again, so that the first recorded call is the probe of the test's first
        // conversion.
        wxFileName::Mkdir(m_calls);
    }

    // A frame of the given size for the fake's probe to hand back.
    void ProbeGives(int width, int height)
    {
        const wxString image = m_tmp.File(wxString::Format("frame-%dx%d.jpg", width, height));
        ASSERT_TRUE(wxImage(width, height).SaveFile(image, wxBITMAP_TYPE_JPEG));
        SetFake("FAKE_PROBE_IMAGE", image);
    }

    // The size option of the conversion, the run after each probe.
    Args SizeOptionOfCall(size_t n)
    {
        const CallList calls = FakeCalls();
        EXPECT_GT(calls.size(), n);
        // A function that returns a value cannot use ASSERT, so a missing call is reported by the
        // EXPECT and then kept from being indexed.
        if ( calls.size() <= n )
            return {};
        const Args& args = calls[n];
        // The size option follows -i, the input, -map_metadata and 0, which puts it at index 4 and
        // its value at 5.
        if ( args.size() > 5 && args[4] == "-s" )
            return { args[4], args[5] };
        return {};
    }

    wxString m_clip;
};

TEST_F(ConvertFileTest, WithTheDefaultsProbeThenConvertToMpg)
{
    ProbeGives(640, 480);
    ASSERT_EQ(Frame().ConvertFile(m_clip), 1);

    const wxString output = InFolder("clip.MPG");
    const CallList calls = FakeCalls();
    ASSERT_EQ(calls.size(), 2u);

    const Args& probe = calls[0];
    ASSERT_EQ(probe.size(), 10u);
    // The last argument, the image path, differs from run to run and is looked at by itself below.
    EXPECT_EQ(Args(probe.begin(), probe.end() - 1),
              (Args{ "-an", "-t", "0:0:0.001", "-i", Bytes(m_clip), "-frames:v", "1",
                     "-f", "image2" }));
    // The probe image has a private folder of its own, gone afterwards.
    const wxFileName image(wxString(probe.back().c_str(), *wxConvFileName));
    EXPECT_EQ(image.GetFullName(), "dummy.jpg");
    EXPECT_NE(image.GetPath(), wxGetCwd());
    EXPECT_NE(image.GetPath(), m_folder);
    EXPECT_FALSE(wxDirExists(image.GetPath()));

    // The output is left to WritesTo. Compared with what ConversionArguments returns, the
    // arguments really run also hold -loglevel error, just before -y.
    EXPECT_EQ(Args(calls[1].begin(), calls[1].end() - 1),
              (Args{ "-i", Bytes(m_clip), "-map_metadata", "0", "-qscale", "4", "-ar", "16000",
                     "-loglevel", "error", "-y" }));
    EXPECT_TRUE(WritesTo(calls[1], output));
    EXPECT_TRUE(wxFileExists(output));
    EXPECT_EQ(A::FrameWidth(Frame()), 640);
    EXPECT_EQ(A::FrameHeight(Frame()), 480);
    // The 10240 bytes of the clip are 10kB and the fake's output is 4kB: 10 / 4 gives 2.50.
    EXPECT_EQ(LogText(), "Convert " + m_clip + " -> clip.MPG (qscale 4) "
                         "\t        10kB ->          4kB \tCR=2.50   Done\n");
    // The figures depend on the disk the test runs on, so only their presence is checked.
    EXPECT_NE(StatusText(2), "");
}

TEST_F(ConvertFileTest, TheSizeOptionComesFromTheLastSuccessfulProbe)
{
    // Before any probe has worked, a scaled choice gives 0x0.
    SelectSize(1);
    SetFake("FAKE_PROBE_STATUS", "1");
    Frame().ConvertFile(m_clip);
    // Call 0 is the failed probe and call 1 the conversion, which goes ahead in spite of it.
    EXPECT_EQ(SizeOptionOfCall(1), (Args{ "-s", "0x0" }));

    SetFake("FAKE_PROBE_STATUS", "0");
    ProbeGives(1270, 720);
    SelectSize(3);
    Frame().ConvertFile(Put("second.MOV"));
    // An eighth of 1270 is 158.75, cut to 158, and an eighth of 720 is 90.
    EXPECT_EQ(SizeOptionOfCall(3), (Args{ "-s", "158x90" }));

    // A failing probe keeps the size of the input before.
    SetFake("FAKE_PROBE_STATUS", "1");
    SelectSize(2);
    Frame().ConvertFile(Put("third.MOV"));
    EXPECT_EQ(SizeOptionOfCall(5), (Args{ "-s", "316x180" }));
    EXPECT_EQ(A::FrameWidth(Frame()), 1270);

    // A probe that works but leaves no readable image gives 0x0.
    SetFake("FAKE_PROBE_STATUS", "0");
    SetFake("FAKE_PROBE_IMAGE", "");
    Frame().ConvertFile(Put("fourth.MOV"));
    EXPECT_EQ(SizeOptionOfCall(7), (Args{ "-s", "0x0" }));

    ProbeGives(640, 480);
    // Unscaled, the conversion gets no size option even though the probe has just found one.
    SelectSize(0);
    Frame().ConvertFile(Put("fifth.MOV"));
    EXPECT_EQ(SizeOptionOfCall(9), Args{});
}

TEST_F(ConvertFileTest, FlvGetsARateItCarries)
{
    SelectFormat("FLV");
    ASSERT_EQ(Frame().ConvertFile(m_clip), 1);
    const Args conversion = FakeCalls().at(1);
    // Counted from the end the arguments are the output, -y, error, -loglevel, 22050 and -ar, so
    // the rate is fifth from last and its option sixth.
    EXPECT_EQ(conversion[conversion.size() - 6], "-ar");
    EXPECT_EQ(conversion[conversion.size() - 5], "22050");
    EXPECT_TRUE(WritesTo(conversion, InFolder("clip.FLV")));
}

TEST_F(ConvertFileTest, HostileNamesStayOneArgumentEach)
{
    // Spaces, quotes and characters that a shell would act on. If a command line were put together
    // for a shell, several of these would create a file named pwned.
    const char* const names[] = {
        "with space.MOV", "double\"quote.MOV", "single'quote.MOV", "$(touch pwned).MOV",
        "back`touch pwned`tick.MOV", "semi;touch pwned.MOV", "-y.MOV", "Zürich été.MOV",
    };
    size_t call = 0;
    for ( const char* raw : names )
    {
        const wxString name = wxString::FromUTF8(raw);
        const wxString input = Put(name);
        ASSERT_EQ(Frame().ConvertFile(input), 1) << raw;
        const wxString output = wxFileName(input).GetPathWithSep() +
                                wxFileName(input).GetName() + ".MPG";
        const CallList calls = FakeCalls();
        // Exactly two more calls than before: a name split in two or run as a command must not
        // start a further one.
        ASSERT_EQ(calls.size(), call + 2);
        // The probe's input comes after -an, -t, its time and -i.
        EXPECT_EQ(calls[call][4], Bytes(input));
        const Args& conversion = calls[call + 1];
        EXPECT_EQ(Args(conversion.begin(), conversion.end() - 1),
                  (Args{ "-i", Bytes(input), "-map_metadata", "0", "-qscale", "4", "-ar", "16000",
                     "-loglevel", "error", "-y" }));
        EXPECT_TRUE(WritesTo(conversion, output));
        EXPECT_TRUE(wxFileExists(output)) << raw;
        call += 2;
    }
    // A stray command could have run in the folder of the clips or in the current one, so both are
    // searched.
    EXPECT_FALSE(wxFileExists(InFolder("pwned")));
    EXPECT_FALSE(wxFileExists(wxFileName(wxGetCwd(), "pwned").GetFullPath()));
}

TEST_F(ConvertFileTest, AnExistingOutputIsNeverOverwritten)
{
    SelectFormat("AVI");
    const wxString taken = Put("clip.AVI", 3);
    Put("clip_1.AVI", 3);

    SeenMessage seen;
    // Neither of the two results, so a call that never assigned it cannot pass for one.
    int result = -1;
    // The first two names are taken, so after Yes the numbering goes on to clip_2.AVI. The
    // question names the file that was in the way, not the new name.
    wxTEST_DIALOG(result = Frame().ConvertFile(m_clip), ExpectRename(wxID_YES, &seen));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen.message, "File " + taken + " exists. Rename? (no abort conversion)");
    EXPECT_EQ(seen.caption, "File exists");
    // Only these bits are compared: Yes and No, with no OK, Cancel, icon or centring.
    EXPECT_EQ(seen.style & (wxYES_NO | wxOK | wxCANCEL | wxICON_MASK | wxCENTRE), wxYES_NO);
    EXPECT_TRUE(seen.hasParent);
    EXPECT_TRUE(WritesTo(FakeCalls().at(1), InFolder("clip_2.AVI")));
    EXPECT_TRUE(wxFileExists(InFolder("clip_2.AVI")));
    EXPECT_TRUE(LogText().StartsWith("Convert " + m_clip + " -> clip_2.AVI (qscale 4) "));
    EXPECT_EQ(ReadFile(taken), "xxx");

    // No: nothing logged, nothing run, nothing touched.
    const wxString log = LogText();
    const size_t runs = FakeCalls().size();
    // A value no probe here would give: if it is still there afterwards, the question came before
    // the probe and No ended the call.
    A::FrameWidth(Frame()) = 99;
    wxTEST_DIALOG(result = Frame().ConvertFile(m_clip), ExpectRename(wxID_NO, &seen));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(LogText(), log);
    EXPECT_EQ(FakeCalls().size(), runs);
    EXPECT_EQ(A::FrameWidth(Frame()), 99);
    // With clip_2.AVI written above, this would have been the next free name.
    EXPECT_FALSE(wxFileExists(InFolder("clip_3.AVI")));
}

TEST_F(ConvertFileTest, AnInputAlreadyInTheFormatIsAlwaysAsked)
{
    // The format is MPG by default, so the output name is that of the input itself. The input has
    // to keep its 2048 bytes.
    const wxString input = Put("movie.MPG", 2048);
    SeenMessage seen;
    int result = -1;
    wxTEST_DIALOG(result = Frame().ConvertFile(input), ExpectRename(wxID_YES, &seen));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(WritesTo(FakeCalls().at(1), InFolder("movie_1.MPG")));
    EXPECT_EQ(ReadFile(input), std::string(2048, 'x'));

    // Anything at the name counts as taken, a folder as well.
    const wxString noExtension = Put("noext");
    wxFileName::Mkdir(InFolder("noext.MPG"));
    wxTEST_DIALOG(result = Frame().ConvertFile(noExtension), ExpectRename(wxID_YES, &seen));
    // The conversion is the second call of a pair, and so the last one recorded.
    EXPECT_TRUE(WritesTo(FakeCalls().back(), InFolder("noext_1.MPG")));
}

TEST_F(ConvertFileTest, AnInputWithoutExtensionGainsOne)
{
    const wxString input = Put("clip");
    // No question comes up: clip.MOV shares the base name, but clip.MPG does not exist yet.
    ASSERT_EQ(Frame().ConvertFile(input), 1);
    EXPECT_TRUE(WritesTo(FakeCalls().at(1), input + ".MPG"));
    EXPECT_TRUE(wxFileExists(input + ".MPG"));
}

TEST_F(ConvertFileTest, OnlyAnOutputThatIsThereCountsAsConverted)
{
    struct Case { const char* status; const char* bytes; const char* signal; int result;
                  const char* reason; };
    // Success needs exit status 0, no signal and an output that is not empty. The last case meets
    // all three with 500 bytes, which count as 0kB, so the ratio is 4 / 0.
    const Case cases[] = {
        // exit 0, no output written
        { "0", "0", "", 0, "ffmpeg reported success but wrote nothing" },
        // output written, failure reported
        { "1", "4096", "", 0, "ffmpeg ended with exit status 1 and gave no reason" },
        // killed on the way
        { "0", "4096", "KILL", 0, "ffmpeg was ended by signal 9" },
        // tiny but there: a ratio of inf
        { "0", "500", "", 1, "" },
    };
    int n = 0;
    for ( const Case& c : cases )
    {
        // All three are set on each pass, or a value from the case before would carry over.
        SetFake("FAKE_CONVERT_STATUS", c.status);
        SetFake("FAKE_OUTPUT_BYTES", c.bytes);
        SetFake("FAKE_SIGNAL", c.signal);
        // A new name for each case, so that an output left by an earlier one does not bring up the
        // rename question.
        const wxString input = Put(wxString::Format("case%d.MOV", ++n), 4096);
        A::Log(Frame())->Clear();
        EXPECT_EQ(Frame().ConvertFile(input), c.result) << n;
        const wxString announced = "Convert " + input + wxString::Format(" -> case%d.MPG (qscale 4) ", n);
        if ( c.result == 0 )
            EXPECT_EQ(LogText(), announced + "\n*********** Error executing ffmpeg\n"
                                 "            " + c.reason + "\n");
        else
            EXPECT_EQ(LogText(), announced + "\t         4kB ->          0kB \tCR=inf   Done\n");
    }
}

TEST_F(ConvertFileTest, AQuestionOnStandardInputGetsNoAnswerAndFails)
{
    SetFake("FAKE_ASK", "1");
    // The fake asks on its standard input. The call has to come back with a failure instead of
    // waiting for an answer.
    EXPECT_EQ(Frame().ConvertFile(m_clip), 0);
    // ffmpeg's own word on it is the reason.
    EXPECT_TRUE(LogText().EndsWith("\n*********** Error executing ffmpeg\n"
                                   "            File 'x' already exists. Overwrite? [y/N] Not overwriting - exiting\n"))
        << LogText();
    EXPECT_FALSE(wxFileExists(InFolder("clip.MPG")));
}

TEST_F(ConvertFileTest, MegabytesOfOutputAreDrained)
{
    // A pipe holds far less than 12 MB and blocks its writer when full. If the output were read
    // only after ffmpeg had ended, neither side would get any further.
    SetFake("FAKE_NOISE_MB", "12");
    EXPECT_EQ(Frame().ConvertFile(m_clip), 1);
}

TEST_F(ConvertFileTest, WithoutFfmpegBothRunsFailAndTheSizeStays)
{
    UseNoFfmpeg();
    // SetUp has built a frame with the fake in place; this one is built after ffmpeg has been
    // taken away.
    MakeFrame();
    // Set by hand, so that a failed probe that reset the size would show.
    A::FrameWidth(Frame()) = 320;
    A::FrameHeight(Frame()) = 240;
    A::Log(Frame())->Clear();
    EXPECT_EQ(Frame().ConvertFile(m_clip), 0);
    EXPECT_EQ(LogText(), "Convert " + m_clip + " -> clip.MPG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            ffmpeg could not be started\n");
    EXPECT_EQ(A::FrameWidth(Frame()), 320);
    EXPECT_EQ(A::FrameHeight(Frame()), 240);
}

TEST_F(ConvertFileTest, TheQualityAndFormatAreReadWhenTheConversionStarts)
{
    // Changed after the frame was built and without the slider, so the conversion must read the
    // variable when it starts.
    A::Quality(Frame()) = 17;
    SelectFormat("MJPEG");
    ASSERT_EQ(Frame().ConvertFile(m_clip), 1);
    const Args conversion = FakeCalls().at(1);
    // Index 5 holds the quality only while the size choice is unscaled; a size option would push
    // it to 7.
    EXPECT_EQ(conversion[5], "17");
    EXPECT_TRUE(WritesTo(conversion, InFolder("clip.MJPEG")));
    EXPECT_TRUE(LogText().StartsWith("Convert " + m_clip + " -> clip.MJPEG (qscale 17) "));
}

} // namespace

namespace
{

TEST_F(ConvertFileTest, ANamedPipeIsNeverHandedToFfmpeg)
{
    // Nothing writes to it: whatever opened it to read would wait for ever.
    const wxString pipe = InFolder("MVI_0002.AVI");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0644), 0);
    A::Log(Frame())->Clear();
    EXPECT_EQ(Frame().ConvertFile(pipe), 0);
    // The announcement is logged before the input is turned down, so the log has the same shape as
    // for a failed run.
    EXPECT_EQ(LogText(), "Convert " + pipe + " -> MVI_0002.MPG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            The input is not a plain file: it was not handed to ffmpeg\n");
    // Not even the probe may run, since it would open the pipe as well.
    EXPECT_TRUE(FakeCalls().empty());
}

} // namespace
