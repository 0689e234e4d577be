#include "engine_support/fake_host.h"

#include "engine_support/console_loop.h"

#include <wx/app.h>

void PrintTo(const FakeHost::Question& question, std::ostream* os)
{
    *os << "{" << question.output.utf8_str() << (question.laterFiles ? ", later files}" : "}");
}

::testing::AssertionResult RunToEnd(ConversionRun& run, FakeHost& host)
{
    wxTheApp->CallAfter([&run] { run.Start(); });
    if ( !RunConsoleLoopUntil([&host] { return host.ended > 0; }) )
        return ::testing::AssertionFailure() << "the run did not end; it logged: "
                                             << host.Log().utf8_str();
    if ( host.ended != 1 )
        return ::testing::AssertionFailure() << "the end told " << host.ended << " times";
    return ::testing::AssertionSuccess();
}

