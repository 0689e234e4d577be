// The sound of every format that has sound, with the real ffmpeg: clips at
// the rates cameras and phones record, mono and stereo, converted the way
// a conversion builds its command, at the best and the smallest quality.
#include "engine_support/captured_run.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/ffmpeg/command_lines.h"
#include "engine/ffmpeg/failure_reason.h"
#include "engine/ffmpeg/output_formats.h"
#include "engine/ffmpeg/sound_options.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <map>

namespace
{

const int RATES[] = { 8000, 11025, 16000, 44100, 48000 };

// What each format's sound comes out at, by the clip's rate: its own where
// the encoder takes it, else the nearest below, else the lowest.
struct Expected { const char* format; int rates[5]; };
const Expected EXPECTED[] = {
    { "MPG", { 16000, 16000, 16000, 44100, 48000 } },
    { "MP4", { 8000, 11025, 16000, 44100, 48000 } },
    { "MOV", { 8000, 11025, 16000, 44100, 48000 } },
    { "MP3", { 8000, 11025, 16000, 44100, 48000 } },
    { "AVI", { 8000, 11025, 16000, 44100, 48000 } },
    { "WAV", { 8000, 11025, 16000, 44100, 48000 } },
    { "FLV", { 11025, 11025, 11025, 44100, 44100 } },
};

// The first sound stream's entries, as "value|value".
wxString ProbeSound(const wxString& path, const char* entries)
{
    return FfprobeStream(path, "a:0", entries, false);
}

// The bytes of the sound's packets, whatever the container.
long SoundBytes(const wxString& path)
{
    const CapturedRun run = RunCaptured("/usr/bin/ffprobe",
        ArgList({ "-v", "error", "-select_streams", "a:0", "-show_entries", "packet=size",
                  "-of", "csv=p=0", path.utf8_str().data() }), true);
    long total = 0, size = 0;
    wxStringTokenizer lines(wxString::FromUTF8(run.output), "\n");
    while ( lines.HasMoreTokens() )
        if ( lines.GetNextToken().Trim().ToLong(&size) )
            total += size;
    return total;
}

// The mean volume above 10 kHz, in dB, as ffmpeg's volumedetect gives it.
double VolumeAbove10kHz(const wxString& path)
{
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
        ArgList({ "-nostdin", "-hide_banner", "-i", path.utf8_str().data(), "-vn", "-af",
                  "highpass=f=10000,highpass=f=10000,volumedetect", "-f", "null", "-" }));
    const wxString text = wxString::FromUTF8(run.output);
    const int at = text.Find("mean_volume: ");
    double volume = -200;
    if ( at != wxNOT_FOUND )
        text.Mid(at + 13).BeforeFirst(' ').ToCDouble(&volume);
    return volume;
}

class SoundRateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        for ( int rate : RATES )
            for ( int channels : { 1, 2 } )
            {
                // A 1 kHz tone, and where the rate holds it one at 12 kHz,
                // the top of voices and music.
                const wxString tones = rate > 24000 ? "0.3*sin(2*PI*1000*t)+0.3*sin(2*PI*12000*t)"
                                                    : "0.5*sin(2*PI*1000*t)";
                const wxString path = s_dir->File(wxString::Format("%d_%d.AVI", rate, channels));
                const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
                    ArgList({ "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=15",
                              "-f", "lavfi", "-i",
                              wxString::Format("aevalsrc=%s:s=%d", tones, rate).utf8_str().data(),
                              "-t", "1", "-c:v", "mjpeg", "-c:a", "pcm_s16le", "-ac",
                              channels == 1 ? "1" : "2", path.utf8_str().data() }));
                ASSERT_EQ(run.status, 0) << run.output;
                s_clips[rate][channels] = path;
            }
    }

    static void TearDownTestSuite()
    {
        s_clips.clear();
        delete s_dir;
        s_dir = nullptr;
    }

    static wxString Convert(const wxString& clip, const wxString& format, int quality)
    {
        const ClipFacts facts = ReadClipFacts(clip);
        EXPECT_TRUE(facts.readable) << facts.reason;
        const wxString output = s_dir->File(wxFileName(clip).GetName() +
                                            wxString::Format(".q%d.%s", quality, format));
        const CapturedRun run = RunCaptured("/usr/bin/ffmpeg",
            ConversionArguments(clip, wxArrayString(), quality, format, facts.frameRate, output,
                                SoundOf(facts)));
        EXPECT_EQ(run.status, 0) << format << ": " << FailureReason(Tail(run.output));
        return output;
    }

    static TempDir* s_dir;
    static std::map<int, std::map<int, wxString>> s_clips;
};

TempDir* SoundRateTest::s_dir = nullptr;
std::map<int, std::map<int, wxString>> SoundRateTest::s_clips;

TEST_F(SoundRateTest, TheClipFactsGiveTheSoundsRateAndChannels)
{
    for ( int rate : RATES )
        for ( int channels : { 1, 2 } )
        {
            const ClipFacts facts = ReadClipFacts(s_clips[rate][channels]);
            EXPECT_EQ(facts.soundRate, rate);
            EXPECT_EQ(facts.soundChannels, channels);
            EXPECT_FALSE(facts.interlaced);
        }
}

TEST_F(SoundRateTest, EachOutputKeepsTheClipsRateAndChannelsAsItsEncoderTakesThem)
{
    size_t formats = 0;
    for ( const OutputFormat& format : OUTPUT_FORMATS )
        formats += format.HasSound();
    ASSERT_EQ(formats, WXSIZEOF(EXPECTED));
    // Every rate into every format, mono and stereo taking turns so that
    // each format meets both.
    for ( size_t f = 0; f < WXSIZEOF(EXPECTED); ++f )
        for ( size_t r = 0; r < WXSIZEOF(RATES); ++r )
        {
            const Expected& expected = EXPECTED[f];
            const int channels = (f + r) % 2 ? 2 : 1;
            SCOPED_TRACE(wxString::Format("%s from %d Hz, %d channels", expected.format,
                                          RATES[r], channels).utf8_str().data());
            const wxString output = Convert(s_clips[RATES[r]][channels], expected.format, 31);
            EXPECT_EQ(ProbeSound(output, "sample_rate,channels"),
                      wxString::Format("%d|%d", expected.rates[r], channels));
        }
}

TEST_F(SoundRateTest, TheSoundsBitRateFollowsTheQuality)
{
    // A phone's sound and a still camera's.
    const wxString clips[] = { s_clips[48000][2], s_clips[11025][1] };
    for ( const Expected& expected : EXPECTED )
        for ( const wxString& clip : clips )
        {
            SCOPED_TRACE(wxString::Format("%s from %s", expected.format, clip).utf8_str().data());
            const long best = SoundBytes(Convert(clip, expected.format, 2));
            const long smallest = SoundBytes(Convert(clip, expected.format, 31));
            EXPECT_GT(smallest, 0);
            // PCM has no bit rate; every other encoder is given one.
            if ( wxString(expected.format) == "WAV" )
                EXPECT_EQ(smallest, best);
            else
                EXPECT_LT(smallest, best) << best << " bytes at 2";
        }
}

TEST_F(SoundRateTest, A48kHzClipsTopIsStillThere)
{
    // A 12 kHz tone read about -27 dB above 10 kHz, and -73 dB once it
    // was resampled to 16 kHz.
    const wxString clip = s_clips[48000][2];
    EXPECT_GT(VolumeAbove10kHz(clip), -35);
    for ( const char* format : { "MP4", "MOV", "AVI", "MP3" } )
        for ( int quality : { 2, 4 } )
        {
            const double volume = VolumeAbove10kHz(Convert(clip, format, quality));
            EXPECT_GT(volume, -40) << format << " at " << quality;
        }
}

} // namespace
