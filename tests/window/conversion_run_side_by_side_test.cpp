// Runs with conversions side by side, through the real frame with the fake
// ffmpeg: whatever the number of jobs, the log, the questions, the outputs
// and the deletions are those of one conversion after the other.
#include "window_support/frame_fixture.h"

#include "window_support/dialogs.h"

#include "window/ids.h"
#include "window/quit_signals.h"

#include <wx/choice.h>
#include <wx/dir.h>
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
    std::map<wxString, wxULongLong> FolderState()
    {
        std::map<wxString, wxULongLong> state;
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        for ( const wxString& file : files )
            state[wxFileName(file).GetFullName()] = wxFileName::GetSize(file);
        return state;
    }

    // The conversions as they were asked for, whatever their order: the
    // arguments but the temporary output, by input.
    std::map<std::string, Args> Conversions()
    {
        std::map<std::string, Args> runs;
        for ( const Args& call : FakeCalls() )
            if ( call.size() > 2 && call[0] == "-i" )
                runs[call[1]] = Args(call.begin(), call.end() - 1);
        return runs;
    }

    // How many copies of the fake ffmpeg are running.
    int FakesRunning()
    {
        int running = 0;
        wxArrayString procs;
        wxDir proc("/proc");
        wxString name;
        for ( bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
              more = proc.GetNext(&name) )
        {
            if ( !name.IsNumber() )
                continue;
            std::ifstream in(("/proc/" + name + "/cmdline").fn_str(), std::ios::binary);
            const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
            if ( cmdline.find(std::string(m_bin.fn_str())) != std::string::npos )
                ++running;
        }
        return running;
    }

    // The state of each running copy of the fake ffmpeg, as /proc tells
    // it: 'T' for one held by SIGSTOP.
    std::string FakeStates()
    {
        std::string states;
        wxDir proc("/proc");
        wxString name;
        for ( bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more;
              more = proc.GetNext(&name) )
        {
            if ( !name.IsNumber() )
                continue;
            std::ifstream in(("/proc/" + name + "/cmdline").fn_str(), std::ios::binary);
            const std::string cmdline((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
            if ( cmdline.find(std::string(m_bin.fn_str())) == std::string::npos )
                continue;
            std::ifstream stat(("/proc/" + name + "/stat").fn_str());
            const std::string line((std::istreambuf_iterator<char>(stat)),
                                   std::istreambuf_iterator<char>());
            // After the name in parentheses, which may hold anything.
            const size_t close = line.rfind(')');
            if ( close != std::string::npos && close + 2 < line.size() )
                states += line[close + 2];
        }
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

TEST_F(RunEngineTest, OneJobOrFourGiveTheSameLogQuestionsOutputsAndDeletions)
{
    struct Outcome
    {
        wxString log;
        std::map<wxString, wxULongLong> folder;
        std::map<std::string, Args> conversions;
        std::vector<wxString> questions;
    };
    auto run = [&](int jobs) {
        EmptyFolder();
        // Slow ones early, so that side by side they end out of order; a
        // failure, questions answered both ways, a clip that cannot be
        // read, and MVI_20_1 whose name MVI_20 takes: that one is not
        // asked about, since the name is the run's own.
        Put("MVI_1-slow.MOV", 3000);
        Put("MVI_2-broken.MOV", 4000);
        Put("MVI_3.MOV", 5000);
        Put("MVI_3.MPG", 7);
        WriteFile(InFolder("MVI_4-unreadable.MOV"), 6000, 'n');
        Put("MVI_5.MOV", 7000);
        Put("MVI_5.MPG", 8);
        Put("MVI_6-slow.MOV", 8000);
        Put("MVI_7.MOV", 9000);
        Put("MVI_10.MOV", 10000);
        Put("MVI_20.MOV", 11000);
        Put("MVI_20_1.MOV", 12000);
        Put("MVI_20.MPG", 9);
        SetFake("FAKE_SLOW_ON", "slow");
        SetFake("FAKE_SLOW_SECONDS", "0.6");
        SetFake("FAKE_FAIL_ON", "broken");

        MakeFrame();
        Frame().SetJobs(jobs);
        SelectExtension(InFolder("MVI_7.MOV"));
        wxFileName::Rmdir(m_calls, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(m_calls);
        SelectSize(1);
        SelectDelete(true);
        SeenMessage q1, q2, q3;
        wxTEST_DIALOG(Convert(), ExpectRename(wxID_YES, &q1), ExpectRename(wxID_NO, &q2),
                      ExpectRename(wxID_YES, &q3));
        return Outcome{ LogText(), FolderState(), Conversions(),
                        { q1.message, q2.message, q3.message } };
    };

    const Outcome one = run(1);
    const Outcome four = run(4);
    EXPECT_EQ(four.log, one.log);
    EXPECT_EQ(four.folder, one.folder);
    EXPECT_EQ(four.conversions, one.conversions);
    EXPECT_EQ(four.questions, one.questions);

    // And what one at a time gives is what the program promises.
    const wxArrayString lines = wxSplit(one.log, '\n', '\0');
    wxArrayString converted;
    for ( const wxString& line : lines )
        if ( line.StartsWith("Convert ") )
            converted.Add(line.AfterLast('/').BeforeFirst(' '));
    EXPECT_EQ(wxJoin(converted, ','),
              "MVI_1-slow.MOV,MVI_2-broken.MOV,MVI_3.MOV,MVI_4-unreadable.MOV,MVI_6-slow.MOV,"
              "MVI_7.MOV,MVI_10.MOV,MVI_20.MOV,MVI_20_1.MOV");
    EXPECT_TRUE(one.log.EndsWith("7 files processed. 3 errors\n")) << one.log;
    EXPECT_EQ(one.questions[2], "File " + InFolder("MVI_20.MPG") +
                                " exists. Rename? (no abort conversion)");
    EXPECT_EQ(one.folder.count("MVI_20_1_1.MPG"), 1u);
    EXPECT_EQ(one.folder.count("MVI_3_1.MPG"), 1u);
    EXPECT_EQ(one.folder.count("MVI_5.MOV"), 1u);
    EXPECT_EQ(one.folder.count("MVI_2-broken.MOV"), 1u);
    EXPECT_EQ(one.folder.count("MVI_7.MOV"), 0u);
    for ( const auto& entry : one.folder )
        EXPECT_FALSE(entry.first.StartsWith(".")) << entry.first;
    // What cannot be read is said so and never reaches ffmpeg.
    EXPECT_EQ(one.conversions.count(std::string(InFolder("MVI_4-unreadable.MOV").fn_str())), 0u);
    EXPECT_NE(one.log.Find("Convert " + InFolder("MVI_4-unreadable.MOV") + " -> MVI_4-unreadable.MPG "
                           "(qscale 4) \n*********** Error executing ffmpeg\n"
                           "            The clip cannot be read: Invalid data found when processing input\n"),
              wxNOT_FOUND) << one.log;
    EXPECT_EQ(one.folder.count("MVI_4-unreadable.MOV"), 1u);
}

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
    EXPECT_TRUE(LogText().EndsWith("3 files processed. 0 errors\n"));
    for ( const char* name : { "a", "b", "c" } )
        EXPECT_TRUE(wxFileExists(InFolder(wxString(name) + "_1.MPG"))) << name;

    // The next run asks again, and No for the rest converts nothing.
    Frame().Log()->Clear();
    wxTEST_DIALOG(Convert(), ExpectRename(wxID_NO, &seen, true));
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(LogText(), "0 files processed. 3 errors\n");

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
    for ( int id : { ID_Convert, ID_SelectFile, ID_SelectExtension } )
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(FindControl<wxChoice>(Frame(), ID_OutputFormat)->IsEnabled());
    EXPECT_TRUE(Frame().Log()->IsEnabled());
    EXPECT_TRUE(Frame().ProgressGauge()->IsShown());
    EXPECT_TRUE(StatusText(3).StartsWith("0 of 4 files")) << StatusText(3);
    EXPECT_GT(FakesRunning(), 0);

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
    EXPECT_TRUE(LogText().EndsWith(
        "Run stopped: 0 files converted, 0 failed, 2 stopped midway, 2 not started\n"))
        << LogText();
    EXPECT_EQ(ConversionsStarted(), 2u);
    EXPECT_EQ(FakesRunning(), 0);
    EXPECT_EQ(FolderState(), before);
    EXPECT_FALSE(Frame().ProgressGauge()->IsShown());
    EXPECT_EQ(StatusText(3), "");
    EXPECT_FALSE(Enabled(ID_Stop));
    EXPECT_TRUE(Enabled(ID_Convert));
    EXPECT_TRUE(FindControl<wxChoice>(Frame(), ID_OutputFormat)->IsEnabled());
}

TEST_F(RunEngineTest, PauseHoldsTheConversionsAndTheTimeLeftUntilContinue)
{
    for ( int n = 1; n <= 4; ++n )
        Put(wxString::Format("clip%d.MOV", n), 2048);
    SetFake("FAKE_SLEEP", "1");
    // Some of each clip is reported written at once: the time left shows.
    SetFake("FAKE_PROGRESS_US", "10000");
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

    Command(ID_Pause);
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Continue");
    EXPECT_EQ(PauseToolLabel(), "Continue");
    EXPECT_TRUE(RunLoopUntil([this] { return FakeStates() == "TT"; }, 10000)) << FakeStates();
    // Longer than a conversion takes, and past a refresh of the status bar:
    // nothing ends, nothing starts, the time left stands still.
    const wxString held = StatusText(3);
    wxStopWatch clock;
    RunLoopUntil([&] { return clock.Time() > 1500; });
    EXPECT_EQ(ConversionsStarted(), 2u);
    EXPECT_EQ(FakeStates(), "TT");
    EXPECT_EQ(StatusText(3), held);
    EXPECT_TRUE(Frame().RunGoingOn());

    Command(ID_Pause);
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(ID_Pause), "&Pause");
    EXPECT_EQ(PauseToolLabel(), "Pause");
    WaitForRun();
    EXPECT_TRUE(LogText().EndsWith("4 files processed. 0 errors\n")) << LogText();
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
        Command(ID_Pause);
        ASSERT_TRUE(RunLoopUntil([this] { return FakeStates() == "TT"; }, 10000)) << FakeStates();

        if ( wxString(way) == "stop" )
        {
            Command(ID_Stop);
            WaitForRun();
            EXPECT_TRUE(LogText().EndsWith(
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
        EXPECT_EQ(FakesRunning(), 0);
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
    EXPECT_TRUE(LogText().EndsWith("2 files processed. 0 errors\n"));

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

TEST_F(RunEngineTest, TemporaryFilesOfAKilledRunGoWithTheNextRun)
{
    Put("a.MOV");
    const wxString stale = Put(".reelpress-abcdef.MPG", 100);
    // Held by another copy of the program that still runs.
    const wxString held = Put(".reelpress-ghijkl.MPG", 100);
    const int fd = open(held.fn_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    MakeFrame();
    SelectExtension(InFolder("a.MOV"));
    EXPECT_EQ(int(Frame().CurrentSelection().FolderFiles().size()), 1);
    Convert();
    close(fd);
    EXPECT_FALSE(wxFileName::Exists(stale));
    EXPECT_TRUE(wxFileName::Exists(held));
    EXPECT_TRUE(LogText().EndsWith("1 files processed. 0 errors\n"));
}

} // namespace
