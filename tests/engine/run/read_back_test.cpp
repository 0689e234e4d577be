// What the read-back before a deletion lets through: each stream of the
// output held to the clip's own length, and the output decoded whole. The
// bad outputs are real files made beforehand with the real ffmpeg, which
// the fake ffmpeg writes as its output; the healthy ones come from the real
// ffmpeg in every format.
#include "engine_support/captured_run.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"
#include "engine/texts/log_texts.h"
#include "engine/ffmpeg/output_decode.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/file.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

size_t Sum(const wxString& path)
{
    return std::hash<std::string>()(ReadFile(path));
}

void Ffmpeg(const std::vector<wxString>& args)
{
    wxArrayString all = ArgList({ "-nostdin", "-loglevel", "error", "-y" });
    for ( const wxString& arg : args )
        all.Add(arg);
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", all);
    ASSERT_TRUE(run.started && run.status == 0) << run.output;
}

// Bytes of no stream written over the file's middle, as a bad card or a
// broken copy leaves them.
void Garble(const wxString& path)
{
    wxFile file(path, wxFile::read_write);
    ASSERT_TRUE(file.IsOpened());
    std::string junk(16 * 1024, '\0');
    unsigned seed = 7;
    for ( char& byte : junk )
        byte = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    ASSERT_TRUE(file.Seek(file.Length() / 2));
    ASSERT_EQ(file.Write(junk.data(), junk.size()), junk.size());
}

// An MP4 whose picture and sound last that long, each cut on its own.
std::function<void(const wxString&)> Mp4Lasting(const wxString& picture, const wxString& sound)
{
    return [=](const wxString& output) {
        Ffmpeg({ "-f", "lavfi", "-t", picture, "-i", "testsrc2=size=160x120:rate=30", "-f",
                 "lavfi", "-t", sound, "-i", "sine=frequency=440:sample_rate=11025", "-pix_fmt",
                 "yuv420p", output });
    };
}

class ReadBackTest : public FakeRunTest
{
protected:
    void TearDown() override { SetBeforeDecode(nullptr); }

    wxString ConvertDeleting(const wxString& ffmpeg, const wxString& input, const wxString& format,
                             int sizeChoice = 0)
    {
        RunSettings settings;
        settings.ffmpeg = ffmpeg;
        settings.format = format;
        settings.sizeChoice = sizeChoice;
        settings.deleteInputs = true;
        // Sound alone, or the picture alone, may go: asked and answered.
        settings.streamsMayGo = true;
        settings.countLine = false;
        FakeHost host;
        std::vector<wxString> asked;
        ConversionRun run(host, AnsweredAlike(settings, { input }, true, asked));
        EXPECT_TRUE(RunToEnd(run, host));
        return host.Log();
    }
};

TEST_F(ReadBackTest, AnOutputThatDoesNotHoldTheWholeClipKeepsIt)
{
    const wxString clip = m_tmp.File("clip.avi"), brief = m_tmp.File("brief.avi");
    MakeClip(clip, "160x120", 4.0);
    MakeClip(brief, "160x120", 0.4);
    const wxString mpg = m_tmp.File("whole.MPG");
    Ffmpeg({ "-i", clip, "-qscale", "4", "-ar", "16000", mpg });

    struct Case
    {
        const char* what;
        wxString clip;
        const char* format;
        std::function<void(const wxString& output)> make;
        // Run on the output as the read-back opens it.
        std::function<void(const wxString&)> meanwhile;
        wxString reason;
    };
    const Case cases[] = {
        // The container lasts as long as its longest stream.
        { "a picture that ends early", clip, "MP4", Mp4Lasting("0.52", "4"), nullptr,
          OutputPictureShortReason(0.5333, 4.0) },
        { "a sound that ends early", clip, "MP4", Mp4Lasting("4", "1"), nullptr,
          OutputSoundShortReason(1.0, 4.0) },
        { "garbage in the middle", clip, "MPG",
          [&mpg](const wxString& output) {
              ASSERT_TRUE(wxCopyFile(mpg, output));
              Garble(output);
          },
          nullptr, "its output does not decode: " },
        // Once under the fixed half second the read-back allowed.
        { "a tenth of a short clip", brief, "MPG",
          [&brief](const wxString& output) {
              Ffmpeg({ "-i", brief, "-t", "0.04", "-qscale", "4", "-ar", "16000", output });
          },
          nullptr, OutputPictureShortReason(0.0667, 0.4) },
        // As a helper of ffmpeg's could after ffmpeg ended: the read-back
        // sees the file as it is when it reads it.
        { "cut after ffmpeg ended", clip, "MPG",
          [&mpg](const wxString& output) { ASSERT_TRUE(wxCopyFile(mpg, output)); },
          [](const wxString& output) {
              ASSERT_EQ(truncate(output.fn_str(), wxFileName::GetSize(output).GetValue() / 2), 0);
          },
          "its output does not decode: " },
    };
    int n = 0;
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        const wxString made = m_tmp.File(wxString::Format("made%d.%s", ++n, c.format));
        c.make(made);
        const wxString input = InFolder(wxString::Format("MVI_%04d.avi", n));
        ASSERT_TRUE(wxCopyFile(c.clip, input));
        const size_t before = Sum(input);
        m_fake.Set("FAKE_OUTPUT_FROM", made);
        m_fake.Set("FAKE_PROGRESS_US", "4000000");
        SetBeforeDecode(c.meanwhile);
        const wxString log = ConvertDeleting(m_fake.Path(), input, c.format);
        SetBeforeDecode(nullptr);
        EXPECT_NE(log.Find("\n*********** File " + input + " kept: " + c.reason), wxNOT_FOUND)
            << log;
        // A clip deleted reads as empty.
        EXPECT_EQ(Sum(input), before) << log;
    }
}

TEST_F(ReadBackTest, HealthyOutputsOfEveryFormatPassAndTheirClipsGo)
{
    const wxString camera = m_tmp.File("camera.avi"), slow = m_tmp.File("slow.avi");
    MakeClip(camera, "640x480", 2.0);
    // MPEG-1 knows no 12 fps: its frames are shown twice at 24.
    MakeClip(slow, "640x480", 2.0, wxArrayString(), "12");
    struct Case
    {
        const char* format;
        int sizeChoice;
        const wxString& clip;
    };
    std::vector<Case> cases;
    for ( const char* format :
          { "MPG", "AVI", "MP4", "MOV", "FLV", "MP3", "WAV", "GIF", "MJPEG", "H264" } )
        for ( int sizeChoice : { 0, 1 } )
            cases.push_back({ format, sizeChoice, camera });
    cases.push_back({ "MPG", 0, slow });
    int n = 0;
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(wxString::Format("%s at size %d from %s", c.format, c.sizeChoice, c.clip)
                         .utf8_str()
                         .data());
        const wxString input = InFolder(wxString::Format("MVI_%04d.avi", ++n));
        ASSERT_TRUE(wxCopyFile(c.clip, input));
        const wxString log = ConvertDeleting("/usr/bin/ffmpeg", input, c.format, c.sizeChoice);
        EXPECT_TRUE(log.EndsWith("File " + input + " deleted\n")) << log;
        EXPECT_FALSE(wxFileExists(input));
        const wxString output = InFolder(wxString::Format("MVI_%04d.%s", n, c.format));
        const DecodedOutput decoded = DecodeWhole(output);
        EXPECT_EQ(decoded.errors, 0);
        EXPECT_GT(std::max(decoded.videoSeconds,
                           decoded.soundSeconds.empty() ? 0.0 : decoded.soundSeconds.front()),
                  1.9);
    }
}

// Decodes side by side, as a run's are, each count the errors of their own
// output only.
TEST_F(ReadBackTest, DecodesSideBySideCountEachTheirOwnErrors)
{
    const wxString clip = m_tmp.File("clip.avi");
    MakeClip(clip, "320x240", 3.0);
    const wxString healthy = m_tmp.File("healthy.MPG"), garbled = m_tmp.File("garbled.MPG");
    Ffmpeg({ "-i", clip, "-qscale", "4", "-ar", "16000", healthy });
    ASSERT_TRUE(wxCopyFile(healthy, garbled));
    Garble(garbled);
    const std::vector<wxString> outputs = { healthy, garbled, healthy, garbled };
    std::vector<DecodedOutput> decoded(outputs.size());
    std::vector<std::thread> threads;
    for ( size_t i = 0; i < outputs.size(); ++i )
        threads.emplace_back([&, i] { decoded[i] = DecodeWhole(outputs[i]); });
    for ( std::thread& thread : threads )
        thread.join();
    for ( size_t i = 0; i < outputs.size(); ++i )
    {
        EXPECT_TRUE(decoded[i].opened) << outputs[i];
        EXPECT_EQ(decoded[i].errors > 0, outputs[i] == garbled) << outputs[i];
    }
}

} // namespace
