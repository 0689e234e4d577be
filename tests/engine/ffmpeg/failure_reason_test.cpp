/*
 * Checks how the text ffmpeg prints on a failure is reduced to one reason for the log. The fixture
 * runs the real ffmpeg with arguments from ConversionArguments, cuts the output with Tail and
 * hands the rest to FailureReason. Its input clips are made once and shared by its tests, while
 * outputs go to a directory that each test gets afresh. The other tests use written samples, for
 * broken bytes, overlong lines, silent endings and a full disk.
 */
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/failure_reason.h"
#include "engine/texts/log_texts.h"

#include <wx/filename.h>

namespace
{

// What the real ffmpeg says when a conversion cannot be done.
class FailureReasonTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_clips = new TempDir;
        // Each input is there to fail in its own way: MPEG-1 has no rate of 15, the silent clip
        // leaves a sound format with no stream, and notes.AVI is 3000 letters with a clip's
        // extension.
        MakeClip(s_clips->File("15fps.AVI"), "320x240", 0.3, wxArrayString(), "15");
        MakeClip(s_clips->File("silent.AVI"), "320x240", 0.3, wxArrayString(), "30", false);
        WriteFile(s_clips->File("notes.AVI"), 3000, 'n');
    }

    static void TearDownTestSuite()
    {
        delete s_clips;
        s_clips = nullptr;
    }

    static wxString Clip(const wxString& name) { return s_clips->File(name); }

    // The reason ffmpeg gives for a conversion into output; it must fail.
    wxString Reason(const wxString& input, const wxArrayString& size, const wxString& format,
                    double rate, const wxString& output)
    {
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
            ConversionArguments(input, size, 4, format, rate, output));
        // These are EXPECT and not ASSERT because googletest's ASSERT macros work only in
        // functions returning void. After a failed check the function therefore goes on and still
        // returns a reason.
        EXPECT_TRUE(run.started);
        EXPECT_NE(run.status, 0) << output;
        return FailureReason(Tail(run.output));
    }

    wxString Output(const wxString& format) const { return m_out.File("out." + format); }

    // Static, since SetUpTestSuite runs before any fixture object exists; m_out below belongs to
    // the object, and googletest makes a new one for each test.
    static TempDir* s_clips;
    TempDir m_out;
};

TempDir* FailureReasonTest::s_clips = nullptr;

TEST_F(FailureReasonTest, IsTheLastMessageOfTheRealFfmpeg)
{
    // The name of a clip that is not UTF-8, as a camera's card may hold.
    const std::string bytes = std::string(m_out.Path().fn_str()) + "/clip\xe9.AVI";
    // wxConvFileName is the conversion wxWidgets uses for file names, so the odd byte can reach
    // ffmpeg's command line. No such file is created: the expected failure is that it is missing,
    // with byte 0xE9 shown as octal 351.
    const wxString strange(bytes.c_str(), *wxConvFileName);
    // wxString is empty when a conversion fails, and the case would then test an empty name
    // instead of a strange one.
    ASSERT_FALSE(strange.empty());

    struct Case { wxString input; wxArrayString size; const char* format; double rate; wxString output; wxString reason; };
    const Case cases[] = {
        // The rate not given: ffmpeg's own choice for MPEG-1.
        { Clip("15fps.AVI"), ArgList({}), "MPG", 0, Output("MPG"), "MPEG-1/2 does not support 15/1 fps" },
        { Clip("15fps.AVI"), ArgList({ "-s", "240x135" }), "MP4", 15, Output("MP4"),
          "height not divisible by 2 (240x135)" },
        { Clip("silent.AVI"), ArgList({}), "MP3", 30, Output("MP3"), "Output file #0 does not contain any stream" },
        { Clip("silent.AVI"), ArgList({}), "WAV", 30, Output("WAV"), "Output file #0 does not contain any stream" },
        { Clip("15fps.AVI"), ArgList({ "-s", "0x0" }), "AVI", 15, Output("AVI"), "Invalid frame size: 0x0." },
        { Clip("notes.AVI"), ArgList({}), "AVI", 0, Output("AVI"),
          Clip("notes.AVI") + ": Invalid data found when processing input" },
        { strange, ArgList({}), "MPG", 0, Output("MPG"),
          m_out.Path() + "/clip\\351.AVI: No such file or directory" },
        { Clip("15fps.AVI"), ArgList({}), "GIF", 15, m_out.Path() + "/gone/out.GIF",
          m_out.Path() + "/gone/out.GIF: No such file or directory" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(Reason(c.input, c.size, c.format, c.rate, c.output), c.reason) << c.output;
}

TEST_F(FailureReasonTest, TheEndOfALongErrorOutputStillHoldsIt)
{
    // A broken clip makes the decoder complain about every frame: the
    // reason comes after all of that, in the last 64 KiB.
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
        ConversionArguments(Clip("15fps.AVI"), ArgList({}), 4, "MPG", 0, Output("MPG")));
    // The noise goes in front of real output. At 200 KiB it is over three times what Tail keeps,
    // so a cut is certain and falls within the noise unless the real output is itself very long.
    std::string noisy;
    while ( noisy.size() < 200 * 1024 )
        noisy += "[mjpeg @ 0x5581d1c0a240] overread 8\n";
    const std::string tail = Tail(noisy + run.output);
    // The exact size shows that the text was cut, and that the reason below was found in what
    // remained.
    ASSERT_EQ(tail.size(), 64u * 1024);
    EXPECT_EQ(FailureReason(tail), "MPEG-1/2 does not support 15/1 fps");
}

TEST(FailureReason, PassesOverSummariesPrefixesAndBrokenBytes)
{
    struct Case { std::string tail; wxString reason; };
    // Prefixes such as "[flv @ 0x...]" and level flags come off, even when doubled, but brackets
    // without an address stay. In the flv sample the last two lines are summaries, so the reason
    // is the line before them. A stray byte at the very start is dropped as half a character,
    // others become octal, and control characters become question marks. "?!" stands in a literal
    // of its own because two question marks and an exclamation mark form a trigraph before C++17.
    const Case cases[] = {
        { "", "" },
        { "\n\n  \n", "" },
        // The level flag of -loglevel, should ffmpeg be run with it.
        { "[flv @ 0x55940ee455c0] [error] FLV does not support sample rate 16000, choose from (44100, 22050, 11025)\n"
          "[flv @ 0x55940ee455c0] [error] Audio codec mp3 not compatible with flv\n"
          "[error] Could not write header for output file #0 (incorrect codec parameters ?): Function not implemented\n"
          "[error] Error initializing output stream 0:1 -- \n",
          "Audio codec mp3 not compatible with flv" },
        { "[swscaler @ 0x5637a8a6ca00] [swscaler @ 0x5637a8a79cc0] deprecated pixel format used\n",
          "deprecated pixel format used" },
        { "[mjpeg @ 0x559e3eb3ce80] overread 8\n    Last message repeated 3 times\n", "overread 8" },
        // Only a summary: better than nothing.
        { "Error initializing output stream 0:1 -- \nConversion failed!\n",
          "Error initializing output stream 0:1 --" },
        // Cut in the middle of a line, and of a character.
        { "\xa9t\xc3\xa9.AVI: No such file or directory",
          wxString::FromUTF8("t\xc3\xa9.AVI: No such file or directory") },
        { "rtis\xc3\xa9 \xe9t\xe9\r\n", wxString::FromUTF8("rtis\xc3\xa9 ") + "\\351t\\351" },
        { "bad\x1b[0m name\x07\t!\n", "bad?[0m name?" "?!" },
        { "[not a context] reason\n", "[not a context] reason" },
        { "no line feed at the end", "no line feed at the end" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(FailureReason(c.tail), c.reason) << c.tail;

    // One enormous line: cut, and said to be.
    const wxString longest = FailureReason(std::string(100000, 'x') + "\n");
    EXPECT_EQ(longest, wxString(400, 'x') + "...");
    // Each 0xC3 lacks its second byte and takes several characters once written as an escape. The
    // limit of 400 must count the characters written, not the bytes read, which with the three
    // dots gives 403.
    const wxString accents = FailureReason("a" + std::string(50000, '\xc3') + "\n");
    EXPECT_EQ(accents.length(), 403u);
    EXPECT_TRUE(accents.EndsWith("...")) << accents;
}

TEST(FailureReason, TheLineUnderTheErrorLine)
{
    // Eleven asterisks and a space make twelve columns, the same as the reason's indent, so the
    // reason stands right under the words of the error line.
    EXPECT_EQ(CONVERSION_ERROR + ReasonLine("MPEG-1/2 does not support 15/1 fps"),
              "\n*********** Error executing ffmpeg\n"
              "            MPEG-1/2 does not support 15/1 fps\n");

    // A message in the output wins over the status. Without one, and a blank line counts as none,
    // a positive status is reported as an exit status and a negative one as a signal, so -9 reads
    // as signal 9.
    struct Case { std::string tail; int status; wxString reason; };
    const Case cases[] = {
        { "Invalid frame size: 0x0.\n", 1, "Invalid frame size: 0x0." },
        { "", 1, "ffmpeg ended with exit status 1 and gave no reason" },
        { "\n", 255, "ffmpeg ended with exit status 255 and gave no reason" },
        { "", -9, "ffmpeg was ended by signal 9" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(FfmpegFailureReason(c.tail, c.status), c.reason) << c.status;

    for ( const ShownText& text : { REASON_NOT_A_PLAIN_FILE, REASON_EMPTY_OUTPUT, REASON_NOT_STARTED } )
    {
        const wxString reason = text;
        // An empty text would pass the comparison below and still leave the user a blank line
        // under the error.
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(ReasonLine(reason), wxString("            ") + reason + "\n");
    }
}

TEST(SaysDiskFull, WhatFfmpegPrintsWhenTheOutputsVolumeIsFull)
{
    // As Debian's ffmpeg 5.1 printed it, writing to a full tmpfs.
    EXPECT_TRUE(SaysDiskFull("av_interleaved_write_frame(): No space left on device\n"
                             "    Last message repeated 1 times\n"
                             "Error writing trailer of /media/card/out.mpg: No space left on device\n"
                             "Error closing file /media/card/out.mpg: No space left on device\n"));
    // Another failure, or no output at all, must not be taken for a full disk.
    EXPECT_FALSE(SaysDiskFull("Invalid frame size: 0x0.\n"));
    EXPECT_FALSE(SaysDiskFull(""));
}

} // namespace
