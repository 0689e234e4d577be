// Interlaced clips, as camcorders record them (1080i in MPEG-TS), with the
// real ffmpeg: each frame's two fields become one whole frame before it is
// scaled, at the clip's own frame rate; progressive clips are left alone.
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/failure_reason.h"

namespace
{

// ffmpeg's idet counts of a file's frames: "TFF|BFF|Progressive".
wxString Fields(const wxString& path)
{
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
        ArgList({ "-nostdin", "-hide_banner", "-i", path.utf8_str().data(), "-an", "-vf", "idet",
                  "-f", "null", "-" }));
    const wxString text = wxString::FromUTF8(run.output);
    const int at = text.Find("Multi frame detection:");
    if ( at == wxNOT_FOUND )
        return "?";
    long tff = -1, bff = -1, progressive = -1;
    const wxString line = text.Mid(at).BeforeFirst('\n');
    line.AfterFirst('T').AfterFirst(':').Trim(false).BeforeFirst(' ').ToLong(&tff);
    line.AfterFirst('B').AfterFirst(':').Trim(false).BeforeFirst(' ').ToLong(&bff);
    line.AfterFirst('P').AfterFirst(':').Trim(false).BeforeFirst(' ').ToLong(&progressive);
    return wxString::Format("%ld|%ld|%ld", tff, bff, progressive);
}

class MotionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        // 50 fields a second woven into 25 frames, top field first, coded
        // as interlaced: a camcorder's 1080i50.
        s_interlaced = s_dir->File("00001.MTS");
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
            ArgList({ "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=50",
                      "-t", "1", "-vf", "tinterlace=interleave_top,fieldorder=tff", "-c:v", "libx264",
                      "-preset", "ultrafast", "-flags", "+ilme+ildct", "-x264opts", "tff=1",
                      "-f", "mpegts", s_interlaced.utf8_str().data() }));
        ASSERT_EQ(run.status, 0) << run.output;
        s_progressive = s_dir->File("MVI_0001.AVI");
        MakeClip(s_progressive, "320x240", 1, wxArrayString(), "25", false);
    }

    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static wxArrayString Arguments(const wxString& clip, int sizeChoice, const wxString& output)
    {
        const ClipFacts facts = ReadClipFacts(clip);
        EXPECT_TRUE(facts.readable) << facts.reason;
        return ConversionArguments(clip, DeinterlacedSizeOption(SizeOption(sizeChoice), facts.interlaced),
                                   4, "MP4", facts.frameRate, output, SoundOf(facts));
    }

    static TempDir* s_dir;
    static wxString s_interlaced;
    static wxString s_progressive;
};

TempDir* MotionTest::s_dir = nullptr;
wxString MotionTest::s_interlaced;
wxString MotionTest::s_progressive;

TEST_F(MotionTest, AnInterlacedClipBecomesWholeFramesAtItsOwnRate)
{
    const ClipFacts facts = ReadClipFacts(s_interlaced);
    ASSERT_TRUE(facts.interlaced);
    EXPECT_DOUBLE_EQ(facts.frameRate, 25);
    // MPEG-TS lists the stream under its program too.
    EXPECT_EQ(Ffprobe(s_interlaced, "field_order,nb_read_frames").BeforeFirst('\n'), "tt|25");

    for ( int sizeChoice : { 0, 1 } )
    {
        SCOPED_TRACE(sizeChoice == 0 ? "at 1:1" : "at 1/2");
        const wxString output = s_dir->File(wxString::Format("00001.%d.MP4", sizeChoice));
        const wxArrayString args = Arguments(s_interlaced, sizeChoice, output);
        EXPECT_NE(args.Index("-vf"), wxNOT_FOUND);
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", args);
        ASSERT_EQ(run.status, 0) << FailureReason(Tail(run.output));
        // One frame for each of the clip's frames, each a whole picture.
        EXPECT_EQ(Ffprobe(output, "width,height,field_order,r_frame_rate,nb_read_frames"),
                  sizeChoice == 0 ? "1920|1080|progressive|25/1|25" : "960|540|progressive|25/1|25");
        const wxArrayString fields = wxSplit(Fields(output), '|');
        ASSERT_EQ(fields.size(), 3u) << Fields(output);
        long tff = 0, bff = 0, progressive = 0;
        fields[0].ToLong(&tff);
        fields[1].ToLong(&bff);
        fields[2].ToLong(&progressive);
        // idet takes a few rebuilt frames of the moving pattern for woven
        // ones (4 of 25); the clip's are all woven.
        EXPECT_GT(progressive, 3 * (tff + bff)) << Fields(output);
    }
    // The clip itself reads as interlaced to the same filter.
    const wxArrayString clipFields = wxSplit(Fields(s_interlaced), '|');
    ASSERT_EQ(clipFields.size(), 3u);
    long clipTff = 0, clipProgressive = -1;
    clipFields[0].ToLong(&clipTff);
    clipFields[2].ToLong(&clipProgressive);
    EXPECT_GE(clipTff, 20);
    EXPECT_EQ(clipProgressive, 0);
}

TEST_F(MotionTest, AProgressiveClipIsNotDeinterlaced)
{
    EXPECT_FALSE(ReadClipFacts(s_progressive).interlaced);
    for ( int sizeChoice : { 0, 1 } )
    {
        const wxArrayString args = Arguments(s_progressive, sizeChoice, "/tmp/x.MP4");
        for ( const wxString& arg : args )
            EXPECT_EQ(arg.Find("bwdif"), wxNOT_FOUND) << arg;
        EXPECT_EQ(args.Index("-vf") != wxNOT_FOUND, sizeChoice != 0);
    }
}

} // namespace
