// The tests run inside a real wx application on the X display of the test
// run, so frames, dialogs and ffmpeg runs behave as they do for a user.
#include <gtest/gtest.h>

#include "engine/config_store.h"
#include "window/window_place.h"
#include "engine_support/test_run.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <stdlib.h>

#include <string>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        SetUpConfigStore();
        UseCheckedWindowPlaces();
        return true;
    }
};

// A dialog that no test expects would wait for a click for ever: it fails
// the test and is cancelled instead. Hooks of wxTEST_DIALOG come first.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }

    void Exit(wxDialog*) override {}
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // The window's place, the last folder, GTK's recent files: all go to a
    // home of the test run's own.
    TempFolder settings("reelpress-test-settings-");
    if ( !UseTestRunHome(settings) )
        return 1;

    wxApp::SetInstance(new TestApp);
    if ( !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit() )
    {
        fprintf(stderr, "The tests need an X display (run them under xvfb-run).\n");
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    UnexpectedDialogHook unexpected;
    unexpected.Register();
    // A message box from the toolkit's log would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int rc = RUN_ALL_TESTS();
    unexpected.Unregister();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
