// The program knows its own outputs again: the mark a run puts on each
// output, a selection that leaves them out, and a second run over the same
// clips that converts, asks and deletes nothing it should not.
#include "engine_support/console_loop.h"
#include "engine_support/fake_ffmpeg.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/disk/clip_fingerprint.h"
#include "engine/plan/clip_tree.h"
#include "engine/run/conversion_run.h"
#include "engine/texts/log_texts.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"
#include "engine/plan/selection.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Answers every rename question with answer, and keeps what the run told.
class MarkHost : public RunHost
{
public:
    bool answer = true;
    std::vector<wxString> questions;
    std::vector<wxString> deleted;
    std::vector<wxString> diskFull;
    wxString log;
    std::function<void(const wxString&)> onConverted;
    int ended = 0;

    wxString Log() const { return log; }

    void RunLog(const wxString& text) override { log += text; }
    RunPlan Plan(const RunSettings& settings, const std::vector<wxString>& inputs)
    {
        return AnsweredAlike(settings, inputs, answer, questions);
    }
    void RunQuestion(size_t, const wxString& outputPath, const wxString&, bool) override
    {
        ADD_FAILURE() << "a question at a file's turn: " << outputPath;
    }
    void RunConverted(const wxString& input) override
    {
        if ( onConverted )
            onConverted(input);
    }
    void RunDeleted(const wxString& input) override { deleted.push_back(input); }
    void RunProgress() override {}
    void RunDiskFull(const wxString& outputPath) override { diskFull.push_back(outputPath); }
    void RunEnded() override { ++ended; }
};

::testing::AssertionResult RunToEnd(ConversionRun& run, MarkHost& host)
{
    wxTheApp->CallAfter([&run] { run.Start(); });
    if ( !RunConsoleLoopUntil([&host] { return host.ended > 0; }) )
        return ::testing::AssertionFailure() << "the run did not end: " << host.Log().utf8_str();
    return ::testing::AssertionSuccess();
}

class OutputMarkTest : public ::testing::Test
{
protected:
    RunSettings Settings(const wxString& format = "MPG") const
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = format;
        settings.sizeChoice = 1;
        settings.quality = 5;
        settings.jobs = 2;
        settings.leaveOutMarked = true;
        return settings;
    }

    wxString At(const char* below) const { return m_tmp.Path() + "/" + wxString::FromUTF8(below); }

    FakeFfmpeg m_fake;
    TempDir m_tmp;
};

TEST_F(OutputMarkTest, TheTagTextReadsBackWhateverTheClipIsCalled)
{
    ClipFingerprint print;
    print.bytes = 123456789012LL;
    print.microseconds = 2000000;
    print.hash = 0x00c0ffee12345678ULL;
    struct Case
    {
        const char* name;
        bool fingerprinted;
        bool keptKnown;
        unsigned kept;
    };
    for ( const Case c : { Case{ "MVI_0001.AVI", false, false, 0 },
                           Case{ "a from=b.AVI", true, false, 0 },
                           Case{ "tab\there.mov", true, true, 0 },
                           Case{ " kept=none.MP4", true, true, KEPT_DAMAGED },
                           Case{ "MVI_0002.AVI", true, true, KEPT_TRACKS_LEFT_OUT | KEPT_LARGER },
                           Case{ "MVI_0003.AVI", false, true, KEPT_STREAM_LEFT_OUT } } )
    {
        OutputMark mark = MarkOf(wxString::FromUTF8(c.name), print.bytes, "MP4", 3, 31);
        if ( c.fingerprinted )
            mark.fingerprint = print;
        mark.keptKnown = c.keptKnown;
        mark.kept = c.kept;
        OutputMark read;
        ASSERT_TRUE(ParseMarkTag(MarkTagText(mark), &read)) << c.name;
        EXPECT_TRUE(read == mark) << c.name << ": " << MarkTagText(mark).utf8_str();
    }

    // Marks of earlier versions still read, without a fingerprint, and
    // without the reasons their conversion kept the clip.
    OutputMark old;
    ASSERT_TRUE(ParseMarkTag(
        "reelpress-output/1 format=MPG size=1 quality=5 bytes=7597446 from=MVI_0001.AVI", &old));
    EXPECT_TRUE(old == MarkOf("MVI_0001.AVI", 7597446, "MPG", 1, 5));
    EXPECT_FALSE(old.fingerprint.Known());
    EXPECT_FALSE(old.keptKnown);

    OutputMark read;
    for ( const char* other :
          { "", "A comment of the camera's", "reelpress-output/1 format=MP4",
            // A reason this version does not know must not pass for none.
            "reelpress-output/1 format=MP4 size=1 quality=5 bytes=9 kept=mended from=a.AVI",
            "reelpress-output/1 format=MP4 size=1 quality=5 bytes=9 kept= from=a.AVI" } )
        EXPECT_FALSE(ParseMarkTag(other, &read)) << other;
    // Half a fingerprint is none.
    ASSERT_TRUE(ParseMarkTag(
        "reelpress-output/1 format=MP4 size=1 quality=5 bytes=9 length=40000 from=a.AVI", &read));
    EXPECT_FALSE(read.fingerprint.Known());
}

// The index of an earlier version names its outputs without their clips'
// fingerprints: they are still outputs, but of no clip for certain.
TEST_F(OutputMarkTest, AnIndexOfAnEarlierVersionStillReadsWithoutFingerprints)
{
    const wxString clip = At("MVI_0001.AVI");
    WriteClip(clip, 3000);
    const wxString output = At("MVI_0001.MPG");
    WriteFile(output, 1234);
    OutputMark print = MarkOf(clip, 3000, "MPG", 1, 5);
    print.fingerprint = FingerprintOf(clip, ReadClipFacts(clip).duration);
    print.keptKnown = true;
    ASSERT_TRUE(print.fingerprint.Known());
    struct Case
    {
        // The index's line in the first form, or none: the entry this
        // version writes.
        std::string line;
        bool fingerprinted;
    };
    for ( const Case& c : { Case{ "1234\tMPG\t1\t5\t3000\tMVI_0001.MPG\tMVI_0001.AVI\n", false },
                            Case{ std::string(), true } } )
    {
        if ( wxFileExists(At(OUTPUT_INDEX_NAME)) )
            wxRemoveFile(At(OUTPUT_INDEX_NAME));
        if ( c.line.empty() )
            ASSERT_TRUE(RecordOutput(output, 1234, print));
        else
            std::ofstream(At(OUTPUT_INDEX_NAME).fn_str(), std::ios::binary)
                << "reelpress-outputs/1\n" << c.line;
        OutputMark found;
        ASSERT_TRUE(FindOutputMark(output, &found)) << c.line;
        EXPECT_EQ(found.fingerprint.Known(), c.fingerprinted) << c.line;
        EXPECT_EQ(found.keptKnown, c.fingerprinted) << c.line;
        EXPECT_EQ(IsOutputOf(output, clip, MarkOf(clip, 0, "MPG", 1, 5)), c.fingerprinted)
            << c.line;
        std::vector<wxString> names{ "MVI_0001.AVI", "MVI_0001.MPG" };
        EXPECT_EQ(LeaveOutListedOutputs(m_tmp.Path(), &names), 1u);
    }
}

// The real ffmpeg: the mark is in the container where the format keeps one,
// and in the folder's index for every format.
TEST_F(OutputMarkTest, ARealOutputCarriesItsMarkInItsContainerOrTheIndex)
{
    // Of another extension than every output's, which it would otherwise
    // be asked about.
    const wxString clip = At("MVI_0001.mkv");
    MakeClip(clip, "160x120", 0.5);
    const wxFileOffset bytes = static_cast<wxFileOffset>(wxFileName::GetSize(clip).GetValue());
    struct Case { const char* format; bool tag; };
    for ( const Case c : { Case{ "MPG", false }, Case{ "MP4", true }, Case{ "AVI", true },
                           Case{ "FLV", true }, Case{ "GIF", false } } )
    {
        RunSettings settings = Settings(c.format);
        settings.ffmpeg = "ffmpeg";
        MarkHost host;
        ConversionRun run(host, host.Plan(settings, { clip }));
        ASSERT_TRUE(RunToEnd(run, host));
        const wxString output = At("MVI_0001.") + c.format;
        ASSERT_TRUE(wxFileExists(output)) << c.format << ": " << host.Log().utf8_str();

        // The container's mark is written before the conversion has shown
        // why the clip might stay; the index's after it.
        OutputMark wanted = MarkOf(clip, bytes, c.format, 1, 5);
        wanted.fingerprint = FingerprintOf(clip, ReadClipFacts(clip).duration);
        ASSERT_TRUE(wanted.fingerprint.Known());
        OutputMark tag;
        EXPECT_EQ(ReadMarkTag(output, &tag), c.tag) << c.format;
        EXPECT_TRUE(!c.tag || tag == wanted) << c.format;
        OutputMark found;
        ASSERT_TRUE(FindOutputMark(output, &found)) << c.format;
        EXPECT_TRUE(found.keptKnown) << c.format;
        found.keptKnown = false;
        found.kept = 0;
        EXPECT_TRUE(found == wanted) << c.format;
        EXPECT_TRUE(IsOutputOf(output, clip, wanted)) << c.format;
    }
    // Copied on its own to another folder, an MP4 is still known; an MPG
    // is known only with its folder's index.
    wxFileName::Mkdir(At("copy"));
    for ( const char* format : { "MP4", "MPG" } )
        ASSERT_TRUE(wxCopyFile(At("MVI_0001.") + format, At("copy/MVI_0001.") + format));
    OutputMark found;
    EXPECT_TRUE(FindOutputMark(At("copy/MVI_0001.MP4"), &found));
    EXPECT_FALSE(FindOutputMark(At("copy/MVI_0001.MPG"), &found));
    ASSERT_TRUE(wxCopyFile(At(".reelpress-outputs"), At("copy/.reelpress-outputs")));
    EXPECT_TRUE(FindOutputMark(At("copy/MVI_0001.MPG"), &found));
}

TEST_F(OutputMarkTest, AFolderSelectionLeavesOutTheOutputsAndSaysHowMany)
{
    MakeTree(At("DCIM"), { "100CANON/", "101CANON/" });
    std::vector<wxString> clips;
    for ( const char* name : { "DCIM/100CANON/MVI_0001.AVI", "DCIM/100CANON/MVI_0002.AVI",
                               "DCIM/101CANON/MVI_0101.AVI", "DCIM/101CANON/phone.MP4" } )
    {
        WriteClip(At(name), 2000);
        clips.push_back(At(name));
    }
    MarkHost host;
    ConversionRun first(host, host.Plan(Settings("MP4"), clips));
    ASSERT_TRUE(RunToEnd(first, host));
    ASSERT_EQ(first.Converted(), 4) << host.Log().utf8_str();

    // The phone's own clip.MP4 stays a clip; its output phone_1.MP4 is left out.
    const ClipTree tree = ListClipTree(At("DCIM"));
    EXPECT_EQ(tree.Paths(), clips);
    EXPECT_EQ(tree.outputsLeftOut, 4u);
    EXPECT_EQ(OutputsLeftOutText(tree.outputsLeftOut), "4 outputs of earlier runs left out\n");

    Selection selection;
    EXPECT_EQ(selection.SelectExtension(At("DCIM/101CANON"), "mp4"), 1);
    EXPECT_EQ(selection.OutputsLeftOut(), 2u);
    EXPECT_EQ(selection.Inputs(), std::vector<wxString>{ At("DCIM/101CANON/phone.MP4") });

    // An output that was changed since is no longer taken for one.
    WriteFile(At("DCIM/100CANON/MVI_0001.MP4"), 10);
    EXPECT_EQ(ListClipTree(At("DCIM")).outputsLeftOut, 3u);
}

// What a user does after the next holiday: the same card once more.
TEST_F(OutputMarkTest, ASecondRunOverTheSameClipsConvertsAsksAndDeletesNothingItShouldNot)
{
    MakeTree(At("DCIM"), { "100CANON/" });
    const wxString whole = At("DCIM/100CANON/MVI_0001.AVI");
    const wxString longer = At("DCIM/100CANON/MVI_0002.AVI");
    MakeClip(whole, "160x120", 1.0);
    MakeClip(longer, "160x120", 3.0);
    // Every output the fake writes holds one second, read back as MPG.
    const wxString oneSecond = At("one.MPG");
    MakeClip(oneSecond, "160x120", 1.0, ArgList({ "-c:v", "mpeg1video", "-c:a", "mp2" }));
    m_fake.Set("FAKE_OUTPUT_FROM", oneSecond);

    for ( bool remove : { false, true } )
    {
        SCOPED_TRACE(remove ? "with delete" : "without delete");
        RunSettings settings = Settings();
        {
            MarkHost host;
            ConversionRun first(host, host.Plan(settings, ListClipTree(At("DCIM")).Paths()));
            ASSERT_TRUE(RunToEnd(first, host));
            ASSERT_EQ(first.Converted(), 2) << host.Log().utf8_str();
        }
        m_fake.ForgetCalls();
        settings.deleteInputs = remove;
        const ClipTree tree = ListClipTree(At("DCIM"));
        ASSERT_EQ(tree.Paths(), (std::vector<wxString>{ whole, longer }));
        EXPECT_EQ(tree.outputsLeftOut, 2u);

        MarkHost host;
        ConversionRun second(host, host.Plan(settings, tree.Paths()));
        ASSERT_TRUE(RunToEnd(second, host));
        EXPECT_TRUE(m_fake.Calls().empty());
        EXPECT_TRUE(host.questions.empty());
        EXPECT_EQ(second.AlreadyConverted(), 2);
        EXPECT_EQ(second.Converted(), 0);
        const wxString log = host.Log();
        EXPECT_NE(log.find(AlreadyConvertedText(whole, "MVI_0001.MPG")), wxString::npos) << log;
        EXPECT_NE(log.find("2 files already converted with these settings:\n"), wxString::npos)
            << log;
        EXPECT_NE(log.find("0 files processed. 0 errors\n"), wxString::npos) << log;
        // Deleted only where its output holds the whole clip.
        EXPECT_EQ(host.deleted, remove ? std::vector<wxString>{ whole } : std::vector<wxString>{})
            << log;
        EXPECT_EQ(wxFileExists(whole), !remove);
        EXPECT_TRUE(wxFileExists(longer));
        EXPECT_EQ(log.find(OutputShortText(longer, 1.0, 3.0)) != wxString::npos, remove) << log;
        if ( remove )
            MakeClip(whole, "160x120", 1.0);
        for ( const char* name : { "MVI_0001.MPG", "MVI_0002.MPG", ".reelpress-outputs" } )
            wxRemoveFile(At("DCIM/100CANON/") + name);
    }
}

TEST_F(OutputMarkTest, OtherSettingsOrAFileOfTheUsersAtTheOutputsNameAreAskedAboutAsBefore)
{
    const wxString clip = At("MVI_0001.AVI");
    WriteClip(clip, 3000);
    {
        MarkHost host;
        ConversionRun first(host, host.Plan(Settings(), { clip }));
        ASSERT_TRUE(RunToEnd(first, host));
    }
    // Another quality: the output is of other settings.
    RunSettings other = Settings();
    other.quality = 6;
    MarkHost host;
    host.answer = false;
    ConversionRun second(host, host.Plan(other, { clip }));
    ASSERT_TRUE(RunToEnd(second, host));
    EXPECT_EQ(host.questions, std::vector<wxString>{ At("MVI_0001.MPG") });
    // Declined: neither converted nor failed.
    EXPECT_EQ(second.Converted(), 0);
    EXPECT_EQ(second.Failed(), 0);

    // An unmarked file of the output's name.
    const wxString own = At("own.AVI");
    WriteClip(own, 3000);
    WriteFile(At("own.MPG"), 100);
    MarkHost asked;
    ConversionRun third(asked, asked.Plan(Settings(), { own }));
    ASSERT_TRUE(RunToEnd(third, asked));
    EXPECT_EQ(asked.questions, std::vector<wxString>{ At("own.MPG") });
    EXPECT_TRUE(wxFileExists(At("own_1.MPG")));
}

// A copied MP4 without its index still carries the mark: a folder's run
// leaves it out, while a file chosen by name is converted.
TEST_F(OutputMarkTest, AnOutputKnownByItsTagIsLeftOutOfAFolderRunOnly)
{
    const wxString clip = At("MVI_0001.AVI");
    MakeClip(clip, "160x120", 0.5);
    RunSettings settings = Settings("MP4");
    settings.ffmpeg = "ffmpeg";
    {
        MarkHost host;
        ConversionRun first(host, host.Plan(settings, { clip }));
        ASSERT_TRUE(RunToEnd(first, host));
    }
    ASSERT_TRUE(wxRemoveFile(At(".reelpress-outputs")));
    const wxString output = At("MVI_0001.MP4");
    settings.ffmpeg = m_fake.Path();
    settings.format = "MPG";
    for ( bool byFolder : { true, false } )
    {
        settings.leaveOutMarked = byFolder;
        MarkHost host;
        ConversionRun run(host, host.Plan(settings, { output }));
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_EQ(run.Converted(), byFolder ? 0 : 1);
        EXPECT_EQ(host.Log().find(MarkedInputLeftOutText(output)) != wxString::npos, byFolder);
    }
}

} // namespace
