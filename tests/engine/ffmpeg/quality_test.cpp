// The Quality setting in every format that has one, with the real ffmpeg:
// one camera clip (4:2:2 Motion-JPEG with sound) converted at 2, 8, 16 and
// 31 the way a conversion builds its command; and the H.264 outputs read
// the way players read them.
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/ffmpeg/failure_reason.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{

// The formats whose encoders obey the setting.
std::vector<wxString> Formats()
{
    std::vector<wxString> formats;
    for ( const OutputFormat& format : OUTPUT_FORMATS )
        if ( format.quality != QualitySetting::Ignored )
            formats.push_back(format.name);
    return formats;
}
const int QUALITIES[] = { 2, 8, 16, 31 };
// 2 s at 320x240 and 30 fps: small enough for seconds, large enough for
// every format to shrink at each step.
const long PICTURES = 60;

// How many pictures a playback pipeline decodes, as a desktop player's
// would; -1 when GStreamer fails. A file with sound has its sound decoded
// too: a sound pad left unlinked would stop the pipeline.
long PlayedPictures(const wxString& path, bool sound)
{
    wxArrayString args;
    args.Add("-v");
    args.Add("filesrc");
    args.Add("location=" + path);
    for ( const char* arg : { "!", "decodebin", "name=d",
                              "d.", "!", "queue", "!", "video/x-raw", "!",
                              "fakesink", "name=pictures", "silent=false", "sync=false" } )
        args.Add(arg);
    if ( sound )
        for ( const char* arg : { "d.", "!", "queue", "!", "audio/x-raw", "!",
                                  "fakesink", "sync=false" } )
            args.Add(arg);
    const CapturedRun run = RunCaptured("/usr/bin/gst-launch-1.0", args, true);
    EXPECT_EQ(run.status, 0) << path << ": " << run.output;
    if ( run.status != 0 )
        return -1;
    long pictures = 0;
    wxStringTokenizer lines(wxString::FromUTF8(run.output), "\n");
    while ( lines.HasMoreTokens() )
        if ( lines.GetNextToken().Find("pictures: last-message = chain") != wxNOT_FOUND )
            ++pictures;
    return pictures;
}

// The types of a QuickTime file's top-level boxes, in file order.
std::vector<std::string> TopLevelBoxes(const wxString& path)
{
    std::vector<std::string> boxes;
    wxFFile file(path, "rb");
    if ( !file.IsOpened() )
        return boxes;
    const wxFileOffset length = file.Length();
    wxFileOffset at = 0;
    while ( at + 8 <= length && file.Seek(at) )
    {
        unsigned char head[16];
        if ( file.Read(head, 8) != 8 )
            break;
        unsigned long long size = 0;
        for ( int n = 0; n < 4; ++n )
            size = size << 8 | head[n];
        boxes.push_back(std::string(reinterpret_cast<char*>(head) + 4, 4));
        // Size 1: a 64-bit size follows; 0: the box runs to the end.
        if ( size == 1 )
        {
            if ( file.Read(head + 8, 8) != 8 )
                break;
            size = 0;
            for ( int n = 8; n < 16; ++n )
                size = size << 8 | head[n];
        }
        else if ( size == 0 )
            break;
        if ( size < 8 )
        {
            boxes.push_back("(broken)");
            break;
        }
        at += wxFileOffset(size);
    }
    return boxes;
}

class QualityTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        s_clip = s_dir->File("MVI_0001.AVI");
        MakeClip(s_clip, "320x240", PICTURES / 30.0, ArgList({ "-pix_fmt", "yuvj422p" }),
                 "30", true);
        const ClipSound sound = SoundOf(ReadClipFacts(s_clip));
        for ( const wxString& format : Formats() )
            for ( int quality : QUALITIES )
            {
                // Into a file that is already there, as the program's own
                // temporary output is.
                const wxString output = s_dir->File(wxString::Format(".q%d.%s", quality, format));
                WriteFile(output, 0);
                const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
                    ConversionArguments(s_clip, wxArrayString(), quality, format, 30, output, sound));
                EXPECT_EQ(run.status, 0) << format << " at " << quality << ": "
                                         << FailureReason(Tail(run.output));
                s_outputs[format][quality] = output;
            }
    }

    static void TearDownTestSuite()
    {
        s_outputs.clear();
        delete s_dir;
        s_dir = nullptr;
    }

    static TempDir* s_dir;
    static wxString s_clip;
    static std::map<wxString, std::map<int, wxString>> s_outputs;
};

TempDir* QualityTest::s_dir = nullptr;
wxString QualityTest::s_clip;
std::map<wxString, std::map<int, wxString>> QualityTest::s_outputs;

TEST_F(QualityTest, EveryFormatWithAQualityShrinksAtEachStepFromBestToSmallest)
{
    ASSERT_EQ(Ffprobe(s_clip, "codec_name,pix_fmt", false), "mjpeg|yuvj422p");
    ASSERT_EQ(Formats().size(), 8u);
    for ( const wxString& format : Formats() )
    {
        std::vector<wxULongLong> sizes;
        for ( int quality : QUALITIES )
            sizes.push_back(wxFileName::GetSize(s_outputs[format][quality]));
        for ( size_t n = 1; n < sizes.size(); ++n )
            EXPECT_LT(sizes[n], sizes[n - 1])
                << format << " at " << QUALITIES[n] << " against " << QUALITIES[n - 1];
        EXPECT_GT(sizes.back(), 0u) << format;
        EXPECT_GE(sizes.front().ToDouble(), 1.5 * sizes.back().ToDouble())
            << format << ": " << sizes.front() << " bytes at 2, " << sizes.back() << " at 31";
    }
}

TEST_F(QualityTest, H264OutputsAreHighProfile420InTheLimitedRangeAndPlay)
{
    for ( const char* format : { "MP4", "MOV", "H264" } )
        for ( int quality : QUALITIES )
        {
            SCOPED_TRACE(wxString::Format("%s at %d", format, quality).utf8_str().data());
            const wxString output = s_outputs[format][quality];
            const wxArrayString stream =
                wxSplit(Ffprobe(output, "codec_name,profile,pix_fmt,color_range", false), '|');
            ASSERT_EQ(stream.size(), 4u);
            EXPECT_EQ(stream[0], "h264");
            EXPECT_TRUE(stream[1] == "Constrained Baseline" || stream[1] == "Main" ||
                        stream[1] == "High") << stream[1];
            EXPECT_EQ(stream[2], "yuv420p");
            // Full range ("pc") is what the camera wrote, and what players
            // of H.264 show washed out or too dark.
            EXPECT_TRUE(stream[3] == "tv" || stream[3] == "unknown") << stream[3];
            EXPECT_EQ(PlayedPictures(output, format != wxString("H264")), PICTURES);
        }
}

TEST_F(QualityTest, Mp4AndMovHaveTheirIndexBeforeTheirPictures)
{
    for ( const char* format : { "MP4", "MOV" } )
        for ( int quality : QUALITIES )
        {
            const std::vector<std::string> boxes = TopLevelBoxes(s_outputs[format][quality]);
            wxString order;
            for ( const std::string& box : boxes )
                order += wxString(box) + " ";
            const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
            const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
            ASSERT_NE(moov, boxes.end()) << format << ": " << order;
            ASSERT_NE(mdat, boxes.end()) << format << ": " << order;
            EXPECT_LT(moov, mdat) << format << " at " << quality << ": " << order;
        }
}

} // namespace
