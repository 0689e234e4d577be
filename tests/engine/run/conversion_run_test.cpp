// The run of many conversions, driven by a host of the test's own with the
// fake ffmpeg: what it logs, asks, writes and deletes, with no window.
#include "engine_support/console_loop.h"
#include "engine_support/fake_host.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace
{

using Args = std::vector<std::string>;

class ConversionRunTest : public FakeRunTest
{
protected:
    RunSettings Settings(int jobs) const
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = "MPG";
        settings.jobs = jobs;
        return settings;
    }

    void EmptyFolder()
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
    }

    // Every name in the folder, hidden ones too, with its size.
    std::map<wxString, wxULongLong> FolderState() const { return FolderSizes(m_folder); }

    // The conversions as they were asked for, whatever their order: the
    // arguments but the temporary output, which is checked, by input.
    std::map<std::string, Args> Conversions() const
    {
        std::map<std::string, Args> runs;
        for ( const Args& call : m_fake.Calls() )
        {
            EXPECT_TRUE(call.size() > 2 && call[0] == "-i") << "not a conversion";
            EXPECT_TRUE(WritesTo(call, InFolder("any.MPG")));
            if ( call.size() > 2 )
                runs[call[1]] = Args(call.begin(), call.end() - 1);
        }
        return runs;
    }
};

TEST_F(ConversionRunTest, OneJobOrFourGiveTheSameLogQuestionsOutputsAndDeletions)
{
    // Slow ones early, so that side by side they end out of order; a
    // failure, questions answered both ways, a clip that cannot be read,
    // and MVI_20_1, whose output's name MVI_20 takes.
    struct File
    {
        const char* name;
        size_t size;
        // A clip, bytes that are none, or an output already there.
        enum { CLIP, NOISE, OUTPUT } kind;
    };
    const File files[] = {
        { "MVI_1-slow.MOV", 4500, File::CLIP },
        { "MVI_2-broken.MOV", 4000, File::CLIP },
        { "MVI_3.MOV", 5000, File::CLIP },
        { "MVI_3.MPG", 7, File::OUTPUT },
        { "MVI_4-unreadable.MOV", 6000, File::NOISE },
        { "MVI_5.MOV", 7000, File::CLIP },
        { "MVI_5.MPG", 8, File::OUTPUT },
        { "MVI_6-slow.MOV", 8000, File::CLIP },
        { "MVI_7.MOV", 9000, File::CLIP },
        { "MVI_10.MOV", 10000, File::CLIP },
        { "MVI_20.MOV", 11000, File::CLIP },
        { "MVI_20_1.MOV", 12000, File::CLIP },
        { "MVI_20.MPG", 9, File::OUTPUT },
    };
    std::vector<wxString> inputs;
    for ( const File& file : files )
        if ( file.kind != File::OUTPUT )
            inputs.push_back(InFolder(file.name));
    m_fake.Set("FAKE_SLOW_ON", "slow");
    m_fake.Set("FAKE_SLOW_SECONDS", "0.6");
    m_fake.Set("FAKE_FAIL_ON", "broken");

    struct Outcome
    {
        std::vector<wxString> logs;
        std::vector<FakeHost::Question> questions;
        std::vector<wxString> converted;
        std::vector<wxString> deleted;
        std::map<wxString, wxULongLong> folder;
        std::map<std::string, Args> conversions;
    };
    auto run = [&](int jobs) {
        EmptyFolder();
        m_fake.ForgetCalls();
        std::mt19937 noise(20);
        for ( const File& file : files )
        {
            if ( file.kind == File::CLIP )
            {
                WriteClip(InFolder(file.name), file.size);
                continue;
            }
            std::string bytes(file.size, '\0');
            for ( char& byte : bytes )
                byte = static_cast<char>(noise());
            std::ofstream(InFolder(file.name).fn_str(), std::ios::binary) << bytes;
        }
        FakeHost host({ { true, false }, { false, false }, { true, false }, { true, false } });
        host.thinkMs = 100;
        RunSettings settings = Settings(jobs);
        settings.sizeChoice = 1;
        settings.deleteInputs = true;
        ConversionRun conversions(host, host.Plan(settings, inputs));
        EXPECT_TRUE(RunToEnd(conversions, host)) << jobs << " jobs";
        // The host hears of conversions and deletions as they happen, side
        // by side in the order the conversions end.
        std::sort(host.converted.begin(), host.converted.end());
        std::sort(host.deleted.begin(), host.deleted.end());
        return Outcome{ host.logs, host.questions, host.converted, host.deleted,
                        FolderState(), Conversions() };
    };

    const Outcome one = run(1);
    const Outcome four = run(4);
    EXPECT_EQ(four.logs, one.logs);
    EXPECT_EQ(four.questions, one.questions);
    EXPECT_EQ(four.converted, one.converted);
    EXPECT_EQ(four.deleted, one.deleted);
    EXPECT_EQ(four.folder, one.folder);
    EXPECT_EQ(four.conversions, one.conversions);

    // And what one at a time gives is what the program promises: each
    // file's text whole, in list order; the one declined says nothing.
    // The summary of the run comes last.
    ASSERT_FALSE(one.logs.empty());
    EXPECT_TRUE(one.logs.back().StartsWith("Saved ")) << one.logs.back();
    wxArrayString announced;
    for ( const wxString& text : std::vector<wxString>(one.logs.begin(), one.logs.end() - 1) )
        announced.Add(text.StartsWith("Convert ")
                          ? wxFileName(text.AfterFirst(' ').BeforeFirst(' ')).GetFullName()
                          : text);
    EXPECT_EQ(wxJoin(announced, ','),
              "MVI_1-slow.MOV,MVI_2-broken.MOV,MVI_3.MOV,MVI_4-unreadable.MOV,MVI_6-slow.MOV,"
              "MVI_7.MOV,MVI_10.MOV,MVI_20.MOV,MVI_20_1.MOV,7 files processed. 3 errors\n");
    const std::vector<FakeHost::Question> asked = {
        { InFolder("MVI_3.MPG"), true },
        { InFolder("MVI_5.MPG"), true },
        { InFolder("MVI_20.MPG"), true },
        // MVI_20_1.MPG is a name that MVI_20 makes in this very run: not
        // asked about, and numbered past as the Yes before implies.
    };
    EXPECT_EQ(one.questions, asked);
    const std::map<wxString, wxULongLong> folder = {
        { "MVI_1-slow.MPG", 4096 }, { "MVI_2-broken.MOV", 4000 },
        { "MVI_3.MPG", 7 }, { "MVI_3_1.MPG", 4096 },
        { "MVI_4-unreadable.MOV", 6000 }, { "MVI_5.MOV", 7000 },
        { "MVI_5.MPG", 8 }, { "MVI_6-slow.MPG", 4096 },
        { "MVI_7.MPG", 4096 }, { "MVI_10.MPG", 4096 },
        { "MVI_20.MPG", 9 }, { "MVI_20_1.MPG", 4096 },
        { "MVI_20_1_1.MPG", 4096 },
    };
    // The hidden index of the outputs, beside them, besides.
    std::map<wxString, wxULongLong> withoutIndex = one.folder;
    EXPECT_EQ(withoutIndex.erase(".reelpress-outputs"), 1u);
    EXPECT_EQ(withoutIndex, folder);
    std::vector<wxString> deleted;
    for ( size_t n : { 0, 2, 5, 6, 7, 8, 9 } )
        deleted.push_back(inputs[n]);
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(one.deleted, deleted);
    EXPECT_EQ(one.converted.size(), 7u);
    // What cannot be read is said so and never reaches ffmpeg.
    EXPECT_EQ(one.conversions.size(), 8u);
    EXPECT_EQ(one.conversions.count(std::string(InFolder("MVI_4-unreadable.MOV").fn_str())), 0u);
    ASSERT_EQ(one.logs.size(), 11u);
    EXPECT_EQ(one.logs[3], "Convert " + InFolder("MVI_4-unreadable.MOV") +
                               " -> MVI_4-unreadable.MPG (qscale 4) \n"
                               "*********** Error executing ffmpeg\n"
                               "            The clip cannot be read: "
                               "Invalid data found when processing input\n");
}

TEST_F(ConversionRunTest, TheTimeAheadIsKnownOnceAConversionHasShownItsPace)
{
    std::vector<wxString> inputs;
    for ( int n = 1; n <= 3; ++n )
    {
        inputs.push_back(InFolder(wxString::Format("clip%d.MOV", n)));
        MakeClip(inputs.back(), "32x32", 10.0);
    }
    // 1 s of each clip reported after half a second, 2 s half a second
    // later: 2 s of clip a second from then on. Then a long wait.
    m_fake.Set("FAKE_PROGRESS_AFTER", "0.5");
    m_fake.Set("FAKE_PROGRESS_US", "1000000 2000000");
    m_fake.Set("FAKE_PROGRESS_EVERY", "0.5");
    m_fake.Set("FAKE_SLEEP", "2");
    FakeHost host;
    ConversionRun run(host, host.Plan(Settings(2), inputs));
    EXPECT_EQ(run.SecondsAhead(), -1);
    run.Start();
    // A first report tells no pace; a second one does.
    ASSERT_TRUE(RunConsoleLoopUntil([&] { return run.SecondsAhead() >= 0; }, 20000));
    EXPECT_GE(run.WorkDone(), 2);
    // 8 s of clip left of each of the two under way at 2 s a second, a
    // second at most of it gone since their reports, then the third clip
    // after them: some 8 s; less than all three one after the other.
    const double ahead = run.SecondsAhead();
    EXPECT_GT(ahead, 3);
    EXPECT_LT(ahead, 15);
    EXPECT_LE(run.WorkDone(), run.WorkTotal());
    ASSERT_TRUE(RunConsoleLoopUntil([&] { return host.ended > 0; }, 20000));
    EXPECT_EQ(run.Converted(), 3);
    EXPECT_EQ(run.SecondsAhead(), 0);
    EXPECT_DOUBLE_EQ(run.WorkDone(), 30);
}

TEST_F(ConversionRunTest, TimeOnHoldIsNoTimeTheConversionTook)
{
    const wxString input = InFolder("clip.MOV");
    MakeClip(input, "32x32", 10.0);
    // 1 s of clip after half a second, 2 s half a second later: 2 s of
    // clip a second, held in between for 3 s.
    m_fake.Set("FAKE_PROGRESS_AFTER", "0.5");
    m_fake.Set("FAKE_PROGRESS_US", "1000000 2000000");
    m_fake.Set("FAKE_PROGRESS_EVERY", "0.5");
    m_fake.Set("FAKE_SLEEP", "1");
    FakeHost host;
    ConversionRun run(host, host.Plan(Settings(1), { input }));
    run.Start();
    ASSERT_TRUE(RunConsoleLoopUntil([&] { return run.WorkDone() > 0; }, 20000));
    run.Pause();
    const wxStopWatch held;
    RunConsoleLoopUntil([&] { return held.Time() >= 3000; }, 10000);
    run.Resume();
    ASSERT_TRUE(RunConsoleLoopUntil([&] { return run.SecondsAhead() >= 0; }, 20000));
    // 8 s of clip at 2 s a second, some 4 s: not the 28 s of a pace with
    // the hold in it.
    EXPECT_LT(run.SecondsAhead(), 10);
    ASSERT_TRUE(RunConsoleLoopUntil([&] { return host.ended > 0; }, 20000));
    EXPECT_EQ(run.Converted(), 1);
}

TEST_F(ConversionRunTest, EachConversionIsGivenItsShareOfTheProcessors)
{
    struct Case
    {
        int clips, processors, jobs;
        // The threads of the first clips, by their place in the list; the
        // others' depend on which conversions have ended when they start.
        std::vector<int> first;
        int most;
    };
    const Case cases[] = {
        // One each while at least 4 clips are left to keep 4 busy; the last
        // three may have the processors that the others left.
        { 10, 4, 4, { 1, 1, 1, 1, 1, 1, 1 }, 4 },
        { 10, 1, 1, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 1 },
        // Two clips on 8 processors: 4 each (MPEG-1 uses no more).
        { 2, 8, 8, { 4, 4 }, 4 },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.clips << " clips on " << c.processors
                                        << " processors");
        EmptyFolder();
        m_fake.ForgetCalls();
        std::vector<wxString> inputs;
        for ( int n = 1; n <= c.clips; ++n )
        {
            inputs.push_back(InFolder(wxString::Format("clip%02d.MOV", n)));
            WriteClip(inputs.back(), 2048);
        }
        // Long enough for the conversions to be under way side by side.
        m_fake.Set("FAKE_SLEEP", "0.2");
        FakeHost host;
        RunSettings settings = Settings(c.jobs);
        settings.processors = c.processors;
        ConversionRun run(host, host.Plan(settings, inputs));
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_EQ(run.Converted(), c.clips);

        std::map<std::string, std::vector<int>> byInput;
        for ( const Args& call : m_fake.CallsWithThreads() )
        {
            const auto input = std::find(call.begin(), call.end(), "-i");
            ASSERT_TRUE(input != call.end() && input + 1 != call.end());
            byInput[*(input + 1)] = ThreadsOf(call);
        }
        ASSERT_EQ(byInput.size(), static_cast<size_t>(c.clips));
        for ( int n = 0; n < c.clips; ++n )
        {
            const std::vector<int> threads = byInput[std::string(inputs[n].fn_str())];
            SCOPED_TRACE(inputs[n]);
            // The decoder's before the input, the encoder's before the output.
            ASSERT_EQ(threads.size(), 2u);
            EXPECT_EQ(threads[0], threads[1]);
            if ( static_cast<size_t>(n) < c.first.size() )
            {
                EXPECT_EQ(threads[0], c.first[n]);
            }
            EXPECT_GE(threads[0], 1);
            EXPECT_LE(threads[0], c.most);
        }
    }
}

TEST_F(ConversionRunTest, StopEndsEveryFfmpegAndLeavesTheFilesAsTheyWere)
{
    std::vector<wxString> inputs;
    for ( int n = 1; n <= 4; ++n )
    {
        inputs.push_back(InFolder(wxString::Format("clip%d.MOV", n)));
        WriteClip(inputs.back(), 2048);
    }
    const auto before = FolderState();
    m_fake.Set("FAKE_SLEEP", "30");
    FakeHost host;
    RunSettings settings = Settings(2);
    settings.deleteInputs = true;
    ConversionRun run(host, host.Plan(settings, inputs));
    wxTheApp->CallAfter([&run] { run.Start(); });
    ASSERT_TRUE(RunConsoleLoopUntil([this] { return m_fake.Calls().size() == 2; }, 20000));
    // The run's own children, as it names them: nothing else is counted.
    const std::vector<int> fakes = run.ChildIds();
    EXPECT_EQ(ChildrenRunning(fakes).size(), 2u);

    run.Stop();
    ASSERT_TRUE(RunConsoleLoopUntil([&host] { return host.ended > 0; }));
    EXPECT_TRUE(run.ChildIds().empty());
    EXPECT_TRUE(ChildrenRunning(fakes).empty());
    EXPECT_TRUE(m_fake.Running().empty());
    // What they were running (their sleep) was told to end with them.
    EXPECT_TRUE(RunConsoleLoopUntil([&fakes] { return ProcessesInGroups(fakes) == 0; }, 10000));
    EXPECT_EQ(m_fake.Calls().size(), 2u);
    // Nothing written, nothing deleted, no temporary file left.
    EXPECT_EQ(FolderState(), before);
    EXPECT_TRUE(host.converted.empty());
    EXPECT_TRUE(host.deleted.empty());
    const wxString stopped =
        " -> %s.MPG (qscale 4) \n*********** Stopped before it was done, nothing written\n";
    ASSERT_EQ(host.logs.size(), 4u);
    EXPECT_EQ(std::vector<wxString>(host.logs.begin(), host.logs.end() - 1), std::vector<wxString>({
        "Convert " + inputs[0] + wxString::Format(stopped, "clip1"),
        "Convert " + inputs[1] + wxString::Format(stopped, "clip2"),
        "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 2 not started\n",
    }));
    // Then the summary: nothing saved, two not started.
    EXPECT_TRUE(host.logs.back().StartsWith("Saved nothing")) << host.logs.back();
    EXPECT_EQ(host.ended, 1);
}

TEST_F(ConversionRunTest, AnAnswerForTheRestOfTheRunIsNotAskedAgain)
{
    struct Case
    {
        bool yes;
        const char* closing;
        bool renamed;
    };
    const Case cases[] = {
        { true, "4 files processed. 0 errors\n", true },
        { false, "1 files processed. 3 errors\n", false },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        EmptyFolder();
        std::vector<wxString> inputs;
        for ( const char* name : { "a", "b", "free", "c" } )
        {
            inputs.push_back(InFolder(wxString(name) + ".MOV"));
            WriteClip(inputs.back(), 2048);
            if ( wxString(name) != "free" )
                WriteFile(InFolder(wxString(name) + ".MPG"), 3);
        }
        FakeHost host({ { c.yes, true } });
        ConversionRun run(host, host.Plan(Settings(2), inputs));
        ASSERT_TRUE(RunToEnd(run, host));
        EXPECT_EQ(host.questions,
                  std::vector<FakeHost::Question>({ { InFolder("a.MPG"), true } }));
        // The closing counts, then the summary.
        ASSERT_GE(host.logs.size(), 2u);
        EXPECT_EQ(host.logs[host.logs.size() - 2], c.closing);
        for ( const char* name : { "a", "b", "c" } )
        {
            EXPECT_EQ(wxFileExists(InFolder(wxString(name) + "_1.MPG")), c.renamed) << name;
            EXPECT_EQ(wxFileName::GetSize(InFolder(wxString(name) + ".MPG")), 3u) << name;
        }
        // A file whose name is free is not asked about either way.
        EXPECT_TRUE(wxFileExists(InFolder("free.MPG")));
    }
}

} // namespace

namespace
{

// With the real ffmpeg: a camera's clip whole, and one cut to 45% of its
// bytes (its index, in front, still says how long it is).
class DamagedClipTest : public ConversionRunTest
{
protected:
    void MakeClips()
    {
        m_whole = InFolder("whole.MOV");
        m_cut = InFolder("cut.MOV");
        MakeClip(m_whole, "320x240", 3, ArgList({ "-movflags", "+faststart" }), "30", true);
        const std::string bytes = ReadFile(m_whole);
        std::ofstream(m_cut.fn_str(), std::ios::binary) << bytes.substr(0, bytes.size() * 45 / 100);
        m_wholeBytes = wxFileName::GetSize(m_whole);
        m_cutBytes = wxFileName::GetSize(m_cut);
    }

    wxString Run(bool deleting)
    {
        FakeHost host;
        RunSettings settings = Settings(2);
        settings.ffmpeg = "/usr/bin/ffmpeg";
        settings.deleteInputs = deleting;
        ConversionRun run(host, host.Plan(settings, { m_whole, m_cut }));
        EXPECT_TRUE(RunToEnd(run, host));
        return host.Log();
    }

    wxString m_whole, m_cut;
    wxULongLong m_wholeBytes, m_cutBytes;
};

TEST_F(DamagedClipTest, ATruncatedClipIsNamedListedAndKept)
{
    MakeClips();
    const wxString log = Run(true);
    SCOPED_TRACE(log.utf8_str().data());
    // The whole clip went; the cut one is there as it was, its output beside it.
    EXPECT_FALSE(wxFileExists(m_whole));
    EXPECT_EQ(wxFileName::GetSize(m_cut), m_cutBytes);
    ASSERT_TRUE(wxFileExists(InFolder("cut.MPG")));
    const int damaged = log.Find("\n*********** The clip is damaged: its last ");
    ASSERT_NE(damaged, wxNOT_FOUND);
    long lost = 0;
    const wxString prefix = "\n*********** The clip is damaged: its last ";
    log.Mid(damaged + prefix.length()).BeforeFirst('%').ToLong(&lost);
    EXPECT_GE(lost, 45);
    EXPECT_LE(lost, 65);
    EXPECT_NE(log.Find("% could not be read\n\n*********** File " + m_cut + " kept: its output holds "), wxNOT_FOUND);
    EXPECT_EQ(log.Find("File " + m_cut + " deleted"), wxNOT_FOUND);
    EXPECT_NE(log.Find("File " + m_whole + " deleted\n"), wxNOT_FOUND);
    // The summary: what the deleted clip freed, by the files on the disk,
    // and what the kept one's output takes beside it.
    const wxULongLong wholeOut = wxFileName::GetSize(InFolder("whole.MPG"));
    const wxULongLong cutOut = wxFileName::GetSize(InFolder("cut.MPG"));
    RunSummary expected;
    expected.deleteInputs = true;
    expected.converted = 2;
    expected.deleted = 1;
    expected.deletedIn = m_wholeBytes.GetValue();
    expected.deletedOut = wholeOut.GetValue();
    expected.bytesIn = (m_wholeBytes + m_cutBytes).GetValue();
    expected.bytesOut = (wholeOut + cutOut).GetValue();
    EXPECT_TRUE(log.EndsWith("2 files processed. 0 errors\n" + DiskText(expected) + "\n"
                             "1 file damaged, converted as far as it could be read and kept:\n"
                             "    " + m_cut + ": its last " + wxString::Format("%ld", lost) +
                             "% could not be read\n"));
    EXPECT_TRUE(DiskText(expected).StartsWith("Saved "));
}

TEST_F(DamagedClipTest, WithoutDeletingTheSummarySaysWhatTheOutputsTake)
{
    MakeClips();
    const wxString log = Run(false);
    SCOPED_TRACE(log.utf8_str().data());
    EXPECT_TRUE(wxFileExists(m_whole) && wxFileExists(m_cut));
    const wxULongLong out = wxFileName::GetSize(InFolder("whole.MPG")) +
                            wxFileName::GetSize(InFolder("cut.MPG"));
    const wxString disk = OutputsTakeText(2, (m_wholeBytes + m_cutBytes).GetValue(), out.GetValue());
    EXPECT_NE(log.Find("2 files processed. 0 errors\n" + disk + "\n1 file damaged, converted as far "
                       "as it could be read:\n    " + m_cut + ": its last "), wxNOT_FOUND);
    EXPECT_TRUE(disk.StartsWith("The 2 outputs take ")) << disk;
    EXPECT_EQ(log.Find("Saved"), wxNOT_FOUND);
}

} // namespace
