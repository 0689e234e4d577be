// What a run does before it gives an output its name and deletes a clip:
// the output read back, the temporary file checked, no larger copy for a
// clip, every sound track, one conversion per file, no run without end,
// and reasons that name the cause. With the fake ffmpeg where the real one
// cannot be made to misbehave, and the real one for the sound tracks.
#include "engine_support/captured_run.h"
#include "engine_support/console_loop.h"
#include "engine_support/fake_ffmpeg.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"

#include "engine/ffmpeg/clip_facts.h"
#include "engine/plan/clip_tree.h"
#include "engine/run/conversion_run.h"
#include "engine/ffmpeg/error_reasons.h"
#include "engine/plan/input_identity.h"
#include "engine/texts/log_texts.h"
#include "engine/disk/output_index.h"
#include "engine/disk/output_mark.h"
#include "engine/texts/progress_text.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Keeps what the run tells; a question is not expected here.
class Host : public RunHost
{
public:
    wxString log;
    std::vector<wxString> deleted;
    int ended = 0;

    void RunLog(const wxString& text) override { log += text; }
    RunPlan Plan(const RunSettings& settings, const std::vector<wxString>& inputs)
    {
        return AnsweredPlan(settings, inputs, [](const PlanQuestion& question) {
            ADD_FAILURE() << "a question nobody expected: " << question.taken.GetFullPath();
            return PlanAnswer{ false, false };
        });
    }
    void RunQuestion(size_t, const wxString& outputPath, const wxString&, bool) override
    {
        ADD_FAILURE() << "a question nobody expected: " << outputPath;
    }
    void RunConverted(const wxString&) override {}
    void RunDeleted(const wxString& input) override { deleted.push_back(input); }
    void RunProgress() override {}
    void RunDiskFull(const wxString&) override { ADD_FAILURE() << "no disk is full here"; }
    void RunEnded() override { ++ended; }
};

class NothingLostTest : public FakeRunTest
{
protected:
    RunSettings Settings(const wxString& format = "MPG") const
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = format;
        settings.deleteInputs = true;
        settings.countLine = false;
        return settings;
    }

    // Runs the inputs to the end; meanwhile() is called from the loop until
    // it returns true, while the run goes on.
    void Run(const RunSettings& settings, const std::vector<wxString>& inputs,
             const std::function<bool(ConversionRun&)>& meanwhile = nullptr)
    {
        ConversionRun run(m_host, m_host.Plan(settings, inputs));
        wxTheApp->CallAfter([&run] { run.Start(); });
        if ( meanwhile )
        {
            ASSERT_TRUE(RunConsoleLoopUntil([&] { return meanwhile(run); }, 20000)) << m_host.log;
        }
        ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_host.ended > 0; }, 60000)) << m_host.log;
    }

    // The temporary outputs in the clips' folder.
    std::vector<wxString> Temporaries() const
    {
        std::vector<wxString> found;
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, ".reelpress-*", wxDIR_FILES | wxDIR_HIDDEN);
        // The index of the outputs made here is no temporary output.
        for ( const wxString& file : files )
            if ( wxFileName(file).GetFullName() != OUTPUT_INDEX_NAME )
                found.push_back(file);
        return found;
    }

    Host m_host;
};

TEST_F(NothingLostTest, AClipIsKeptWhenItsOutputDoesNotHoldIt)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> fake;
        const char* format;
        const char* kept;  // the end of "File X kept: ...", or null: deleted
    };
    const Case cases[] = {
        // A transcoder that exits 0 with a line of text and no progress.
        { "junk", { { "FAKE_JUNK", "1" } }, "MPG", "its output cannot be read back (" },
        { "other format", { { "FAKE_OUTPUT_FROM", "sample.AVI" } }, "MPG",
          "its output does not read as MPG but as \"avi\"" },
        { "no picture", { { "FAKE_OUTPUT_FROM", "sample.MP3" } }, "MPG",
          "its output does not read as MPG but as \"mp3\"" },
        // A bare H.264 stream tells no length; its pictures decoded do.
        { "no length", {}, "H264", nullptr },
        { "length reported", { { "FAKE_PROGRESS_US", "34000" } }, "H264", nullptr },
        { "raw YUV", {}, "YUV", "a raw YUV output holds no frame size" },
        { "a real output", {}, "MP4", nullptr },
    };
    int n = 0;
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        m_host = Host();
        const wxString input = InFolder(wxString::Format("clip%d.MKV", ++n));
        WriteClip(input, 64 * 1024);
        for ( const auto& setting : c.fake )
            m_fake.Set(setting.first, wxString(setting.first) == "FAKE_OUTPUT_FROM"
                                          ? wxFileName(FakeOutputSamples(), setting.second)
                                                .GetFullPath()
                                          : wxString(setting.second));
        Run(Settings(c.format), { input });
        for ( const auto& setting : c.fake )
            m_fake.Set(setting.first, "");
        if ( c.kept )
        {
            EXPECT_NE(m_host.log.Find("Done\n\n*********** File " + input + " kept: " + c.kept),
                      wxNOT_FOUND) << m_host.log;
            EXPECT_TRUE(wxFileExists(input));
        }
        else
        {
            EXPECT_TRUE(m_host.log.EndsWith("File " + input + " deleted\n")) << m_host.log;
            EXPECT_FALSE(wxFileExists(input));
        }
    }
}

TEST_F(NothingLostTest, AnOutputLargerThanItsClipKeepsBoth)
{
    const wxString small = InFolder("small.MKV"), big = InFolder("big.MKV");
    WriteClip(small, 3000);
    WriteClip(big, 64 * 1024);
    m_fake.Set("FAKE_OUTPUT_BYTES", "8192");
    Run(Settings(), { small, big });
    EXPECT_NE(m_host.log.Find("Done\n\n*********** File " + small + " kept: " + OUTPUT_LARGER + "\n"),
              wxNOT_FOUND) << m_host.log;
    EXPECT_TRUE(wxFileExists(small));
    EXPECT_TRUE(wxFileExists(InFolder("small.MPG")));
    EXPECT_FALSE(wxFileExists(big));
    EXPECT_NE(m_host.log.Find("1 file not deleted:\n    " + small + ": larger than its clip: kept both\n"),
              wxNOT_FOUND) << m_host.log;
}

TEST_F(NothingLostTest, ATemporaryOutputReplacedMidRunIsNeitherRenamedNorRemoved)
{
    const wxString input = InFolder("clip.MKV");
    WriteClip(input, 64 * 1024);
    const wxString wait = m_tmp.File("wait");
    WriteFile(wait, 1);
    m_fake.Set("FAKE_WAIT_WHILE", wait);
    wxString impostor;
    Run(Settings(), { input }, [&](ConversionRun& run) {
        const std::vector<wxString> temps = Temporaries();
        if ( temps.size() != 1 )
            return false;
        // The status bar names the clip under way.
        EXPECT_EQ(UnderWayText(run.UnderWay()), "converting clip.MKV");
        impostor = temps.front();
        const wxString other = m_tmp.File("other");
        WriteFile(other, 7000, 'i');
        EXPECT_TRUE(wxRenameFile(other, impostor));
        wxRemoveFile(wait);
        return true;
    });
    EXPECT_TRUE(m_host.log.EndsWith("*********** Error executing ffmpeg\n            " +
                                    wxString(REASON_OUTPUT_REPLACED) + "\n")) << m_host.log;
    EXPECT_TRUE(wxFileExists(input));
    EXPECT_FALSE(wxFileExists(InFolder("clip.MPG")));
    // Another program's file: left where it was put.
    EXPECT_TRUE(wxFileExists(impostor));
}

TEST_F(NothingLostTest, AConversionWithoutProgressIsEndedAndItsClipKept)
{
    const wxString input = InFolder("clip.MKV");
    WriteClip(input, 64 * 1024);
    m_fake.Set("FAKE_HANG", "1");
    RunSettings settings = Settings();
    settings.stallSeconds = 0.5;
    Run(settings, { input });
    EXPECT_TRUE(m_host.log.EndsWith("*********** Error executing ffmpeg\n"
                                    "            ffmpeg stopped making progress\n")) << m_host.log;
    EXPECT_TRUE(wxFileExists(input));
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(m_fake.Running().empty());
}

TEST_F(NothingLostTest, ReasonsNameTheCause)
{
    const wxString input = InFolder("clip.MKV");
    WriteClip(input, 20000);
    const wxString wait = m_tmp.File("wait");

    // The input renamed meanwhile: its size as it was converted.
    m_fake.Set("FAKE_REMOVE_INPUT", "1");
    const wxString copy = m_tmp.File("copy.MKV");
    ASSERT_TRUE(wxCopyFile(input, copy));
    Run(Settings(), { input });
    m_fake.Set("FAKE_REMOVE_INPUT", "");
    EXPECT_NE(m_host.log.Find("\t        19kB ->          4kB"), wxNOT_FOUND) << m_host.log;
    EXPECT_TRUE(m_host.log.EndsWith(NotDeletedText(input))) << m_host.log;
    EXPECT_NE(ChangedWhileConvertedText(input, 20000).Find("(it was 19kB when its conversion started)"),
              wxNOT_FOUND);

    // The disk gone: the folder is no more when ffmpeg ends.
    m_host = Host();
    ASSERT_TRUE(wxRemoveFile(InFolder("clip.MPG")));
    ASSERT_TRUE(wxCopyFile(copy, input));
    WriteFile(wait, 1);
    m_fake.Set("FAKE_WAIT_WHILE", wait);
    Run(Settings(), { input }, [&](ConversionRun&) {
        if ( Temporaries().size() != 1 )
            return false;
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(wait);
        return true;
    });
    EXPECT_TRUE(m_host.log.EndsWith("            " + wxString(REASON_DISK_GONE) + "\n")) << m_host.log;

    // What the system's error numbers say.
    EXPECT_EQ(OutputErrorReason(EMFILE, "x"), REASON_TOO_MANY_FILES);
    EXPECT_EQ(OutputErrorReason(ENFILE, "x"), REASON_TOO_MANY_FILES);
    EXPECT_EQ(OutputErrorReason(EROFS, "x"), REASON_OUTPUT_FOLDER_NOT_WRITABLE);
    EXPECT_EQ(OutputErrorReason(EACCES, "x"), REASON_OUTPUT_FOLDER_NOT_WRITABLE);
    EXPECT_EQ(OutputErrorReason(EIO, "x"), REASON_DISK_GONE);
    EXPECT_EQ(OutputErrorReason(EINVAL, "x"), "x");
}

TEST_F(NothingLostTest, AnOutputFolderMadeReadOnlyMidRunIsNamedAndItsClipsKept)
{
    const wxString library = m_tmp.File("library");
    ASSERT_TRUE(wxFileName::Mkdir(library));
    std::vector<wxString> inputs;
    for ( const char* name : { "a.MKV", "b.MKV", "c.MKV" } )
    {
        inputs.push_back(InFolder(name));
        WriteClip(inputs.back(), 20000);
    }
    RunSettings settings = Settings();
    settings.outputFolder = library;
    // b is under way while the folder is made read-only: it cannot be
    // given its name; c cannot even have its temporary output.
    m_fake.Set("FAKE_SLOW_ON", "b.MKV");
    std::unique_ptr<ReadOnlyFolder> readOnly;
    Run(settings, inputs, [&](ConversionRun& run) {
        if ( !wxFileExists(library + "/a.MPG") || run.UnderWay().size() != 1 )
            return false;
        readOnly.reset(new ReadOnlyFolder(library));
        return true;
    });
    ASSERT_TRUE(readOnly && readOnly->IsOk()) << "the folder could not be made read-only";
    const wxString failed = "*********** Error executing ffmpeg\n            " +
                            wxString(REASON_OUTPUT_FOLDER_NOT_WRITABLE) + "\n";
    EXPECT_NE(m_host.log.Find("File " + inputs[0] + " deleted\n"), wxNOT_FOUND) << m_host.log;
    for ( const wxString& kept : { inputs[1], inputs[2] } )
    {
        EXPECT_NE(m_host.log.Find("Convert " + kept + " -> " + wxFileName(kept).GetName() +
                                  ".MPG (qscale 4) \n" + failed),
                  wxNOT_FOUND) << m_host.log;
        EXPECT_TRUE(wxFileExists(kept)) << kept;
    }
    EXPECT_EQ(m_fake.Calls().size(), 2u);
    EXPECT_EQ(m_host.log.Find("Something else"), wxNOT_FOUND) << m_host.log;
}

TEST_F(NothingLostTest, TooManyOpenFilesAtTheStartIsNamedAndTheClipKept)
{
    // Descriptors to spare: none, where the clip cannot even be opened to
    // be read; two, where it is read and its temporary output made, but
    // ffmpeg's pipes cannot be. Either waits for others to end first,
    // and with nothing else under way gives up.
    for ( int spare : { 0, 2 } )
    {
        SCOPED_TRACE(spare);
        m_host = Host();
        const wxString input = InFolder(wxString::Format("clip%d.MKV", spare));
        WriteClip(input, 20000);
        ConversionRun run(m_host, m_host.Plan(Settings(), { input }));
        // Tightened from within the loop, once the loop's own descriptors
        // are open: the spare ones are all the run has.
        std::unique_ptr<DescriptorLimit> limit;
        wxTheApp->CallAfter([&] {
            limit.reset(new DescriptorLimit(spare));
            run.Start();
        });
        ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_host.ended > 0; }, 60000)) << m_host.log;
        ASSERT_TRUE(limit && limit->IsOk());
        limit.reset();
        EXPECT_TRUE(m_host.log.EndsWith("*********** Error executing ffmpeg\n            " +
                                        wxString(REASON_TOO_MANY_FILES) + "\n")) << m_host.log;
        EXPECT_TRUE(wxFileExists(input));
        EXPECT_TRUE(Temporaries().empty());
        EXPECT_TRUE(m_fake.Calls().empty());
    }
}

TEST_F(NothingLostTest, ManyClipsThatFailBeforeFfmpegLeaveTheLoopItsTurnsAndAreAllListed)
{
    // A card of clips that cannot be read: every one fails before ffmpeg,
    // and the run goes through them in turns. A Stop sent through the loop
    // just after the start comes while the run still has most to do.
    std::vector<wxString> inputs;
    for ( int folder = 1; folder <= 100; ++folder )
    {
        const wxString path = m_tmp.Path() + wxString::Format("/DCIM/%03dCANON", folder);
        ASSERT_TRUE(wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL));
        for ( int n = 0; n < 100; ++n )
        {
            inputs.push_back(path + wxString::Format("/MVI_%04d.AVI", folder * 100 + n));
            WriteFile(inputs.back(), 0);
        }
    }
    RunSettings settings = Settings();
    settings.countLine = true;
    ConversionRun run(m_host, m_host.Plan(settings, inputs));
    wxTheApp->CallAfter([&run] {
        run.Start();
        wxTheApp->CallAfter([&run] { run.Stop(); });
    });
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_host.ended > 0; }, 60000));
    int converted = -1, failed = -1, midway = -1, notStarted = -1;
    const int at = m_host.log.Find("Run stopped: ");
    ASSERT_NE(at, wxNOT_FOUND) << m_host.log.Right(400);
    ASSERT_EQ(sscanf(m_host.log.Mid(at).utf8_str(),
                     "Run stopped: %d files converted, %d failed, %d stopped midway, %d not started",
                     &converted, &failed, &midway, &notStarted), 4) << m_host.log.Mid(at, 200);
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(midway, 0);
    EXPECT_EQ(failed + notStarted, 10000);
    EXPECT_GT(notStarted, 5000);
    // The files that did fail each have their lines, in list order.
    EXPECT_EQ(m_host.log.Mid(0, at).Replace("\n*********** Error executing ffmpeg\n", "", true),
              static_cast<size_t>(failed));
    EXPECT_TRUE(m_fake.Calls().empty());

    // To its end, the summary lists every failed file, made and logged in
    // turns as it is long, as it reads when made at once.
    m_host = Host();
    const std::vector<wxString> some(inputs.begin(), inputs.begin() + 1500);
    ConversionRun whole(m_host, m_host.Plan(settings, some));
    wxTheApp->CallAfter([&whole] { whole.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_host.ended > 0; }, 60000));
    const wxString counts = "0 files processed. 1500 errors\n";
    const int countsAt = m_host.log.Find(counts);
    ASSERT_NE(countsAt, wxNOT_FOUND) << m_host.log.Right(400);
    EXPECT_EQ(m_host.log.Mid(countsAt + counts.length()), RunSummaryText(whole.Summary()));
    EXPECT_NE(m_host.log.Find("1500 files failed:\n    " + some.front() + ": "), wxNOT_FOUND);
}

TEST_F(NothingLostTest, FilesDoneBehindOneStillConvertingGoToTheLogInTurns)
{
    // One clip converts while the 2,000 after it fail before ffmpeg: their
    // texts wait for its own, and then go to a log that takes its time, as
    // the window's does, with the loop taking its turns between them.
    struct SlowLog : Host
    {
        const int* turns = nullptr;
        std::vector<int> turnOfText;
        void RunLog(const wxString& text) override
        {
            const wxStopWatch spent;
            while ( spent.TimeInMicro() < 100 )
                ;
            turnOfText.push_back(*turns);
            Host::RunLog(text);
        }
    };
    std::vector<wxString> inputs = { InFolder("MVI_0000.AVI") };
    WriteClip(inputs.back(), 2048);
    for ( int n = 1; n <= 2000; ++n )
    {
        inputs.push_back(InFolder(wxString::Format("MVI_%04d.AVI", n)));
        WriteFile(inputs.back(), 0);
    }
    const wxString wait = m_tmp.File("wait");
    m_fake.Set("FAKE_WAIT_WHILE", wait);
    RunSettings settings = Settings();
    settings.deleteInputs = false;
    settings.countLine = true;

    auto run = [&](int jobs, SlowLog& host) {
        const wxString output = InFolder("MVI_0000.MPG");
        if ( wxFileExists(output) )
            ASSERT_TRUE(wxRemoveFile(output));
        // The clip goes on once every file after it is done.
        if ( jobs > 1 )
            WriteFile(wait, 0);
        int turns = 0;
        wxTimer tick;
        tick.Bind(wxEVT_TIMER, [&turns](wxTimerEvent&) { ++turns; });
        tick.Start(1);
        host.turns = &turns;
        settings.jobs = jobs;
        ConversionRun conversions(host, host.Plan(settings, inputs));
        wxTheApp->CallAfter([&conversions] { conversions.Start(); });
        EXPECT_TRUE(RunConsoleLoopUntil([&] {
            return conversions.FilesDone() + 1 >= inputs.size() &&
                   (!wxFileExists(wait) || wxRemoveFile(wait));
        }, 60000)) << host.log.Right(400);
        EXPECT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }, 60000))
            << host.log.Right(400);
    };
    SlowLog sideBySide;
    run(2, sideBySide);
    ASSERT_GT(sideBySide.turnOfText.size(), inputs.size());
    EXPECT_TRUE(sideBySide.log.StartsWith("Convert " + inputs.front())) << sideBySide.log.Left(400);
    // The texts that waited for the clip's own came in more than one turn.
    EXPECT_LT(sideBySide.turnOfText[1], sideBySide.turnOfText[inputs.size() - 1]);

    // The log is the one of one file after the other.
    SlowLog oneByOne;
    run(1, oneByOne);
    EXPECT_EQ(oneByOne.log, sideBySide.log);
    EXPECT_EQ(m_fake.Calls().size(), 2u);
}

TEST(InputIdentity, EveryFileIsTakenOnceWhateverNamesLeadToIt)
{
    TempDir tmp;
    const wxString other = tmp.File("other");
    wxFileName::Mkdir(other);
    const wxString c = tmp.Path() + "/other/C.AVI";
    WriteFile(c, 10);
    ASSERT_EQ(symlink(c.fn_str(), tmp.File("link.AVI").fn_str()), 0);
    ASSERT_EQ(link(c.fn_str(), tmp.File("hard.AVI").fn_str()), 0);
    WriteFile(tmp.File("D.AVI"), 10);
    const std::vector<wxString> paths = {
        tmp.File("link.AVI"), c, tmp.Path() + "/other/../other/C.AVI", tmp.File("hard.AVI"),
        tmp.File("D.AVI"), tmp.File("missing.AVI"), tmp.File("D.AVI"),
    };
    // The clip itself rather than the link that came first.
    EXPECT_EQ(OnePathPerFile(paths),
              (std::vector<bool>{ false, true, false, false, true, true, false }));
}

TEST(InputIdentity, ALinkInsideACardToAClipOfTheSameCardIsSelectedOnce)
{
    TempDir tmp;
    MakeTree(tmp.Path(), { "DCIM/100CANON/", "DCIM/101CANON/" });
    const wxString card = tmp.Path() + "/DCIM";
    const wxString clip = card + "/101CANON/MVI_0002.AVI";
    WriteFile(clip, 10);
    WriteFile(card + "/101CANON/MVI_0003.AVI", 10);
    ASSERT_EQ(symlink(clip.fn_str(), (card + "/100CANON/MVI_0001.AVI").fn_str()), 0);
    const ClipTree tree = ListClipTree(card);
    EXPECT_EQ(tree.clipCount, 2u);
    EXPECT_EQ(tree.duplicates, 1u);
    EXPECT_EQ(tree.Paths(), (std::vector<wxString>{ clip, card + "/101CANON/MVI_0003.AVI" }));
    EXPECT_EQ(FolderTreeSelectedText(2, "/c/DCIM", 1),
              "2 clips selected in /c/DCIM and its sub-folders (1 duplicate left out)\n");
    EXPECT_EQ(FilesSelectedText(1, 2), "1 files selected (2 duplicates left out)\n");
    EXPECT_EQ(FilesSelectedText(3), "3 files selected\n");
}

TEST(UnderWayText, NamesTheClipsUnderWay)
{
    EXPECT_EQ(UnderWayText({}), "");
    EXPECT_EQ(UnderWayText({ "/c/MVI_0001.AVI" }), "converting MVI_0001.AVI");
    EXPECT_EQ(UnderWayText({ "/c/a.AVI", "/c/b.AVI", "/d/c.AVI" }), "converting a.AVI and 2 more");
}

// The real ffmpeg, a clip with three sound tracks.
class SoundTracksTest : public ::testing::Test
{
protected:
    wxString ClipWithThreeTracks(const wxString& name)
    {
        const wxString path = m_tmp.File(name);
        MakeClipWithTracks(path, 3);
        return path;
    }

    RunSettings Settings(const wxString& format) const { return RealFfmpegDeleting(format); }

    TempDir m_tmp;
};

TEST_F(SoundTracksTest, EveryTrackTravelsWhereTheFormatCarriesThem)
{
    const wxString input = ClipWithThreeTracks("MVI_0001.AVI");
    ASSERT_EQ(ReadClipFacts(input).soundTracks, 3);
    Host host;
    ConversionRun run(host, host.Plan(Settings("MP4"), { input }));
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    const ClipFacts output = ReadClipFacts(m_tmp.File("MVI_0001.MP4"));
    EXPECT_EQ(output.soundTracks, 3) << host.log;
    EXPECT_TRUE(output.hasVideo);
    EXPECT_FALSE(wxFileExists(input)) << host.log;
    EXPECT_TRUE(host.log.EndsWith("File " + input + " deleted\n")) << host.log;
}

TEST_F(SoundTracksTest, AFormatOfOneTrackSaysHowManyWereLeftOutAndKeepsTheClip)
{
    const wxString input = ClipWithThreeTracks("MVI_0002.AVI");
    Host host;
    ConversionRun run(host, host.Plan(Settings("MP3"), { input }));
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    EXPECT_EQ(ReadClipFacts(m_tmp.File("MVI_0002.MP3")).soundTracks, 1) << host.log;
    EXPECT_NE(host.log.Find("Done\n            2 sound tracks left out: MP3 carries one\n"), wxNOT_FOUND)
        << host.log;
    EXPECT_TRUE(host.log.EndsWith("*********** File " + input +
                                  " kept: 2 of its sound tracks are not in its output\n")) << host.log;
    EXPECT_TRUE(wxFileExists(input));
}

} // namespace
