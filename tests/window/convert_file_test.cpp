/*
 * Converts one file at a time with the fake ffmpeg and checks what it was called with, the
 * output's name, the log and the result, 1 for converted and 0 for not. SetUp leaves a ready clip
 * and an empty record of calls, so FakeCalls() holds conversions only, in order. Format, quality
 * and the FAKE_ settings are set before the call they are meant for. The last test goes through
 * the selection and Convert instead of ConvertFile.
 */
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <algorithm>

namespace
{

using Args = std::vector<std::string>;

// The name in the bytes the file system uses, so that it can be compared with a recorded argument.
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
        // 10240 bytes are the 10kB in the log line of the first test, where 10 / 4 gives the ratio
        // 2.50.
        m_clip = Put("clip.MOV", 10240);
        // The start-up check is not part of what these tests look at.
        wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
        // Made again empty, so that FakeCalls().at(0) is the first conversion and the size counts
        // conversions alone.
        wxFileName::Mkdir(m_calls);
    }

    wxString m_clip;
};

TEST_F(ConvertFileTest, WithTheDefaultsOneFfmpegConvertsToMpg)
{
    ASSERT_EQ(ConvertFile(m_clip), 1);

    const wxString output = InFolder("clip.MPG");
    const CallList calls = FakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The last argument is left out here: it is where ffmpeg writes, which WritesTo compares with
    // the output.
    EXPECT_EQ(Args(calls[0].begin(), calls[0].end() - 1),
              (Args{ "-i", Bytes(m_clip), "-map_metadata", "0", "-map", "0:V:0?", "-map", "0:a?", "-qscale", "4",
                     "-loglevel", "error", "-progress", "pipe:1", "-nostats", "-y" }));
    EXPECT_TRUE(WritesTo(calls[0], output));
    EXPECT_TRUE(wxFileExists(output));
    EXPECT_EQ(LogText(), "Convert " + m_clip + " -> clip.MPG (qscale 4) "
                         "\t        10kB ->          4kB \tCR=2.50   Done\n");
    EXPECT_NE(StatusText(2), "");
}

TEST_F(ConvertFileTest, AClipThatCannotBeReadIsNotHandedToFfmpeg)
{
    const wxString noise = InFolder("noise.MOV");
    WriteFile(noise, 5000, 'n');
    // The clip is read before ffmpeg is started: noise fails there, with the reason in the log and
    // no call recorded. The Convert line is written all the same.
    EXPECT_EQ(ConvertFile(noise), 0);
    EXPECT_EQ(FakeCalls().size(), 0u);
    EXPECT_EQ(LogText(), "Convert " + noise + " -> noise.MPG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            The clip cannot be read: Invalid data found when processing input\n");
    EXPECT_FALSE(wxFileExists(InFolder("noise.MPG")));
}

TEST_F(ConvertFileTest, FlvGetsARateItCarries)
{
    // A phone's 48 kHz sound: FLV holds 44100, 22050 and 11025 Hz only.
    const wxString phone = InFolder("phone.MOV");
    MakeClip(phone, "32x32", 0.2, ArgList({ "-ar", "48000" }), "30", true);
    SelectFormat("FLV");
    ASSERT_EQ(ConvertFile(phone), 1);
    const Args conversion = FakeCalls().at(0);
    const auto rate = std::find(conversion.begin(), conversion.end(), "-ar");
    ASSERT_NE(rate, conversion.end());
    EXPECT_EQ(Args(rate, rate + 4), (Args{ "-ar", "44100", "-ac", "1" }));
    EXPECT_TRUE(WritesTo(conversion, InFolder("phone.FLV")));
}

TEST_F(ConvertFileTest, HostileNamesStayOneArgumentEach)
{
    // The names carry what a shell would act on (quotes, a dollar sign, backticks, a semicolon), a
    // leading dash and letters outside ASCII. Each has to reach ffmpeg whole, as the one argument
    // after -i.
    const char* const names[] = {
        "with space.MOV", "double\"quote.MOV", "single'quote.MOV", "$(touch pwned).MOV",
        "back`touch pwned`tick.MOV", "semi;touch pwned.MOV", "-y.MOV", "Zürich été.MOV",
    };
    size_t call = 0;
    for ( const char* raw : names )
    {
        const wxString name = wxString::FromUTF8(raw);
        const wxString input = Put(name);
        ASSERT_EQ(ConvertFile(input), 1) << raw;
        const wxString output = wxFileName(input).GetPathWithSep() +
                                wxFileName(input).GetName() + ".MPG";
        const CallList calls = FakeCalls();
        ASSERT_EQ(calls.size(), call + 1);
        const Args& conversion = calls[call];
        EXPECT_EQ(Args(conversion.begin(), conversion.end() - 1),
                  (Args{ "-i", Bytes(input), "-map_metadata", "0", "-map", "0:V:0?", "-map", "0:a?", "-qscale", "4",
                     "-loglevel", "error", "-progress", "pipe:1", "-nostats", "-y" }));
        EXPECT_TRUE(WritesTo(conversion, output));
        EXPECT_TRUE(wxFileExists(output)) << raw;
        call += 1;
    }
    // A shell that ran one of the names would have made pwned, in the clips' folder or in the
    // current one.
    EXPECT_FALSE(wxFileExists(InFolder("pwned")));
    EXPECT_FALSE(wxFileExists(wxFileName(wxGetCwd(), "pwned").GetFullPath()));
}

TEST_F(ConvertFileTest, AnExistingOutputIsNeverOverwritten)
{
    SelectFormat("AVI");
    const wxString taken = Put("clip.AVI", 3);
    const std::string before = ReadFile(taken);
    Put("clip_1.AVI", 3);

    SeenMessage seen;
    int result = -1;
    wxTEST_DIALOG(result = ConvertFile(m_clip), ExpectRename(wxID_YES, &seen));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen.message, "File " + taken + " exists. Rename? (no abort conversion)");
    // The name a yes gives it, past the numbered one that is taken too.
    EXPECT_EQ(seen.extended, "Yes saves it as clip_2.AVI. No leaves this file unconverted.");
    EXPECT_EQ(seen.caption, "File exists");
    // The mask keeps the bits for buttons, icon and centring: the box has Yes and No, with no OK,
    // Cancel or icon.
    EXPECT_EQ(seen.style & (wxYES_NO | wxOK | wxCANCEL | wxICON_MASK | wxCENTRE), wxYES_NO);
    EXPECT_TRUE(seen.hasParent);
    EXPECT_TRUE(WritesTo(FakeCalls().at(0), InFolder("clip_2.AVI")));
    EXPECT_TRUE(wxFileExists(InFolder("clip_2.AVI")));
    EXPECT_TRUE(LogText().StartsWith("Convert " + m_clip + " -> clip_2.AVI (qscale 4) "));
    EXPECT_EQ(ReadFile(taken), before);

    // No: nothing logged, nothing run, nothing touched.
    const wxString log = LogText();
    const size_t runs = FakeCalls().size();
    wxTEST_DIALOG(result = ConvertFile(m_clip), ExpectRename(wxID_NO, &seen));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(LogText(), log);
    EXPECT_EQ(FakeCalls().size(), runs);
    // clip_2.AVI exists by now, so a Yes would have given clip_3.AVI.
    EXPECT_FALSE(wxFileExists(InFolder("clip_3.AVI")));
}

TEST_F(ConvertFileTest, AnInputAlreadyInTheFormatIsAlwaysAsked)
{
    const wxString input = Put("movie.MPG", 2048);
    const std::string before = ReadFile(input);
    SeenMessage seen;
    int result = -1;
    // The output name of an MPG input is the input itself, so it asks although no earlier output
    // is there, and the new file becomes movie_1.MPG.
    wxTEST_DIALOG(result = ConvertFile(input), ExpectRename(wxID_YES, &seen));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(WritesTo(FakeCalls().at(0), InFolder("movie_1.MPG")));
    EXPECT_EQ(ReadFile(input), before);

    // Anything at the name counts as taken, a folder as well.
    const wxString noExtension = Put("noext");
    wxFileName::Mkdir(InFolder("noext.MPG"));
    wxTEST_DIALOG(result = ConvertFile(noExtension), ExpectRename(wxID_YES, &seen));
    EXPECT_TRUE(WritesTo(FakeCalls().back(), InFolder("noext_1.MPG")));
}

TEST_F(ConvertFileTest, AnInputWithoutExtensionGainsOne)
{
    const wxString input = Put("clip");
    ASSERT_EQ(ConvertFile(input), 1);
    EXPECT_TRUE(WritesTo(FakeCalls().at(0), input + ".MPG"));
    EXPECT_TRUE(wxFileExists(input + ".MPG"));
}

TEST_F(ConvertFileTest, OnlyAnOutputThatIsThereCountsAsConverted)
{
    struct Case { const char* status; const char* bytes; const char* signal; int result;
                  const char* reason; };
    // Converted needs exit status 0, no signal and an output with something in it; each of the
    // first three cases breaks one of these. In the last, sizes count in whole kB: 4096 bytes are
    // 4, 500 bytes are 0, and 4 / 0 is logged as inf.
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
        // All three are set in each round, since a value left from the case before would mix into
        // this one.
        SetFake("FAKE_CONVERT_STATUS", c.status);
        SetFake("FAKE_OUTPUT_BYTES", c.bytes);
        SetFake("FAKE_SIGNAL", c.signal);
        // A new name for each case, so that no earlier output is in the way and brings up the
        // question.
        const wxString input = Put(wxString::Format("case%d.MOV", ++n), 4096);
        Frame().Log()->Clear();
        EXPECT_EQ(ConvertFile(input), c.result) << n;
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
    // The conversion has to end by itself: a fake left waiting for an answer would hold up the
    // test.
    EXPECT_EQ(ConvertFile(m_clip), 0);
    // ffmpeg's own word on it is the reason.
    EXPECT_TRUE(LogText().EndsWith("\n*********** Error executing ffmpeg\n"
                                   "            File 'x' already exists. Overwrite? [y/N] Not overwriting - exiting\n"))
        << LogText();
    EXPECT_FALSE(wxFileExists(InFolder("clip.MPG")));
}

TEST_F(ConvertFileTest, MegabytesOfOutputAreDrained)
{
    // A pipe holds only a limited amount. If nobody read it, the fake would block in writing and
    // the conversion would not end.
    SetFake("FAKE_NOISE_MB", "12");
    EXPECT_EQ(ConvertFile(m_clip), 1);
}

TEST_F(ConvertFileTest, WithoutFfmpegTheConversionFailsWithItsReason)
{
    UseNoFfmpeg();
    // A new frame, since the one from SetUp started with the fake in place.
    MakeFrame();
    Frame().Log()->Clear();
    EXPECT_EQ(ConvertFile(m_clip), 0);
    EXPECT_EQ(LogText(), "Convert " + m_clip + " -> clip.MPG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            ffmpeg could not be started\n");
}

TEST_F(ConvertFileTest, TheQualityAndFormatAreReadWhenTheConversionStarts)
{
    SetQuality(17);
    SelectFormat("MJPEG");
    ASSERT_EQ(ConvertFile(m_clip), 1);
    const Args conversion = FakeCalls().at(0);
    // The index belongs to this format: in the MPG list of the first test the quality is at 9,
    // after the two arguments of the sound's -map. Here it comes two places earlier, so the index
    // cannot be carried over to another format unchecked.
    EXPECT_EQ(conversion[7], "17");
    EXPECT_TRUE(WritesTo(conversion, InFolder("clip.MJPEG")));
    EXPECT_TRUE(LogText().StartsWith("Convert " + m_clip + " -> clip.MJPEG (qscale 17) "));
}

} // namespace

namespace
{

TEST_F(ConvertFileTest, ANamedPipeIsNeverHandedToFfmpeg)
{
    // Nothing writes to it: whatever opened it to read would wait for ever.
    // A pipe is never selected; here one takes the clip's name between the
    // selection and the conversion.
    const wxString pipe = Put("MVI_0002.AVI");
    // Selected while it is still a plain file. The selection keeps the path, so only a check made
    // when the conversion starts can find the pipe.
    Frame().SelectFiles({ pipe });
    ASSERT_TRUE(wxRemoveFile(pipe));
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0644), 0);
    Frame().Log()->Clear();
    Convert();
    EXPECT_EQ(LogText(), "Convert " + pipe + " -> MVI_0002.MPG (qscale 4) "
                         "\n*********** Error executing ffmpeg\n"
                         "            The input is not a plain file: it was not handed to ffmpeg\n");
    EXPECT_TRUE(FakeCalls().empty());
}

} // namespace
