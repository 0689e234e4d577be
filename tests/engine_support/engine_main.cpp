// The engine's tests run without a display: a console application, whose
// event loop watches the children the engine starts, as the window's does.
#include <gtest/gtest.h>

#include "engine/settings/config_store.h"
#include "engine_support/test_run.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // What the program remembers goes to a home of the test run's own.
    TempFolder settings("reelpress-test-settings-");
    if ( !UseTestRunHome(settings) )
        return 1;

    wxApp::SetInstance(new wxAppConsole);
    if ( !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit() )
    {
        fprintf(stderr, "The tests could not start the toolkit's base library.\n");
        return 1;
    }
    // File names as the program sees them under GTK, which takes them as
    // UTF-8 and keeps the bytes of those that are not.
    static wxConvBrokenFileNames fileNames("UTF-8");
    wxConvFileName = &fileNames;
    wxSetAssertHandler(ReportAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    SetUpConfigStore();

    const int rc = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
