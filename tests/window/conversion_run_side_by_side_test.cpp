// Runs with conversions side by side, through the real frame with the fake
// ffmpeg: what the window does about them (the question for the rest of a
// run, Stop, closing, signals). That the log, the questions, the outputs
// and the deletions are those of one conversion after the other whatever
// the number of jobs is the engine's, tested without a window.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"
#include "engine_support/fake_ffmpeg.h"

#include "window/ids.h"
#include "window/quit_signals.h"
#include "engine/disk/output_files.h"

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace
{

using Args = std::vector<std::string>;

class RunEngineTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        UseFakeFfmpeg();
    }

    void EmptyFolder()
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_folder);
        wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_calls);
    }

    void SelectExtension(const wxString& path)
    {
        wxTEST_DIALOG(Command(ID_SelectExtension), ExpectFile(path));
        Frame().Log()->Clear();
    }

    // Every name in the folder, hidden ones too, with its size.
    std::map<wxString, wxULongLong> FolderState() { return FolderSizes(m_folder); }

    wxString FakePath() const { return wxFileName(m_bin, "ffmpeg").GetFullPath(); }

    // How many copies of the fake ffmpeg are children of this program: once
    // a run is over, none is left.
    int FakesRunning() { return int(CopiesRunning(FakePath()).size()); }

    // The state of each ffmpeg the frame's run has going, as the run names
    // them: 'T' for one held by SIGSTOP. Nothing else of the program's, of
    // an earlier run's or of what the copies start is among them.
    std::string FakeStates()
    {
        std::string states;
        for ( const RunningCopy& copy : ChildrenRunning(Frame().RunChildIds()) )
            states += copy.held ? 'T' : copy.state;
        std::sort(states.begin(), states.end());
        return states;
    }

    wxString PauseToolLabel()
    {
        return Frame().GetToolBar()->FindById(ID_Pause)->GetLabel();
    }

    size_t ConversionsStarted()
    {
        size_t started = 0;
        for ( const Args& call : FakeCalls() )
            started += !call.empty() && call[0] == "-i";
        return started;
    }

    bool Enabled(int id)
    {
        return Frame().GetMenuBar()->IsEnabled(id) &&
               Frame().GetToolBar()->GetToolEnabled(id);
    }
};

TEST_F(RunEngineTest, OneAnswerCanHoldForTheRestOfTheRun)
{
    for ( const char* name : { "a", "b", "c" } )
    {
        Put(wxString(name) + ".MOV");
        Put(wxString(name) + ".MPG", 3);
    }
    MakeFrame();
    SelectExtension(InFolder("a.MOV"));
    SeenMessage seen;
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_YES, &seen, true));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.checkBox, "Do the same for the rest of this run");
    EXPECT_EQ(seen.escapeId, wxID_NO);
    EXPECT_TRUE(LogBeforeSummary().EndsWith("3 files processed. 0 errors\n")) << LogText();
    for ( const char* name : { "a", "b", "c" } )
        EXPECT_TRUE(wxFileExists(InFolder(wxString(name) + "_1.MPG"))) << name;

    // The next run asks again, and No for the rest converts nothing.
    Frame().Log()->Clear();
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_NO, &seen, true));
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(LogText(), "0 files processed. 3 errors\n"
                         "No file was converted\n"
                         "3 files not converted, since their outputs exist and Rename was answered No:\n"
                         "    " + InFolder("a.MOV") + "\n"
                         "    " + InFolder("b.MOV") + "\n"
                         "    " + InFolder("c.MOV") + "\n");

    // A single file has no rest to answer for.
    Put("single.MOV");
    Put("single.MPG", 3);
    wxTEST_DIALOG(Command(ID_SelectFile), ExpectFile(InFolder("single.MOV")));
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_NO, &seen));
    EXPECT_EQ(seen.checkBox, "");
}

TEST_F(RunEngineTest, StopEndsEveryFfmpegAndLeavesTheFilesAsTheyWere)
{
    for ( int n = 1; n <= 4; ++n )
        Put(wxString::Format("clip%d.MOV", n), 2048);
    const auto before = FolderState();
    SetFake("FAKE_SLEEP", "30");
    MakeFrame();
    Frame().SetJobs(2);
    SelectExtension(InFolder("clip1.MOV"));
    SelectDelete(true);

    Command(ID_Convert);
    ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() == 2; }, 20000));
    // While it goes on: the log is the only thing that changes the run.
    EXPECT_TRUE(Enabled(ID_Stop));
    for ( int id : { ID_Convert, ID_SelectFile, ID_SelectExtension, ID_SelectFolder } )
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(FindControl<wxChoice>(Frame(), ID_OutputFormat)->IsEnabled());
    EXPECT_TRUE(Frame().Log()->IsEnabled());
    EXPECT_TRUE(Frame().ProgressGauge()->IsShown());
    // It fills its field, with a small margin.
    EXPECT_GE(Frame().ProgressGauge()->GetSize().x, 170);
    EXPECT_TRUE(StatusText(3).StartsWith("0 of 4 files")) << StatusText(3);
    EXPECT_EQ(ChildrenRunning(Frame().RunChildIds()).size(), 2u);

    // What the user selects in the log stays selected as lines arrive.
    Frame().AppendToLog("Earlier lines\n");
    Frame().Log()->SetSelection(0, 5);
    Command(ID_Stop);
    WaitForRun();
    long from = -1, to = -1;
    Frame().Log()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    EXPECT_TRUE(LogText().StartsWith("Earlier lines\nConvert "));
    EXPECT_TRUE(LogBeforeSummary().EndsWith(
        "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 2 not started\n"))
        << LogText();
    EXPECT_EQ(Summary(), "Saved nothing: no file was converted\n"
                         "2 files not started, since the run was stopped\n");
    EXPECT_EQ(ConversionsStarted(), 2u);
    EXPECT_EQ(FakesRunning(), 0);
    EXPECT_EQ(FolderState(), before);
    EXPECT_FALSE(Frame().ProgressGauge()->IsShown());
    // Where the progress was, what the run saved.
    EXPECT_EQ(StatusText(3), "Saved nothing: no file was converted");
    EXPECT_FALSE(Enabled(ID_Stop));
    EXPECT_TRUE(Enabled(ID_Convert));
    EXPECT_TRUE(FindControl<wxChoice>(Frame(), ID_OutputFormat)->IsEnabled());
}

TEST_F(RunEngineTest, PauseHoldsTheConversionsAndTheTimeLeftUntilContinue)
{
    for ( int n = 1; n <= 4; ++n )
        Put(wxString::Format("clip%d.MOV", n), 2048);
    // Long enough for the time left to be known (it takes a conversion
    // some time to show its pace) well before the first ones end.
    SetFake("FAKE_SLEEP", "3");
    // Some of each clip is reported written at once, some more a little
    // later: the conversions' pace shows, and the time left with it.
    SetFake("FAKE_PROGRESS_US", "10000 20000");
    SetFake("FAKE_PROGRESS_EVERY", "0.5");
    MakeFrame();
    Frame().SetJobs(2);
    SelectExtension(InFolder("clip1.MOV"));
    EXPECT_FALSE(Enabled(ID_Pause));

    Command(ID_Convert);
    ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() == 2; }, 20000));
    EXPECT_TRUE(Enabled(ID_Pause));
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Pause");
    EXPECT_EQ(PauseToolLabel(), "Pause");
    ASSERT_TRUE(RunLoopUntil([this] { return StatusText(3).EndsWith(" left"); }, 20000))
        << StatusText(3);

    // Both fakes in their sleep: one held between the shell's vfork and the
    // exec of sleep would wait in the kernel (D), not stopped (T).
    ASSERT_TRUE(RunLoopUntil([this] { return FakeStates() == "SS"; }, 10000)) << FakeStates();
    const wxString title = Frame().GetTitle();
    Command(ID_Pause);
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Continue");
    EXPECT_EQ(PauseToolLabel(), "Continue");
    // Said where the progress is, the title too for a window behind others.
    const wxString paused = wxString::FromUTF8("Paused \xc2\xb7 ");
    EXPECT_EQ(Frame().GetTitle(), paused + title);
    EXPECT_TRUE(StatusText(3).StartsWith(paused)) << StatusText(3);
    EXPECT_TRUE(StatusText(3).EndsWith(" left")) << StatusText(3);
    EXPECT_TRUE(RunLoopUntil([this] { return FakeStates() == "TT"; }, 10000)) << FakeStates();
    // Longer than a conversion takes, and past a refresh of the status bar:
    // nothing ends, nothing starts, the time left stands still.
    const wxString held = StatusText(3);
    wxStopWatch clock;
    RunLoopUntil([&] { return clock.Time() > 3500; });
    EXPECT_EQ(ConversionsStarted(), 2u);
    EXPECT_EQ(FakeStates(), "TT");
    EXPECT_EQ(StatusText(3), held);
    EXPECT_TRUE(Frame().RunGoingOn());

    Command(ID_Pause);
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Pause");
    EXPECT_EQ(PauseToolLabel(), "Pause");
    EXPECT_FALSE(Frame().GetTitle().StartsWith(paused)) << Frame().GetTitle();
    EXPECT_FALSE(StatusText(3).StartsWith(paused)) << StatusText(3);
    WaitForRun();
    EXPECT_TRUE(LogBeforeSummary().EndsWith("4 files processed. 0 errors\n")) << LogText();
    EXPECT_FALSE(Enabled(ID_Pause));
}

TEST_F(RunEngineTest, APausedRunEndsByStopExitOrSignalWithNothingLeft)
{
    for ( const char* way : { "stop", "exit", "signal" } )
    {
        SCOPED_TRACE(way);
        EmptyFolder();
        for ( int n = 1; n <= 4; ++n )
            Put(wxString::Format("clip%d.MOV", n), 2048);
        const auto before = FolderState();
        SetFake("FAKE_SLEEP", "30");
        MakeFrame();
        Frame().SetJobs(2);
        SelectExtension(InFolder("clip1.MOV"));
        SelectDelete(true);
        CatchQuitSignals([this] {
            if ( !FrameGone() )
                Frame().QuitOnSignal();
        });

        Command(ID_Convert);
        ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() == 2; }, 20000));
        ASSERT_TRUE(RunLoopUntil([this] { return FakeStates() == "SS"; }, 10000)) << FakeStates();
        Command(ID_Pause);
        ASSERT_TRUE(RunLoopUntil([this] { return FakeStates() == "TT"; }, 10000)) << FakeStates();
        // Each copy leads a process group of its own, with what it started.
        const std::vector<int> groups = Frame().RunChildIds();
        ASSERT_EQ(groups.size(), 2u);

        if ( wxString(way) == "stop" )
        {
            Command(ID_Stop);
            WaitForRun();
            EXPECT_TRUE(LogBeforeSummary().EndsWith(
                "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 2 not started\n"))
                << LogText();
            EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Pause");
            EXPECT_FALSE(Enabled(ID_Pause));
        }
        else
        {
            if ( wxString(way) == "exit" )
            {
                wxTEST_DIALOG(Command(ID_Exit), wxExpectModal<wxMessageDialog>(wxID_YES));
            }
            else
            {
                kill(getpid(), SIGTERM);
            }
            EXPECT_TRUE(RunLoopUntil([this] { return FrameGone(); }, 10000));
        }
        EXPECT_TRUE(ChildrenRunning(groups).empty());
        EXPECT_EQ(FakesRunning(), 0);
        // Nothing of this round outlives it: the next one starts afresh.
        ASSERT_TRUE(RunLoopUntil([&groups] { return ProcessesInGroups(groups) == 0; }, 10000));
        EXPECT_EQ(FolderState(), before);
    }
    for ( int sig : { SIGTERM, SIGINT, SIGHUP } )
        signal(sig, SIG_DFL);
}

TEST_F(RunEngineTest, ConversionsRunAtALowerPriorityThanTheWindow)
{
    Put("a.MOV");
    const wxString seen = m_tmp.File("niceness");
    SetFake("FAKE_NICE_TO", seen);
    MakeFrame();
    SelectExtension(InFolder("a.MOV"));
    Convert();
    EXPECT_EQ(std::stoi(ReadFile(seen)), std::min(19, getpriority(PRIO_PROCESS, 0) + 10));
}

TEST_F(RunEngineTest, ClosingDuringARunAsksFirst)
{
    Put("a.MOV", 2048);
    Put("b.MOV", 2048);
    SetFake("FAKE_SLEEP", "1");
    MakeFrame();
    SelectExtension(InFolder("a.MOV"));

    // No: the run goes on to its end, and the window stays.
    Command(ID_Convert);
    wxTEST_DIALOG(Frame().Close(false), wxExpectModal<wxMessageDialog>(wxID_NO));
    WaitForRun();
    ASSERT_FALSE(FrameGone());
    EXPECT_TRUE(LogBeforeSummary().EndsWith("2 files processed. 0 errors\n")) << LogText();

    // Yes, from File > Exit: the run stops and the window goes.
    EmptyFolder();
    Put("c.MOV", 2048);
    Put("d.MOV", 2048);
    const auto before = FolderState();
    SetFake("FAKE_SLEEP", "30");
    SelectExtension(InFolder("c.MOV"));
    Command(ID_Convert);
    ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() > 0; }, 20000));
    wxTEST_DIALOG(Command(ID_Exit), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_TRUE(RunLoopUntil([this] { return FrameGone(); }, 10000));
    EXPECT_EQ(FakesRunning(), 0);
    EXPECT_EQ(FolderState(), before);
}

TEST_F(RunEngineTest, ASignalStopsTheRunAndQuitsWithoutAsking)
{
    Put("a.MOV", 2048);
    Put("b.MOV", 2048);
    const auto before = FolderState();
    SetFake("FAKE_SLEEP", "30");
    MakeFrame();
    SelectExtension(InFolder("a.MOV"));
    SelectDelete(true);
    CatchQuitSignals([this] {
        if ( !FrameGone() )
            Frame().QuitOnSignal();
    });
    Command(ID_Convert);
    ASSERT_TRUE(RunLoopUntil([this] { return ConversionsStarted() > 0; }, 20000));
    kill(getpid(), SIGTERM);
    EXPECT_TRUE(RunLoopUntil([this] { return FrameGone(); }, 10000));
    for ( int sig : { SIGTERM, SIGINT, SIGHUP } )
        signal(sig, SIG_DFL);
    EXPECT_EQ(FakesRunning(), 0);
    EXPECT_EQ(FolderState(), before);
}

TEST_F(RunEngineTest, TemporaryFilesOfAKilledRunGoWithTheNextRunWhichLogsEachOnce)
{
    Put("a.MOV");
    const wxString stale = LeftByAKilledProgram(m_folder);
    ASSERT_FALSE(stale.empty());
    WriteFile(stale, 100);
    // Held by another copy of the program that still runs.
    TemporaryOutput held(m_folder, "MPG");
    ASSERT_TRUE(held.IsOk());
    // Of the same name, but not the program's: nobody marked it.
    const wxString planted = InFolder(".reelpress-abcdef.MPG");
    WriteFile(planted, 100);

    MakeFrame();
    SelectExtension(InFolder("a.MOV"));
    EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 1);
    Convert();
    EXPECT_FALSE(wxFileName::Exists(stale));
    EXPECT_TRUE(wxFileName::Exists(held.Path()));
    EXPECT_EQ(ReadFile(planted), std::string(100, 'x'));
    const wxString log = LogText();
    const wxString line = "Removed " + stale + ", left by a conversion that did not finish\n";
    const int at = log.Find(line);
    EXPECT_NE(at, wxNOT_FOUND) << log;
    EXPECT_EQ(log.find(line, at + 1), wxString::npos) << log;
    EXPECT_EQ(log.Find("Removed "), at);
    EXPECT_TRUE(log.EndsWith("1 files processed. 0 errors\n"));
}

} // namespace
