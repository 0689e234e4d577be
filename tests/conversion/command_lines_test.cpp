/*
 * Checks the functions that build ffmpeg's argument lists and the log texts around a conversion,
 * by comparing their results with literal ones. They work from their parameters alone, so no frame
 * or ffmpeg is started. Arguments are compared as whole arrays, which makes their order part of
 * the check.
 */
#include "support/frame_fixture.h"

#include "conversion/command_lines.h"

namespace
{

// Lets an expected argument list be written in place; Args({}) is the empty list.
wxArrayString Args(std::initializer_list<const char*> items)
{
    wxArrayString args;
    for ( const char* item : items )
        args.Add(item);
    return args;
}

TEST(SizeOption, DividesTheFrameTruncatingWidthFirst)
{
    struct Case { int choice, width, height; wxArrayString option; };
    // Divisors are 2, 4 and 8 for choices 1 to 3, and fractions are dropped: 1270 / 8 is 158.75
    // and gives 158. Choice 0 and those outside the list, -1 and 4, give no option.
    const Case cases[] = {
        { 0, 640, 480, Args({}) },
        { 1, 640, 480, Args({ "-s", "320x240" }) },
        { 2, 640, 480, Args({ "-s", "160x120" }) },
        { 3, 640, 480, Args({ "-s", "80x60" }) },
        { 3, 1270, 720, Args({ "-s", "158x90" }) },
        { 1, 641, 479, Args({ "-s", "320x239" }) },
        { 2, 0, 0, Args({ "-s", "0x0" }) },
        { -1, 640, 480, Args({}) },
        { 4, 640, 480, Args({}) },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(SizeOption(c.choice, c.width, c.height), c.option)
            << c.choice << " " << c.width << "x" << c.height;
}

TEST(ConversionArguments, InTheirOrderWithTheRateTheFormatCarries)
{
    // The audio rate depends on the format: FLV gets 22050, the other two 16000.
    EXPECT_EQ(ConversionArguments("/v/in.MOV", Args({}), 4, "MPG", "/v/in.MPG"),
              Args({ "-i", "/v/in.MOV", "-map_metadata", "0", "-qscale", "4", "-ar", "16000", "-y", "/v/in.MPG" }));
    EXPECT_EQ(ConversionArguments("/v/in.MOV", Args({ "-s", "320x240" }), 31, "AVI", "/v/in.AVI"),
              Args({ "-i", "/v/in.MOV", "-map_metadata", "0", "-s", "320x240", "-qscale", "31", "-ar", "16000",
                     "-y", "/v/in.AVI" }));
    EXPECT_EQ(ConversionArguments("/v/in.MOV", Args({}), 2, "FLV", "/v/in.FLV"),
              Args({ "-i", "/v/in.MOV", "-map_metadata", "0", "-qscale", "2", "-ar", "22050", "-y", "/v/in.FLV" }));
}

TEST(ProbeArguments, OneFrameAsAnImage)
{
    EXPECT_EQ(ProbeArguments("/v/in.MOV", "/tmp/p/dummy.jpg"),
              Args({ "-an", "-t", "0:0:0.001", "-i", "/v/in.MOV", "-frames:v", "1",
                     "-f", "image2", "/tmp/p/dummy.jpg" }));
}

TEST(SizeReport, WholeKilobytesAndTheirRatio)
{
    struct Case { wxFileOffset in, out; const char* text; };
    // The ratio is that of the whole kilobytes, not of the bytes: 1023 and 2047 bytes become 0 and
    // 1, hence 0.00. The 5 GB input needs a 64-bit size.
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
    // The outcome is appended to this same log line later, so there is no newline.
    EXPECT_EQ(ConversionAnnouncement("/v/clip.MOV", "clip_1.AVI", 4),
              "Convert /v/clip.MOV -> clip_1.AVI (qscale 4) ");
}

} // namespace
