// Every format from clips like those cameras record, with the real ffmpeg,
// built the way a conversion builds its command: FFmpeg's libraries give the
// clip's frame size and rate, as they do before a conversion.
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/failure_reason.h"
#include "engine/ffmpeg/frame_rate.h"
#include "engine/ffmpeg/output_formats.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/tokenzr.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

const int DIVISORS[] = { 1, 2, 4, 8 };

bool SoundOnly(const wxString& format)
{
    return FindOutputFormat(format)->soundOnly;
}

struct ClipKind
{
    const char* name;
    int width, height;
    const char* rate;
    bool sound;
};

// The sizes and rates of camera movie modes, with sound and without; then a
// laptop camera's 1366x768, whose half and quarter are odd.
const ClipKind CLIPS[] = {
    { "1080p30", 1920, 1080, "30", true },
    { "720p25", 1280, 720, "25", false },
    { "vga15", 640, 480, "15", true },
    { "qvga12", 320, 240, "12", false },
    { "wxga30", 1366, 768, "30", true },
};
const size_t CAMERA_CLIPS = 4;

// A clip as the conversion sees it, read by FFmpeg's libraries.
struct Clip
{
    ClipKind kind;
    wxString path;
    int width = 0, height = 0;
    double rate = 0;
    long frames = 0;
    ClipSound sound;
};

// One line of what ffprobe says about the first stream of a kind: the
// entries asked for, separated by "|"; empty when there is none.
wxString Probe(const wxString& path, const char* stream, const char* entries,
               bool countFrames = false)
{
    wxArrayString args;
    for ( const char* arg : { "-v", "error", "-select_streams", stream, "-show_entries" } )
        args.Add(arg);
    args.Add(wxString("stream=") + entries);
    args.Add("-of");
    args.Add("csv=p=0:s=|");
    if ( countFrames )
        args.Add("-count_frames");
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/ffprobe", args, true);
    EXPECT_EQ(run.status, 0) << path << ": " << run.output;
    wxString text = wxString::FromUTF8(run.output);
    return text.Trim();
}

class FormatTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_clips = new TempDir;
        for ( const ClipKind& kind : CLIPS )
        {
            Clip clip;
            clip.kind = kind;
            clip.path = s_clips->File(wxString(kind.name) + ".AVI");
            MakeClip(clip.path, wxString::Format("%dx%d", kind.width, kind.height), 0.25,
                     wxArrayString(), kind.rate, kind.sound);
            ProbeClip(clip);
            s_probed.push_back(clip);
        }
    }

    static void TearDownTestSuite()
    {
        s_probed.clear();
        delete s_clips;
        s_clips = nullptr;
    }

    // As a conversion does it: what the libraries read of the clip.
    static void ProbeClip(Clip& clip)
    {
        const ClipFacts facts = ReadClipFacts(clip.path);
        ASSERT_TRUE(facts.readable) << facts.reason;
        clip.width = facts.width;
        clip.height = facts.height;
        clip.rate = facts.frameRate;
        clip.sound = SoundOf(facts);
        Probe(clip.path, "v:0", "nb_read_frames", true).ToLong(&clip.frames);
    }

    struct Cell
    {
        size_t clip;
        wxString format;
        int choice;
        const char* expectedSize;  // nullptr: the divided size, made even
    };

    // Converts one cell into a file that is already there, as the
    // program's own temporary output is, and checks what comes out.
    void Convert(const Cell& cell)
    {
        const Clip& clip = s_probed[cell.clip];
        const int divisor = DIVISORS[cell.choice];
        const wxString what = wxString::Format("%s as %s at 1/%d", clip.kind.name, cell.format, divisor);
        SCOPED_TRACE(what.utf8_str().data());

        const TempDir out;
        const wxString output = out.File(".output." + cell.format);
        WriteFile(output, 0);
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
            ConversionArguments(clip.path, SizeOption(cell.choice), 4,
                                cell.format, clip.rate, output, clip.sound));
        ASSERT_TRUE(run.started);

        if ( SoundOnly(cell.format) && !clip.kind.sound )
        {
            EXPECT_NE(run.status, 0);
            EXPECT_EQ(FailureReason(Tail(run.output)), "Output file #0 does not contain any stream");
            return;
        }
        ASSERT_EQ(run.status, 0) << FailureReason(Tail(run.output));
        // Only errors are printed, and a conversion that works has none.
        EXPECT_EQ(run.output, "");
        const wxULongLong bytes = wxFileName::GetSize(output);
        ASSERT_GT(bytes, 0u);

        wxString expected = cell.expectedSize ? wxString(cell.expectedSize) : wxString();
        if ( expected.empty() )
        {
            const int width = clip.width / divisor, height = clip.height / divisor;
            expected = wxString::Format("%dx%d", width - width % 2, height - height % 2);
        }
        if ( SoundOnly(cell.format) )
        {
            EXPECT_EQ(Probe(output, "v", "width,height"), "");
            // The clips' own 11025 Hz mono, which both take.
            EXPECT_EQ(Probe(output, "a:0", "sample_rate,channels"), "11025|1");
        }
        else if ( cell.format == "YUV" )
        {
            // Raw pictures have no header to read: every frame, whole, at
            // 12 bits a pixel (the clips' yuvj420p).
            long w = 0, h = 0;
            ASSERT_TRUE(expected.BeforeFirst('x').ToLong(&w) && expected.AfterFirst('x').ToLong(&h));
            EXPECT_EQ(bytes, wxULongLong(clip.frames * w * h * 3 / 2)) << expected;
        }
        else
        {
            EXPECT_EQ(ProbeVideoSize(output), expected);
        }
    }

    static TempDir* s_clips;
    static std::vector<Clip> s_probed;
};

TempDir* FormatTableTest::s_clips = nullptr;
std::vector<Clip> FormatTableTest::s_probed;

TEST_F(FormatTableTest, TheClipFactsGiveEachClipsSizeAndRate)
{
    const double rates[] = { 30, 25, 15, 12, 30 };
    ASSERT_EQ(s_probed.size(), sizeof rates / sizeof rates[0]);
    for ( size_t n = 0; n < s_probed.size(); ++n )
    {
        EXPECT_EQ(s_probed[n].width, s_probed[n].kind.width) << s_probed[n].kind.name;
        EXPECT_EQ(s_probed[n].height, s_probed[n].kind.height) << s_probed[n].kind.name;
        EXPECT_DOUBLE_EQ(s_probed[n].rate, rates[n]) << s_probed[n].kind.name;
        EXPECT_GT(s_probed[n].frames, 1) << s_probed[n].kind.name;
    }
}

TEST_F(FormatTableTest, EveryClipConvertsInEveryFormatAtEverySize)
{
    // Each camera clip in each format, the frame sizes taking turns so that
    // each clip and each format meets every size; then the sizes that came
    // out odd before, in the formats that refused them and the default one.
    std::vector<Cell> cells;
    for ( size_t clip = 0; clip < CAMERA_CLIPS; ++clip )
        for ( size_t format = 0; format < OUTPUT_FORMAT_COUNT; ++format )
            cells.push_back(Cell{ clip, OUTPUT_FORMATS[format].name, int((clip + format) % 4), nullptr });
    for ( const char* format : { "MP4", "MOV", "H264", "MPG" } )
    {
        cells.push_back(Cell{ 0, format, 3, "240x134" });
        cells.push_back(Cell{ 4, format, 1, "682x384" });
        cells.push_back(Cell{ 4, format, 2, "340x192" });
    }
    for ( const Cell& cell : cells )
        Convert(cell);
}

} // namespace
