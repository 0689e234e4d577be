// A format of pictures alone drops a clip's sound, one of sound alone its
// picture: such a clip goes only where the user said that may be, whoever
// started the run.
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/run/conversion_run.h"
#include "engine/ffmpeg/dropped_streams.h"
#include "engine/texts/log_texts.h"

#include <wx/filefn.h>

#include <functional>
#include <string>

namespace
{

// Builds facts for a clip that was read without trouble. The track count follows the sound flag,
// so the two cannot contradict each other; fields not set here keep the values ClipFacts starts
// with.
ClipFacts Facts(bool video, bool sound)
{
    ClipFacts facts;
    facts.readable = true;
    facts.hasVideo = video;
    facts.hasSound = sound;
    facts.soundTracks = sound ? 1 : 0;
    return facts;
}

TEST(DroppedStreamReason, NamesWhatTheFormatLeavesOutUnlessAllowed)
{
    // An empty reason means the format loses nothing of this clip: YUV of a silent clip or WAV of
    // a clip without picture drops no stream, and MPG, FLV and MP4 get no complaint either.
    struct Case
    {
        const char* format;
        bool video, sound;
        const char* reason;  // without leave
    } const cases[] = {
        { "H264", true, true, "its sound is not in its output (H264 keeps only the picture)" },
        { "GIF", true, true, "its sound is not in its output (GIF keeps only the picture)" },
        { "MJPEG", true, true, "its sound is not in its output (MJPEG keeps only the picture)" },
        { "YUV", true, true, "its sound is not in its output (YUV keeps only the picture)" },
        { "YUV", true, false, "" },
        { "MP3", true, true, "its picture is not in its output (MP3 keeps only the sound)" },
        { "WAV", true, true, "its picture is not in its output (WAV keeps only the sound)" },
        { "WAV", false, true, "" },
        { "MPG", true, true, "" },
        { "FLV", true, true, "" },
        { "MP4", false, true, "" },
    };
    for ( const Case& c : cases )
    {
        const ClipFacts clip = Facts(c.video, c.sound);
        EXPECT_EQ(DroppedStreamReason(c.format, clip, false), wxString(c.reason)) << c.format;
        // With leave given, the same clip and format must yield no reason at all, even in the rows
        // that name one without it.
        EXPECT_EQ(DroppedStreamReason(c.format, clip, true), wxString()) << c.format;
    }
}

// Hashes the whole content, so that equal sums before and after a run show the clip was left
// untouched. Such hashes are comparable within one run of the program, which is all that is needed
// here.
size_t Sum(const wxString& path)
{
    return std::hash<std::string>()(ReadFile(path));
}

TEST(DroppedStreams, AClipWithSoundIsKeptUnlessItsSoundMayGo)
{
    TempDir tmp;
    for ( const char* format : { "H264", "GIF", "MJPEG" } )
    {
        for ( bool mayGo : { false, true } )
        {
            // The name carries format and leave, for instance MVI_GIF_1.AVI, because all six runs
            // share one directory and must not meet each other's clips or outputs.
            const wxString input =
                tmp.File(wxString::Format("MVI_%s_%d.AVI", format, mayGo ? 1 : 0));
            MakeClip(input, "160x120", 0.5);
            // A silent clip would lose nothing in these formats, and the case without leave would
            // then have no reason to keep it.
            ASSERT_TRUE(ReadClipFacts(input).hasSound);
            const size_t before = Sum(input);

            RunSettings settings;
            settings.ffmpeg = "/usr/bin/ffmpeg";
            settings.format = format;
            // Deletion has to be asked for, or finding the input still there would prove nothing.
            settings.deleteInputs = true;
            settings.streamsMayGo = mayGo;
            settings.countLine = false;
            FakeHost host;
            ConversionRun run(host, host.Plan(settings, { input }));
            ASSERT_TRUE(RunToEnd(run, host));
            const wxString output = wxFileName(input).GetPathWithSep() +
                                    wxFileName(input).GetName() + "." + format;
            // Checked with and without leave: the conversion itself must have worked, so a kept
            // clip is kept for its sound and not because of a failed run.
            EXPECT_TRUE(ReadClipFacts(output).hasVideo) << host.Log();
            if ( mayGo )
            {
                EXPECT_FALSE(wxFileExists(input)) << host.Log();
                EXPECT_TRUE(host.Log().EndsWith(DeletedText(input))) << host.Log();
            }
            else
            {
                // Stops the test here if the clip is gone, since the next check reads its content.
                ASSERT_TRUE(wxFileExists(input)) << host.Log();
                EXPECT_EQ(Sum(input), before);
                EXPECT_TRUE(host.deleted.empty());
                EXPECT_TRUE(host.Log().EndsWith(
                    "*********** File " + input + " kept: its sound is not in its output (" +
                    format + " keeps only the picture)\n")) << host.Log();
            }
        }
    }
}

// The opposite loss: WAV has no room for the picture. streamsMayGo is not set, so this also holds
// the default of RunSettings to mean that no leave was given.
TEST(DroppedStreams, AClipWithPictureIsKeptFromASoundOnlyFormatUnlessItMayGo)
{
    TempDir tmp;
    const wxString input = tmp.File("MVI_0001.AVI");
    MakeClip(input, "160x120", 0.5);
    const size_t before = Sum(input);
    RunSettings settings;
    settings.ffmpeg = "/usr/bin/ffmpeg";
    settings.format = "WAV";
    settings.deleteInputs = true;
    settings.countLine = false;
    FakeHost host;
    ConversionRun run(host, host.Plan(settings, { input }));
    ASSERT_TRUE(RunToEnd(run, host));
    // The output has its sound, so the missing picture is the one ground left for keeping the
    // clip.
    EXPECT_TRUE(ReadClipFacts(tmp.File("MVI_0001.WAV")).hasSound) << host.Log();
    ASSERT_TRUE(wxFileExists(input));
    EXPECT_EQ(Sum(input), before);
    EXPECT_TRUE(host.Log().EndsWith("*********** File " + input + " kept: its picture is not in "
                                    "its output (WAV keeps only the sound)\n")) << host.Log();
}

} // namespace
