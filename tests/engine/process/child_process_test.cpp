// The runner of child programs under the event loop of a program without
// a window (the engine's tests' own).
#include "engine_support/console_loop.h"
#include "engine_support/files.h"

#include "engine/process/child_process.h"

#include <wx/utils.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The loop hands out together what one wait found ready: the ends of
// several children, what they wrote, and the close of the pipes that a
// program one of them left behind held open a little longer, as a shell
// that is stopped leaves the command it was running.
TEST(ChildProcess, ChildrenThatEndTogetherAreEachToldOnceWithWhatTheyWrote)
{
    struct Case
    {
        const char* script;
        int status;
        const char* errors;
        const char* output;
    };
    const Case cases[] = {
        { "echo out 1; echo err 1 >&2; exit 1", 1, "err 1\n", "out 1\n" },
        { "sleep 0.2 & exit 2", 2, "", "" },
        { "echo out 3; echo err 3 >&2; exit 3", 3, "err 3\n", "out 3\n" },
        { "sleep 0.2 & exit 4", 4, "", "" },
        { "sleep 0.2 & exit 5", 5, "", "" },
        { "echo out 6; exec sleep 0.2", 0, "", "out 6\n" },
    };
    const size_t count = sizeof cases / sizeof cases[0];
    std::vector<std::unique_ptr<ChildProcess>> children;
    std::vector<std::string> outputs(count);
    std::vector<int> told(count, 0);
    for ( size_t n = 0; n < count; ++n )
    {
        children.emplace_back(new ChildProcess);
        ASSERT_TRUE(children.back()->Start(
            "/bin/sh", ArgList({ "-c", cases[n].script }), [&told, n] { ++told[n]; },
            [&outputs, n](const char* data, size_t size) { outputs[n].append(data, size); }));
    }
    // Most of it, if not all, has happened before the loop first looks.
    wxMilliSleep(500);
    ASSERT_TRUE(RunConsoleLoopUntil([&told] {
        return std::count(told.begin(), told.end(), 0) == 0;
    }, 20000));
    RunConsoleLoopFor(100);
    for ( size_t n = 0; n < count; ++n )
    {
        SCOPED_TRACE(cases[n].script);
        EXPECT_EQ(told[n], 1);
        EXPECT_FALSE(children[n]->Running());
        EXPECT_EQ(children[n]->Status(), cases[n].status);
        EXPECT_EQ(children[n]->ErrorTail(), cases[n].errors);
        EXPECT_EQ(outputs[n], cases[n].output);
    }
}

// Ended, or a zombie that only waits for its new parent to reap it: a
// process whose pid the test itself was given.
bool Ended(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if ( !stat || !std::getline(stat, line) )
        return true;
    const size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z';
}

// A helper of the child's, in its process group, that ignores SIGTERM (as
// a stubborn one does, or one that holds on after it) goes with the child:
// when the child ends on its own, at Terminate() (the child then ending on
// SIGTERM or, ignoring it too, on SIGKILL after the grace time), and when
// the runner goes with the program.
TEST(ChildProcess, HelpersOfTheChildInItsGroupGoWithIt)
{
    TempDir tmp;
    enum Way { ENDS, TERMINATED, STUBBORN, DESTROYED };
    struct Case
    {
        Way way;
        // Before the helper is started, and once it is.
        const char* setup;
        const char* leader;
    };
    const Case cases[] = {
        { ENDS, "", "exit 3" },
        { TERMINATED, "", "exec sleep 30" },
        { STUBBORN, "trap '' TERM;", "sleep 30" },
        { DESTROYED, "", "exec sleep 30" },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.leader);
        const wxString pidFile = tmp.File("helper.pid");
        const wxString ready = tmp.File("ready");
        // The child goes on once the test has seen its helper.
        const wxString go = tmp.File("go");
        for ( const wxString& file : { pidFile, ready, go } )
            if ( wxFileExists(file) )
                wxRemoveFile(file);
        // The helper tells its pid once it ignores SIGTERM; exec keeps that.
        const wxString script = wxString::Format(
            "%s sh -c 'trap \"\" TERM; echo $$ >\"%s.new\"; mv \"%s.new\" \"%s\"; "
            "exec sleep 60' & "
            "while [ ! -s \"%s\" ]; do sleep 0.02; done; : >\"%s\"; "
            "while [ ! -e \"%s\" ]; do sleep 0.02; done; %s",
            c.setup, pidFile, pidFile, pidFile, pidFile, ready, go, c.leader);
        std::unique_ptr<ChildProcess> child(new ChildProcess);
        bool told = false;
        ASSERT_TRUE(child->Start("/bin/sh", ArgList({ "-c", script.utf8_str().data() }),
                                 [&told] { told = true; }));
        ASSERT_TRUE(RunConsoleLoopUntil([&] { return wxFileExists(ready) || told; }, 20000));
        const long helper = std::stol(ReadFile(pidFile));
        ASSERT_FALSE(Ended(helper));
        WriteFile(go, 0);

        if ( c.way == TERMINATED || c.way == STUBBORN )
            child->Terminate(300);
        if ( c.way == DESTROYED )
            child.reset();
        else
        {
            ASSERT_TRUE(RunConsoleLoopUntil([&told] { return told; }, 20000));
            EXPECT_EQ(child->Status(), c.way == ENDS       ? 3
                                       : c.way == STUBBORN ? -SIGKILL
                                                           : -SIGTERM);
        }
        EXPECT_TRUE(RunConsoleLoopUntil([helper] { return Ended(helper); }, 5000));
        if ( !Ended(helper) )
            kill(static_cast<pid_t>(helper), SIGKILL);
    }
}

// Paused and let go on at once, again and again, while it forks one
// subshell after another: a process that was being made when SIGSTOP came
// may be stopped once it is made, after SIGCONT has gone by. It is let go
// on all the same, and the child ends when it is told to.
TEST(ChildProcess, AChildPausedAndResumedWhileItForksEnds)
{
    TempDir tmp;
    const wxString stop = tmp.File("stop");
    ChildProcess child;
    bool told = false;
    const wxString script =
        wxString::Format("while [ ! -e \"%s\" ]; do x=$(echo 1); done", stop);
    ASSERT_TRUE(child.Start("/bin/sh", ArgList({ "-c", script.utf8_str().data() }),
                            [&told] { told = true; }));
    for ( int n = 0; n < 6000; ++n )
    {
        child.Pause();
        child.Resume();
        wxMicroSleep(300);
    }
    WriteFile(stop, 0);
    EXPECT_TRUE(RunConsoleLoopUntil([&told] { return told; }, 20000));
    EXPECT_EQ(child.Status(), 0);
    if ( !told )
        child.Terminate(0);
    RunConsoleLoopUntil([&told] { return told; }, 5000);
}

} // namespace
