// A full output volume holds the run: the conversions under way end as they
// would, no further file starts, and the file that found the volume full
// waits. Continue tries it again once space is made; Stop ends the run with
// it failed. The run alone, with the fake ffmpeg failing as ffmpeg does on a
// full volume; the window's question is the window's tests', a real full
// volume the acceptance suite's (faults.sh).
#include "engine_support/console_loop.h"
#include "engine_support/fake_run_fixture.h"
#include "engine_support/fake_host.h"
#include "engine_support/files.h"

#include "engine/run/conversion_run.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <map>

namespace
{

// Counts the times the run came to wait for space; the test answers from
// the event loop, as the window's question does.
class DiskFullHost : public FakeHost
{
public:
    int diskFull = 0;
    wxString fullOutput;

    void RunDiskFull(const wxString& outputPath) override
    {
        ++diskFull;
        fullOutput = outputPath;
    }
};

class DiskFullTest : public FakeRunTest
{
protected:
    void SetUp() override
    {
        FakeRunTest::SetUp();
        m_full = m_tmp.File("volume-full");
        WriteFile(m_full, 1);
        m_fake.Set("FAKE_NO_SPACE_WHILE", m_full);
    }

    wxString Put(const wxString& name)
    {
        const wxString path = InFolder(name);
        WriteClip(path, 8192);
        return path;
    }

    // The run of the inputs as a selection of their extension starts it,
    // with "Delete input files", started from the event loop; it runs until
    // it waits for space.
    std::unique_ptr<ConversionRun> StartUntilFull(const std::vector<wxString>& inputs, int jobs)
    {
        RunSettings settings;
        settings.ffmpeg = m_fake.Path();
        settings.format = "MPG";
        settings.deleteInputs = true;
        settings.jobs = jobs;
        settings.leaveOutMarked = true;
        std::unique_ptr<ConversionRun> run(new ConversionRun(m_host, m_host.Plan(settings, inputs)));
        ConversionRun* started = run.get();
        wxTheApp->CallAfter([started] { started->Start(); });
        EXPECT_TRUE(RunConsoleLoopUntil([this] { return m_host.diskFull > 0; }));
        EXPECT_TRUE(run->WaitingForSpace());
        return run;
    }

    // Runs the loop until the run has told its end; what it logged, without
    // the summary of a run of several.
    wxString LogAtEnd()
    {
        EXPECT_TRUE(RunConsoleLoopUntil([this] { return m_host.ended > 0; })) << m_host.Log();
        EXPECT_EQ(m_host.ended, 1);
        std::vector<wxString> logs = m_host.logs;
        if ( !logs.empty() )
            logs.pop_back();
        wxString all;
        for ( const wxString& text : logs )
            all += text;
        return all;
    }

    // Every name in the folder, hidden ones too, with its size.
    std::map<wxString, wxULongLong> FolderState() { return FolderSizes(m_folder); }

    // The inputs of the conversions started so far, in name order: side by
    // side, they start in either order.
    std::vector<wxString> Converted()
    {
        std::vector<wxString> inputs;
        for ( const auto& call : m_fake.Calls() )
            if ( call.size() > 2 && call[0] == "-i" )
                inputs.push_back(wxFileName(wxString::FromUTF8(call[1].c_str())).GetFullName());
        std::sort(inputs.begin(), inputs.end());
        return inputs;
    }

    wxString m_full;
    DiskFullHost m_host;
};

TEST_F(DiskFullTest, ContinueAfterSpaceIsMadeTriesTheFileAgainAndTheRunGoesOn)
{
    // Side by side: b is under way when a finds the volume full.
    const std::vector<wxString> inputs = { Put("a-full.MOV"), Put("b-slow.MOV"), Put("c.MOV"),
                                           Put("d.MOV") };
    m_fake.Set("FAKE_NO_SPACE_ON", "full");
    m_fake.Set("FAKE_SLOW_ON", "slow");
    m_fake.Set("FAKE_SLOW_SECONDS", "1");
    std::unique_ptr<ConversionRun> run = StartUntilFull(inputs, 2);

    // What runs finishes as it would; nothing further starts.
    EXPECT_TRUE(RunConsoleLoopUntil([this] { return wxFileExists(InFolder("b-slow.MPG")); }, 20000));
    EXPECT_EQ(Converted(), (std::vector<wxString>{ "a-full.MOV", "b-slow.MOV" }));
    EXPECT_TRUE(wxFileExists(InFolder("a-full.MOV")));
    EXPECT_EQ(m_host.fullOutput, InFolder("a-full.MPG"));
    wxRemoveFile(m_full);
    run->ContinueAfterDiskFull();

    const wxString log = LogAtEnd();
    EXPECT_EQ(m_host.diskFull, 1);
    // Once in the log, as its last attempt went; then the others in order.
    EXPECT_EQ(log.Freq('\n'), 9u) << log;
    EXPECT_TRUE(log.StartsWith("Convert " + InFolder("a-full.MOV") + " -> a-full.MPG (qscale 4) \t"))
        << log;
    EXPECT_NE(log.Find("Done\nFile " + InFolder("a-full.MOV") + " deleted\nConvert " +
                       InFolder("b-slow.MOV")),
              wxNOT_FOUND) << log;
    EXPECT_EQ(log.Find("Error"), wxNOT_FOUND) << log;
    EXPECT_TRUE(log.EndsWith("4 files processed. 0 errors\n")) << log;
    EXPECT_EQ(Converted(), (std::vector<wxString>{ "a-full.MOV", "a-full.MOV", "b-slow.MOV",
                                                   "c.MOV", "d.MOV" }));
    std::map<wxString, wxULongLong> want;
    for ( const char* name : { "a-full.MPG", "b-slow.MPG", "c.MPG", "d.MPG" } )
        want[name] = 4096;
    // The hidden index of the outputs, beside them, besides.
    std::map<wxString, wxULongLong> state = FolderState();
    EXPECT_EQ(state.erase(".reelpress-outputs"), 1u);
    EXPECT_EQ(state, want);
}

TEST_F(DiskFullTest, StopEndsTheRunWithTheFileFailedAndEveryInputKept)
{
    const std::vector<wxString> inputs = { Put("a.MOV"), Put("b.MOV") };
    const auto before = FolderState();
    std::unique_ptr<ConversionRun> run = StartUntilFull(inputs, 1);
    run->Stop();

    const wxString log = LogAtEnd();
    EXPECT_EQ(m_host.diskFull, 1);
    // The file failed, for ffmpeg's reason; the next one never started.
    const wxArrayString lines = wxSplit(log, '\n', '\0');
    ASSERT_EQ(lines.size(), 5u) << log;
    EXPECT_EQ(lines[0], "Convert " + InFolder("a.MOV") + " -> a.MPG (qscale 4) ");
    EXPECT_EQ(lines[1], "*********** Error executing ffmpeg");
    EXPECT_TRUE(lines[2].StartsWith("            ")) << lines[2];
    EXPECT_TRUE(lines[2].EndsWith(": No space left on device")) << lines[2];
    EXPECT_EQ(lines[3], "Run stopped: 0 files converted, 1 failed, 0 stopped midway, 1 not started");
    // The summary gives it the same reason.
    const RunSummary summary = run->Summary();
    ASSERT_EQ(summary.failed.size(), 1u);
    EXPECT_EQ(summary.failed[0].first, InFolder("a.MOV"));
    EXPECT_EQ(summary.failed[0].second, lines[2].Mid(12));
    EXPECT_EQ(Converted(), (std::vector<wxString>{ "a.MOV" }));
    EXPECT_EQ(FolderState(), before);
}

} // namespace
