// The runner of child programs under the event loop of a program without
// a window (the engine's tests' own).
#include "engine_support/console_loop.h"
#include "engine_support/files.h"

#include "engine/child_process.h"

#include <wx/utils.h>

#include <algorithm>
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

} // namespace
