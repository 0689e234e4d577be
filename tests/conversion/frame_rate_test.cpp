/*
 * Checks how a clip's frame rate is read from the text ffmpeg prints about it, and which rate an
 * MPEG-1 output is then given. The reading is tried on real probes of freshly made clips and on
 * handwritten stream lines. ProbedFrameRate gives 0 where it finds no rate, and MpegFrameRate
 * answers 0 with an empty string, which leaves the choice to ffmpeg.
 */
#include "support/captured_run.h"
#include "support/frame_fixture.h"

#include "conversion/command_lines.h"
#include "conversion/frame_rate.h"

namespace
{

TEST(ProbedFrameRate, ReadsTheRateFromTheProbeOfRealClips)
{
    struct Case { const char* rate; double expected; };
    // The expected rates are the two-decimal figures ffmpeg prints, not the exact fractions:
    // 30000/1001 is 29.97003 and comes back as 29.97.
    const Case cases[] = {
        { "15", 15 }, { "12", 12 }, { "25", 25 }, { "30000/1001", 29.97 },
        { "24000/1001", 23.98 }, { "25/2", 12.5 },
    };
    TempDir tmp;
    for ( const Case& c : cases )
    {
        const wxString clip = tmp.File(wxString::Format("clip-%g.AVI", c.expected));
        MakeClip(clip, "160x120", 0.3, wxArrayString(), c.rate);
        const CapturedRun probe =
            RunCaptured("/usr/bin/ffmpeg", ProbeArguments(clip, tmp.File("dummy.jpg")));
        // Every round writes its image to this same name, so it is removed before the next clip is
        // probed.
        wxRemoveFile(tmp.File("dummy.jpg"));
        ASSERT_EQ(probe.status, 0) << probe.output;
        EXPECT_DOUBLE_EQ(ProbedFrameRate(probe.output), c.expected) << c.rate;
        // What Tail keeps of the text must still give the same rate.
        EXPECT_DOUBLE_EQ(ProbedFrameRate(Tail(probe.output, 2000)), c.expected) << c.rate;
    }
}

TEST(ProbedFrameRate, GoesByTheInputsFirstVideoStreamOnly)
{
    // This stream line belongs to the output, so its 15 fps must not be read: alone it gives 0.
    const char* const output =
        "Output #0, image2, to '/tmp/p/dummy.jpg':\n"
        "  Stream #0:0: Video: mjpeg, yuvj420p(pc, progressive), 320x240, q=2-31, 200 kb/s, 15 fps, 15 tbn\n";
    struct Case { std::string text; double expected; };
    // The tbr figure wins over fps (29.54 fps with 30 tbr gives 30) unless it is far higher, as
    // 90k is. A "k" means thousands, so 1k tbr without fps gives 1000. Rates inside a file name or
    // on a second video stream are passed over.
    const Case cases[] = {
        { "", 0 },
        // No video: a sound file.
        { "Input #0, wav, from 'a.WAV':\n"
          "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 16000 Hz, mono, s16, 256 kb/s\n", 0 },
        // The probe's own image does not count.
        { output, 0 },
        { "Input #0, avi, from '/v/25 fps, 25 tbr.AVI':\n"
          "  Duration: 00:00:03.00, start: 0.000000, bitrate: 1556 kb/s\n"
          "  Stream #0:0: Video: mjpeg (Baseline) (MJPG / 0x47504A4D), yuvj420p(pc, bt470bg/unknown/unknown), "
          "320x240 [SAR 1:1 DAR 4:3], 1468 kb/s, 15 fps, 15 tbr, 15 tbn\n"
          "  Stream #0:1: Video: mjpeg, 30 fps, 30 tbr, 30 tbn\n" + std::string(output), 15 },
        { "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), "
          "320x240, 375 kb/s, 29.97 fps, 29.97 tbr, 30k tbn (default)\r\n", 29.97 },
        // A variable rate: ffmpeg goes by the base rate, unless it is far
        // above the average.
        { "  Stream #0:0: Video: h264, 1280x720, 29.54 fps, 30 tbr, 90k tbn\n", 30 },
        { "  Stream #0:0: Video: h264, 1280x720, 29.54 fps, 90k tbr, 90k tbn\n", 29.54 },
        { "  Stream #0:0: Video: h264, 1280x720, 29.54 fps, 90k tbn\n", 29.54 },
        { "  Stream #0:0: Video: mjpeg, 1280x720, 1k tbr, 1k tbn\n", 1000 },
        { "  Stream #0:0: Video: mjpeg, 1280x720, 0.0100 fps, 0.0100 tbr\n", 0.01 },
        { "  Stream #0:0 -> #0:0 (mjpeg (native) -> mjpeg (native))\n", 0 },
    };
    for ( const Case& c : cases )
        EXPECT_DOUBLE_EQ(ProbedFrameRate(c.text), c.expected) << c.text;
}

TEST(MpegFrameRate, RatesMpegOneHasAreKeptOthersRepeatEachFrame)
{
    struct Case { double rate; const char* mpeg; };
    // The smallest multiple that is an MPEG-1 rate is taken: 5 gives 25 (five times), not 30 (six
    // times). A rate rounded by the probe finds its fraction: 14.99 doubled is 29.98, close enough
    // for 30000/1001.
    const Case cases[] = {
        // ffmpeg's own choice, as the clips have always been converted.
        { 0, "" }, { -1, "" },
        { 23.98, "" }, { 24, "" }, { 25, "" }, { 29.97, "" }, { 30, "" },
        { 50, "" }, { 59.94, "" }, { 60, "" }, { 120, "" }, { 1000, "" },
        // Between 19.5 and 24 ffmpeg moves the rate to 23.976 on its own.
        { 20, "" }, { 23, "" },
        // Below, each frame is shown 2, 3 ... times.
        { 15, "30" }, { 12, "24" }, { 10, "30" }, { 14.99, "30000/1001" },
        { 12.5, "25" }, { 7.5, "30" }, { 6, "24" }, { 5, "25" }, { 11.99, "24000/1001" },
        { 1, "24" }, { 8, "24" },
        // No whole multiple: unevenly.
        { 19, "30" }, { 16, "30" }, { 7, "30" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(MpegFrameRate(c.rate), c.mpeg) << c.rate;
}

} // namespace
