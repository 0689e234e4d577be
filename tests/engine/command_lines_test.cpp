/*
 * Checks the argument lists handed to ffmpeg and the texts logged about a conversion. The list
 * SizeOption gives is passed on to ConversionArguments, which puts it among the output's options.
 * Names go into the announcement in the escaped form that LoggedName gives.
 */
#include "engine_support/files.h"

#include "engine/command_lines.h"
#include "engine/log_texts.h"

namespace
{

TEST(SizeOption, LeavesTheDivisionToFfmpegForEachClipsOwnFrame)
{
    struct Case { int choice; wxArrayString option; };
    // Choice n divides the frame by 2 to the power n and rounds down to an even size: at choice 1
    // a width of 322 gives trunc(80.5)*2 = 160. The max keeps tiny frames at 2 or more. The
    // backslash stops ffmpeg from taking the comma as the end of the filter. Choices outside 1 to
    // 3 add no option.
    const Case cases[] = {
        { 0, ArgList({}) },
        { 1, ArgList({ "-vf", "scale=max(2\\,trunc(iw/4)*2):max(2\\,trunc(ih/4)*2)" }) },
        { 2, ArgList({ "-vf", "scale=max(2\\,trunc(iw/8)*2):max(2\\,trunc(ih/8)*2)" }) },
        { 3, ArgList({ "-vf", "scale=max(2\\,trunc(iw/16)*2):max(2\\,trunc(ih/16)*2)" }) },
        { -1, ArgList({}) },
        { 4, ArgList({}) },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(SizeOption(c.choice), c.option) << c.choice;
}

TEST(ConversionArguments, InTheirOrderWithTheRatesTheFormatCarries)
{
    struct Case { const char* format; wxArrayString size; int quality; double rate; wxArrayString tail; };
    // Only MPG gets a -r, and only for a rate that MPEG-1 lacks: MP4 at 15 and AVI at 12 go
    // without, as does MPG at an unknown rate of 0.
    const Case cases[] = {
        { "MPG", ArgList({}), 4, 30, ArgList({ "-qscale", "4", "-ar", "16000" }) },
        { "MPG", ArgList({}), 4, 0, ArgList({ "-qscale", "4", "-ar", "16000" }) },
        { "MPG", ArgList({}), 4, 29.97, ArgList({ "-qscale", "4", "-ar", "16000" }) },
        // MPEG-1 has no 15 or 12 fps: each frame is shown twice.
        { "MPG", SizeOption(2), 4, 15, ArgList({ "-vf", "scale=max(2\\,trunc(iw/8)*2):max(2\\,trunc(ih/8)*2)", "-qscale", "4", "-ar", "16000", "-r", "30" }) },
        { "MPG", ArgList({}), 9, 12, ArgList({ "-qscale", "9", "-ar", "16000", "-r", "24" }) },
        { "MP4", ArgList({}), 4, 15, ArgList({ "-qscale", "4", "-ar", "16000" }) },
        { "AVI", SizeOption(1), 31, 12, ArgList({ "-vf", "scale=max(2\\,trunc(iw/4)*2):max(2\\,trunc(ih/4)*2)", "-qscale", "31", "-ar", "16000" }) },
        // FLV carries 44100, 22050 and 11025 Hz sound only.
        { "FLV", ArgList({}), 2, 15, ArgList({ "-qscale", "2", "-ar", "22050" }) },
    };
    for ( const Case& c : cases )
    {
        // The order counts, because ffmpeg applies file options to the next file named: those
        // after the input belong to the output, whose path therefore comes last.
        wxArrayString expected = ArgList({ "-i", "/v/in.MOV", "-map_metadata", "0" });
        for ( const wxString& arg : c.tail )
            expected.Add(arg);
        for ( const char* arg : { "-loglevel", "error", "-progress", "pipe:1", "-nostats", "-y" } )
            expected.Add(arg);
        expected.Add(wxString("/v/.in.") + c.format);
        EXPECT_EQ(ConversionArguments("/v/in.MOV", c.size, c.quality, c.format, c.rate,
                                      wxString("/v/.in.") + c.format),
                  expected) << c.format << " " << c.rate;
    }
}

TEST(SizeReport, WholeKilobytesAndTheirRatio)
{
    struct Case { wxFileOffset in, out; const char* text; };
    // Sizes are cut to whole kilobytes before the ratio is taken, so 1023 and 2047 bytes count as
    // 0 and 1 and give 0.00. The cast on 5 makes the shift 64 bits wide, as 5 GB does not fit an
    // int.
    const Case cases[] = {
        { 1023, 2047, "\t         0kB ->          1kB \tCR=0.00   Done\n" },
        { 10240, 4096, "\t        10kB ->          4kB \tCR=2.50   Done\n" },
        { wxFileOffset(5) << 30, 1 << 20,
          "\t   5242880kB ->       1024kB \tCR=5120.00   Done\n" },
        // Under a kilobyte of output the divisor is zero: printed, not fatal.
        { 4096, 1000, "\t         4kB ->          0kB \tCR=inf   Done\n" },
        { 100, 100, "\t         0kB ->          0kB \tCR=-nan   Done\n" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(SizeReport(c.in, c.out), c.text) << c.in << " " << c.out;
}

TEST(ConversionAnnouncement, EndsWithASpaceForTheOutcome)
{
    EXPECT_EQ(ConversionAnnouncement("/v/clip.MOV", "clip_1.AVI", 4),
              "Convert /v/clip.MOV -> clip_1.AVI (qscale 4) ");
}

TEST(LoggedName, NoNameCanBreakOrMakeUpALogLine)
{
    struct Case { const char* name; const char* shown; };
    // Control characters become visible escapes, so the line break in the second name cannot start
    // a line that reads like a stream's. Accented letters and quotes stay as they are.
    const Case cases[] = {
        { "/v/clip.MOV", "/v/clip.MOV" },
        { "/v/a\nStream #0:0: Video: a, 12 fps.AVI", "/v/a\\nStream #0:0: Video: a, 12 fps.AVI" },
        { "/v/a\r\tb\x1b[2J.AVI", "/v/a\\r\\tb\\x1b[2J.AVI" },
        { "/v/caf\xc3\xa9 \"x\".MOV", "/v/caf\xc3\xa9 \"x\".MOV" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(LoggedName(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.shown)) << c.shown;
    // Both names are escaped, the input's and the output's.
    EXPECT_EQ(ConversionAnnouncement("/v/a\nb.MOV", "a\nb.AVI", 4),
              "Convert /v/a\\nb.MOV -> a\\nb.AVI (qscale 4) ");
}

} // namespace
