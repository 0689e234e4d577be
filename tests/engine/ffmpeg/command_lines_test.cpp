/*
 * Compares the argument lists built for ffmpeg, and the log lines about a conversion, with their
 * exact expected text; no ffmpeg is run here. SizeOption, StreamMapping and QualityOptions are
 * checked on their own, and ConversionArguments is checked for how it joins such pieces with the
 * rate and sound options. Because order matters to ffmpeg, whole lists are compared, so an
 * argument that is added, dropped or moved fails a test. The last tests fix the log's number
 * layout and the escaping of file names.
 */
#include "engine_support/files.h"

#include "engine/ffmpeg/command_lines.h"
#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/ffmpeg/quality_options.h"

namespace
{

// Choices 1 to 3 halve, quarter and eighth each side, rounded down to an even number: at choice 1
// a width of 1366 gives trunc(341.5)*2 = 682. The max keeps a tiny frame from reaching 0. The
// backslash before a comma keeps ffmpeg from reading it as the start of the next filter. A choice
// outside the range, such as -1 or 4, leaves the size alone.
TEST(SizeOption, LeavesTheDivisionToFfmpegForEachClipsOwnFrame)
{
    struct Case { int choice; wxArrayString option; };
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

TEST(ConversionArguments, InTheirOrderWithTheRatesTheFormatCarriesForAClipWithoutSound)
{
    // The tail is what stands between the stream mapping and the fixed options: size, then
    // quality, then a rate if one is forced. A rate of 0 adds no -r, and neither do 12 or 15 fps
    // outside MPG.
    struct Case { const char* format; wxArrayString size; int quality; double rate; wxArrayString tail; };
    const Case cases[] = {
        { "MPG", ArgList({}), 4, 30, ArgList({ "-qscale", "4" }) },
        { "MPG", ArgList({}), 4, 0, ArgList({ "-qscale", "4" }) },
        { "MPG", ArgList({}), 4, 29.97, ArgList({ "-qscale", "4" }) },
        // MPEG-1 has no 15 or 12 fps: each frame is shown twice.
        { "MPG", SizeOption(2), 4, 15, ArgList({ "-vf", "scale=max(2\\,trunc(iw/8)*2):max(2\\,trunc(ih/8)*2)", "-qscale", "4", "-r", "30" }) },
        { "MPG", ArgList({}), 9, 12, ArgList({ "-qscale", "9", "-r", "24" }) },
        // H.264 in 4:2:0, which every player takes, at a rate factor; MP4
        // and MOV with their index in front.
        { "MP4", ArgList({}), 4, 15, ArgList({ "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-crf", "20.6" }) },
        { "MOV", SizeOption(1), 31, 30, ArgList({ "-vf", "scale=max(2\\,trunc(iw/4)*2):max(2\\,trunc(ih/4)*2)", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-crf", "40.0" }) },
        { "H264", ArgList({}), 2, 30, ArgList({ "-pix_fmt", "yuv420p", "-crf", "14.0" }) },
        // MP3 takes its quality per stream.
        { "MP3", ArgList({}), 16, 30, ArgList({ "-q:a", "4.3" }) },
        { "AVI", SizeOption(1), 31, 12, ArgList({ "-vf", "scale=max(2\\,trunc(iw/4)*2):max(2\\,trunc(ih/4)*2)", "-qscale", "31" }) },
        { "MJPEG", ArgList({}), 17, 30, ArgList({ "-qscale", "17" }) },
        { "FLV", ArgList({}), 2, 15, ArgList({ "-qscale", "2" }) },
        // No quality to set: as they always were.
        { "WAV", ArgList({}), 8, 30, ArgList({ "-qscale", "8" }) },
        { "YUV", SizeOption(3), 4, 30, ArgList({ "-vf", "scale=max(2\\,trunc(iw/16)*2):max(2\\,trunc(ih/16)*2)", "-qscale", "4" }) },
        { "GIF", ArgList({}), 31, 30, ArgList({ "-qscale", "31" }) },
    };
    for ( const Case& c : cases )
    {
        wxArrayString expected = ArgList({ "-i", "/v/in.MOV", "-map_metadata", "0" });
        // Taken from StreamMapping itself, so this test only fixes where the mapping stands; the
        // StreamMapping test fixes what it holds.
        for ( const wxString& arg : StreamMapping(c.format) )
            expected.Add(arg);
        for ( const wxString& arg : c.tail )
            expected.Add(arg);
        // -progress pipe:1 sends progress to standard output in a form a program can read,
        // -nostats drops the usual status line, and -y keeps ffmpeg from stopping to ask about an
        // existing file.
        for ( const char* arg : { "-loglevel", "error", "-progress", "pipe:1", "-nostats", "-y" } )
            expected.Add(arg);
        // The output comes last because ffmpeg applies options to the file named after them;
        // anything behind it would no longer affect this output.
        expected.Add(wxString("/v/.in.") + c.format);
        EXPECT_EQ(ConversionArguments("/v/in.MOV", c.size, c.quality, c.format, c.rate,
                                      wxString("/v/.in.") + c.format),
                  expected) << c.format << " " << c.rate;
    }
}

// A capital V picks video streams but passes over attached pictures such as cover art. The
// question mark makes a mapping optional, so a clip without sound does not fail on 0:a?.
TEST(StreamMapping, EverySoundTrackWhereTheFormatCarriesSeveral)
{
    struct Case { const char* format; wxArrayString mapping; };
    const Case cases[] = {
        { "MPG", ArgList({ "-map", "0:V:0?", "-map", "0:a?" }) },
        { "MP4", ArgList({ "-map", "0:V:0?", "-map", "0:a?" }) },
        { "MOV", ArgList({ "-map", "0:V:0?", "-map", "0:a?" }) },
        { "AVI", ArgList({ "-map", "0:V:0?", "-map", "0:a?" }) },
        // One sound track only: the first.
        { "FLV", ArgList({ "-map", "0:V:0?", "-map", "0:a:0?" }) },
        { "MP3", ArgList({ "-map", "0:a:0?" }) },
        { "WAV", ArgList({ "-map", "0:a:0?" }) },
        // Pictures only.
        { "GIF", ArgList({ "-map", "0:V:0?" }) },
        { "MJPEG", ArgList({ "-map", "0:V:0?" }) },
        { "H264", ArgList({ "-map", "0:V:0?" }) },
        { "YUV", ArgList({ "-map", "0:V:0?" }) },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(StreamMapping(c.format), c.mapping) << c.format;
}

// Only the rate and channel count are set in the ClipSound, so the 64k is worked out by
// ConversionArguments. These options belong before -loglevel, with the rest of the output's
// options.
TEST(ConversionArguments, TheSoundOptionsFollowThePictureOnes)
{
    ClipSound sound;
    sound.present = true;
    sound.rate = 48000;
    sound.channels = 2;
    EXPECT_EQ(ConversionArguments("/v/in.MTS", ArgList({}), 31, "MPG", 25, "/v/.in.MPG", sound),
              ArgList({ "-i", "/v/in.MTS", "-map_metadata", "0", "-map", "0:V:0?", "-map", "0:a?",
                        "-qscale", "31",
                        "-ar", "48000", "-ac", "2", "-b:a", "64k",
                        "-loglevel", "error", "-progress", "pipe:1", "-nostats", "-y", "/v/.in.MPG" }));
}

// Scaling first would mix lines of the two fields, which the deinterlacer could then no longer
// separate. Both filters must share one -vf, joined by a plain comma, since ffmpeg does not add up
// repeated -vf options for a stream. send_frame puts out one frame for each frame read, so the
// frame rate stays as it was.
TEST(DeinterlacedSizeOption, TheDeinterlacerGoesBeforeTheScaleAndOnlyForInterlacedClips)
{
    const wxString bwdif = "bwdif=mode=send_frame:parity=auto:deint=all";
    EXPECT_EQ(DeinterlacedSizeOption(SizeOption(0), false), ArgList({}));
    EXPECT_EQ(DeinterlacedSizeOption(SizeOption(1), false), SizeOption(1));
    EXPECT_EQ(DeinterlacedSizeOption(SizeOption(0), true), ArgList({ "-vf", bwdif }));
    EXPECT_EQ(DeinterlacedSizeOption(SizeOption(1), true),
              ArgList({ "-vf", bwdif + ",scale=max(2\\,trunc(iw/4)*2):max(2\\,trunc(ih/4)*2)" }));
}

// The quality is first held to 2 to 31, which also keeps the logarithm away from zero and negative
// numbers. Quality 8 then gives 14 + 9.5 ln 4 = 27.17, written 27.2. For MP3 the same range is
// spread over 0 to 9 as (q - 2) * 9 / 29, so 17 gives 4.66, written 4.7. The other formats listed
// here get the number unchanged as -qscale.
TEST(QualityOptions, EachEncoderInTheSettingItObeys)
{
    struct Case { const char* format; int quality; wxArrayString options; };
    const Case cases[] = {
        // A rate factor of 14 + 9.5 ln(q/2), with one decimal and a point.
        { "MP4", 2, ArgList({ "-crf", "14.0" }) },
        { "MP4", 3, ArgList({ "-crf", "17.9" }) },
        { "MOV", 8, ArgList({ "-crf", "27.2" }) },
        { "H264", 16, ArgList({ "-crf", "33.8" }) },
        { "MP4", 31, ArgList({ "-crf", "40.0" }) },
        // The MP3 encoder's 0 to 9, evenly.
        { "MP3", 2, ArgList({ "-q:a", "0.0" }) },
        { "MP3", 4, ArgList({ "-q:a", "0.6" }) },
        { "MP3", 8, ArgList({ "-q:a", "1.9" }) },
        { "MP3", 17, ArgList({ "-q:a", "4.7" }) },
        { "MP3", 31, ArgList({ "-q:a", "9.0" }) },
        // Beyond the slider's ends: the nearest end, never a factor or a
        // VBR quality the encoder refuses.
        { "MP4", 0, ArgList({ "-crf", "14.0" }) },
        { "H264", -5, ArgList({ "-crf", "14.0" }) },
        { "MOV", 99, ArgList({ "-crf", "40.0" }) },
        { "MP3", 1, ArgList({ "-q:a", "0.0" }) },
        { "MP3", 32, ArgList({ "-q:a", "9.0" }) },
        { "MPG", 6, ArgList({ "-qscale", "6" }) },
        { "GIF", 2, ArgList({ "-qscale", "2" }) },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(QualityOptions(c.format, c.quality), c.options) << c.format << " " << c.quality;
}

// Both sizes are cut to whole kilobytes before the ratio is taken: 1023 and 2047 bytes become 0
// and 1, so the ratio reads 0.00 and not 0.50. The division is in floating point, which is why a
// zero divisor yields inf or nan instead of stopping the program.
TEST(SizeReport, WholeKilobytesAndTheirRatio)
{
    struct Case { wxFileOffset in, out; const char* text; };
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

// Control characters turn into visible escapes, so a line break cannot start a false log line and
// an escape sequence cannot clear a terminal. Quotes and accented letters stay as they are.
TEST(LoggedName, NoNameCanBreakOrMakeUpALogLine)
{
    struct Case { const char* name; const char* shown; };
    const Case cases[] = {
        { "/v/clip.MOV", "/v/clip.MOV" },
        { "/v/a\nStream #0:0: Video: a, 12 fps.AVI", "/v/a\\nStream #0:0: Video: a, 12 fps.AVI" },
        { "/v/a\r\tb\x1b[2J.AVI", "/v/a\\r\\tb\\x1b[2J.AVI" },
        { "/v/caf\xc3\xa9 \"x\".MOV", "/v/caf\xc3\xa9 \"x\".MOV" },
    };
    // FromUTF8 on both sides keeps the accented name independent of the locale the test runs in.
    for ( const Case& c : cases )
        EXPECT_EQ(LoggedName(wxString::FromUTF8(c.name)), wxString::FromUTF8(c.shown)) << c.shown;
    // The announcement escapes both names itself, so callers hand it the raw ones.
    EXPECT_EQ(ConversionAnnouncement("/v/a\nb.MOV", "a\nb.AVI", 4),
              "Convert /v/a\\nb.MOV -> a\\nb.AVI (qscale 4) ");
}

} // namespace
