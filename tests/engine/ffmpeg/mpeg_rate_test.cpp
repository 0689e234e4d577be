// MPG outputs of clips at any frame rate, read the way the desktop's
// players read them: GStreamer's discoverer and a playback pipeline.
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/failure_reason.h"
#include "engine/ffmpeg/frame_rate.h"

#include <wx/tokenzr.h>

#include <cmath>
#include <vector>

namespace
{

const double SECONDS = 1.0;

// "0:00:01.033333333" in seconds; -1 when it is not such a time.
double GstTime(const wxString& text)
{
    long hours = 0, minutes = 0;
    double seconds = 0;
    wxStringTokenizer parts(text, ":");
    if ( parts.CountTokens() != 3 || !parts.GetNextToken().ToLong(&hours) ||
         !parts.GetNextToken().ToLong(&minutes) || !parts.GetNextToken().ToCDouble(&seconds) )
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

// The time stamps of the pictures a playback pipeline decodes, in order.
std::vector<double> PlayedPictures(const wxString& path)
{
    wxArrayString args;
    args.Add("-v");
    args.Add("filesrc");
    args.Add("location=" + path);
    for ( const char* arg : { "!", "decodebin", "name=d",
                              "d.", "!", "queue", "!", "video/x-raw", "!",
                              "fakesink", "name=pictures", "silent=false", "sync=false",
                              "d.", "!", "queue", "!", "audio/x-raw", "!",
                              "fakesink", "sync=false" } )
        args.Add(arg);
    const CapturedRun run = RunCaptured("/usr/bin/gst-launch-1.0", args, true);
    EXPECT_EQ(run.status, 0) << run.output;

    std::vector<double> stamps;
    wxStringTokenizer lines(wxString::FromUTF8(run.output), "\n");
    while ( lines.HasMoreTokens() )
    {
        const wxString line = lines.GetNextToken();
        if ( line.Find("pictures: last-message = chain") == wxNOT_FOUND )
            continue;
        wxString pts = line.AfterFirst('(').AfterFirst(',').AfterFirst(',');
        wxString time;
        if ( pts.Trim(false).StartsWith("pts: ", &time) )
            stamps.push_back(GstTime(time.BeforeFirst(',')));
    }
    return stamps;
}

// What the discoverer says of a file: "Frame rate" and "Duration".
void Discover(const wxString& path, wxString& rate, double& duration)
{
    wxArrayString args;
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/gst-discoverer-1.0", args, true);
    EXPECT_EQ(run.status, 0) << run.output;
    wxStringTokenizer lines(wxString::FromUTF8(run.output), "\n");
    duration = -1;
    while ( lines.HasMoreTokens() )
    {
        wxString line = lines.GetNextToken().Trim(false), value;
        if ( line.StartsWith("Frame rate: ", &value) )
            rate = value.Trim();
        if ( line.StartsWith("Duration: ", &value) )
            duration = GstTime(value.Trim());
    }
}

TEST(MpegRate, EveryRatePlaysAtItsSpeedForItsWholeLength)
{
    struct Case { const char* rate; const char* size; const char* mpeg; double mpegFps; };
    const Case cases[] = {
        // Rates of MPEG-1: converted as they always were.
        { "25", "40x30", "25/1", 25 },
        { "30000/1001", "40x30", "30000/1001", 30000.0 / 1001 },
        // The others: each frame shown a whole number of times.
        { "15", "", "30/1", 30 },
        { "15", "40x30", "30/1", 30 },
        { "12", "40x30", "24/1", 24 },
        { "10", "40x30", "30/1", 30 },
    };
    TempDir tmp;
    int n = 0;
    for ( const Case& c : cases )
    {
        const wxString what = wxString::Format("%s fps at %s", c.rate, *c.size ? c.size : "1:1");
        SCOPED_TRACE(what.utf8_str().data());
        const wxString clip = tmp.File(wxString::Format("clip%d.AVI", ++n));
        MakeClip(clip, "320x240", SECONDS, wxArrayString(), c.rate);
        const ClipFacts facts = ReadClipFacts(clip);
        ASSERT_TRUE(facts.readable) << facts.reason;

        // The smallest frames at the coarsest quality: several of them
        // share a packet, and a player then has to go by the stream's own
        // frame rate between the packets' time stamps.
        wxArrayString sizeOption;
        if ( *c.size )
        {
            sizeOption.Add("-s");
            sizeOption.Add(c.size);
        }
        const wxString output = tmp.File(wxString::Format(".clip%d.MPG", n));
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
            ConversionArguments(clip, sizeOption, *c.size ? 31 : 4, "MPG",
                                facts.frameRate, output));
        ASSERT_EQ(run.status, 0) << FailureReason(Tail(run.output));

        const long frames = std::lround(SECONDS * c.mpegFps);
        EXPECT_EQ(Ffprobe(output, "r_frame_rate,nb_read_frames"),
                  wxString::Format("%s|%ld", c.mpeg, frames));

        wxString rate;
        double duration = -1;
        Discover(output, rate, duration);
        EXPECT_EQ(rate, wxString(c.mpeg));
        EXPECT_NEAR(duration, SECONDS, 0.15);

        const std::vector<double> stamps = PlayedPictures(output);
        ASSERT_EQ(long(stamps.size()), frames);
        for ( size_t k = 1; k < stamps.size(); ++k )
            EXPECT_NEAR(stamps[k] - stamps[k - 1], 1 / c.mpegFps, 0.001) << "picture " << k;
    }
}

} // namespace
