// A clip is known by its content, not by its name: a camera names its
// clips alike on every card, and clips of one length are of one size. And
// whatever kept a clip on its conversion keeps it on every later run that
// finds its output made already. The real ffmpeg, with the sums of every
// clip before and after.
#include "engine_support/captured_run.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"
#include "engine/disk/keep_rules.h"
#include "engine/texts/log_texts.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <errno.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// What a camera writes: DV of 2 s, the same number of bytes whatever the
// pictures.
void MakeDvClip(const wxString& path, const char* pattern)
{
    wxArrayString args;
    for ( const char* arg : { "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i" } )
        args.Add(arg);
    args.Add(wxString(pattern) + "=size=720x576:rate=25");
    for ( const char* arg : { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                              "-t", "2", "-c:v", "dvvideo", "-s", "720x576", "-r", "25",
                              "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ar", "48000" } )
        args.Add(arg);
    args.Add(path);
    const CapturedRun run = RunCaptured("/usr/bin/ffmpeg", args);
    ASSERT_TRUE(run.started && run.status == 0) << run.output;
}

// The content of every clip, to tell afterwards that none was lost.
class Sums
{
public:
    void Take(const wxString& path) { m_sums[path] = std::hash<std::string>()(ReadFile(path)); }
    // Whether path still holds what it held.
    bool Kept(const wxString& path) const
    {
        const auto found = m_sums.find(path);
        return wxFileExists(path) && found != m_sums.end() &&
               found->second == std::hash<std::string>()(ReadFile(path));
    }

private:
    std::map<wxString, size_t> m_sums;
};

void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFile file(path, wxFile::write);
    ASSERT_TRUE(file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size()) << path;
}

class KnownClipsTest : public ::testing::Test
{
protected:
    RunSettings Settings(const wxString& format) const { return RealFfmpegDeleting(format); }

    wxString Run(const RunSettings& settings, const wxString& input,
                 std::vector<FakeHost::Answer> answers, FakeHost* asked = nullptr)
    {
        FakeHost host(std::move(answers));
        ConversionRun run(host, host.Plan(settings, { input }));
        EXPECT_TRUE(RunToEnd(run, host));
        if ( asked )
            asked->questions = host.questions;
        return host.Log();
    }

    wxString At(const char* below) const
    {
        return m_tmp.Path() + "/" + wxString::FromUTF8(below);
    }

    TempDir m_tmp;
};

// Card 1's MVI_0001.AVI converted and deleted; card 2's, of other pictures
// and the same size, is asked about, not taken for converted: into one
// library, and copied into the folder that took card 1's.
TEST_F(KnownClipsTest, ASecondCardsClipOfTheSameNameAndSizeIsAskedAboutAndKept)
{
    struct Case
    {
        const char* format;
        bool library;
    };
    int n = 0;
    for ( const Case c : { Case{ "MPG", false }, Case{ "MPG", true }, Case{ "MP4", false },
                           Case{ "MP4", true } } )
    {
        SCOPED_TRACE(std::string(c.format) + (c.library ? " into a library" : " beside"));
        const wxString top = At("") + wxString::Format("case%d", ++n);
        MakeTree(top, { "card1/DCIM/100CANON/", "card2/DCIM/100CANON/", "library/" });
        const wxString first = top + "/card1/DCIM/100CANON/MVI_0001.AVI";
        const wxString second = top + "/card2/DCIM/100CANON/MVI_0001.AVI";
        MakeDvClip(first, "testsrc2");
        MakeDvClip(second, "smptebars");
        ASSERT_EQ(wxFileName::GetSize(first), wxFileName::GetSize(second));
        ASSERT_NE(ReadFile(first), ReadFile(second));
        Sums sums;
        sums.Take(second);

        RunSettings settings = Settings(c.format);
        if ( c.library )
            settings.outputFolder = top + "/library";
        const wxString log1 = Run(settings, first, {});
        ASSERT_FALSE(wxFileExists(first)) << log1;
        // The backup folder that receives card after card.
        wxString input = second;
        if ( !c.library )
        {
            input = first;
            ASSERT_TRUE(wxRenameFile(second, first));
            sums.Take(first);
        }
        const wxString output = (c.library ? top + "/library/MVI_0001." : input.BeforeLast('.') + ".") +
                                c.format;
        ASSERT_TRUE(wxFileExists(output)) << log1;

        FakeHost asked;
        const wxString log2 = Run(settings, input, { { false, false } }, &asked);
        EXPECT_EQ(asked.questions, (std::vector<FakeHost::Question>{ { output, false } })) << log2;
        EXPECT_EQ(log2.Find("already"), wxNOT_FOUND) << log2;
        EXPECT_TRUE(sums.Kept(input)) << log2;
    }
}

// The same settings once more, with delete: the clip its conversion kept
// is kept again, for the same reason.
TEST_F(KnownClipsTest, AClipKeptByItsConversionIsKeptByEveryLaterRun)
{
    // Damaged: its last half cut off, or bytes of its middle garbled, which
    // its decoder finds errors in while its output is as long as it.
    const wxString whole = At("whole.MOV");
    const wxString cut = At("MVI_0001.MOV");
    MakeClip(whole, "320x240", 3, ArgList({ "-movflags", "+faststart" }), "30", true);
    std::string bytes = ReadFile(whole);
    WriteBytes(cut, bytes.substr(0, bytes.size() * 45 / 100));
    const wxString garbled = At("MVI_0003.AVI");
    MakeClip(garbled, "320x240", 3);
    bytes = ReadFile(garbled);
    for ( size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i )
        bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    WriteBytes(garbled, bytes);
    // Two sound tracks, of which FLV carries one.
    const wxString tracks = At("MVI_0002.AVI");
    MakeClipWithTracks(tracks, 2);
    struct Case
    {
        wxString input;
        const char* format;
        const char* output;
        wxString keptFrom;    // what the kept line begins with
    };
    for ( const Case& c : { Case{ cut, "MP4", "MVI_0001.MP4", "*********** File " + cut + " kept" },
                            Case{ garbled, "MPG", "MVI_0003.MPG",
                                  KeptDamagedText(garbled) },
                            Case{ tracks, "FLV", "MVI_0002.FLV",
                                  KeptText(tracks, SoundTracksLeftOutReason(1)) } } )
    {
        SCOPED_TRACE(c.format);
        Sums sums;
        sums.Take(c.input);
        const RunSettings settings = Settings(c.format);
        const wxString log1 = Run(settings, c.input, {});
        ASSERT_TRUE(wxFileExists(At(c.output))) << log1;
        const int kept1 = log1.Find(c.keptFrom);
        ASSERT_NE(kept1, wxNOT_FOUND) << log1;
        EXPECT_TRUE(sums.Kept(c.input)) << log1;

        const wxString log2 = Run(settings, c.input, {});
        EXPECT_TRUE(log2.StartsWith(AlreadyConvertedText(c.input, c.output))) << log2;
        // The very line of the first run.
        EXPECT_TRUE(log2.EndsWith(log1.Mid(kept1))) << log1 << "\n" << log2;
        EXPECT_TRUE(sums.Kept(c.input)) << log2;
    }
}

// What keeps a clip, in the order the log tells it: whatever the mark says
// its conversion found comes before the output is read back.
TEST(KeepingLine, EachReasonKeepsTheClipWithItsOwnLine)
{
    struct Case
    {
        unsigned kept;
        bool keptKnown;
        int soundTracks;
        wxFileOffset bytesOut;
        wxString line;
        unsigned decided;
        const char* format = "FLV";
        bool streamsMayGo = false;
    };
    const wxString clip = "/card/MVI_0001.AVI";
    for ( const Case& c :
          { Case{ KEPT_DAMAGED | KEPT_LARGER, true, 1, 10, KeptDamagedText(clip), KEPT_DAMAGED },
            Case{ KEPT_LARGER, true, 1, 10, KeptText(clip, OUTPUT_LARGER), KEPT_LARGER },
            // A larger output, or a track left out, is seen again whatever
            // the mark says.
            Case{ 0, true, 1, 200, KeptText(clip, OUTPUT_LARGER), KEPT_LARGER },
            Case{ 0, true, 3, 10, KeptText(clip, SoundTracksLeftOutReason(2)),
                  KEPT_TRACKS_LEFT_OUT },
            Case{ KEPT_TRACKS_LEFT_OUT, true, 1, 10, KeptText(clip, SoundTracksLeftOutReason(1)),
                  KEPT_TRACKS_LEFT_OUT },
            // The sound of a clip in a format of pictures alone goes only as
            // this run was told, whatever an earlier run's mark says.
            Case{ 0, true, 1, 10, KeptText(clip, SoundNotKeptReason("GIF")), KEPT_STREAM_LEFT_OUT,
                  "GIF" },
            Case{ KEPT_STREAM_LEFT_OUT, true, 1, 10,
                  KeptText(clip, OutputUnreadableReason(wxSysErrorMsgStr(ENOENT))), 0, "GIF",
                  true },
            // A mark written before its conversion ended does not say.
            Case{ 0, false, 1, 10, KeptText(clip, CONVERSION_CHECKS_UNKNOWN), 0 } } )
    {
        ConvertedClip converted;
        converted.input = clip;
        converted.output = wxString("/nowhere/MVI_0001.") + c.format;
        converted.format = c.format;
        converted.streamsMayGo = c.streamsMayGo;
        converted.clip.readable = true;
        converted.clip.hasVideo = converted.clip.hasSound = true;
        converted.clip.soundTracks = c.soundTracks;
        converted.clip.duration = 2;
        converted.written = 2;
        converted.bytesIn = 100;
        converted.bytesOut = c.bytesOut;
        converted.kept = c.kept;
        converted.keptKnown = c.keptKnown;
        unsigned decided = 99;
        bool decodeNext = true;
        EXPECT_EQ(KeepingLine(converted, &decided, &decodeNext), c.line);
        EXPECT_EQ(decided, c.decided) << c.line;
        EXPECT_FALSE(decodeNext) << c.line;
    }
}

} // namespace
