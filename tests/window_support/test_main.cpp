// The tests run inside a real wx application on the X display of the test
// run, so frames, dialogs and ffmpeg runs behave as they do for a user.
#include <gtest/gtest.h>

#include "engine/settings/config_store.h"
#include "window/window_place.h"
#include "engine_support/test_run.h"
#include "window_support/private_bus.h"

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

    // The system bus and the session bus are the tests' own, with logind's
    // stand-in on it: a run takes its sleep lock there, and nothing of the
    // machine's or the user's desktop is reached. Tests of the buses make
    // buses of their own.
    PrivateBus bus;
    if ( !bus.StartMock("logind", "org.freedesktop.login1") )
    {
        fprintf(stderr, "The tests need dbus-daemon and python3-dbusmock "
                        "(tools/setup-debian test installs them).\n");
        return 1;
    }
    BusAddresses addresses(bus.Address());
    // GTK would look for the screen reader's bus on it, and warn that there
    // is none; the accessibility tests read GTK's objects themselves.
    wxSetEnv("NO_AT_BRIDGE", "1");
    // What GTK itself does on a bus (the file chooser's volume monitor) goes
    // through GIO's one shared connection per bus. Made now, it stays on
    // this bus while a test points the addresses at a bus of its own, and
    // its bus going at the end does not end the program.
    for ( GBusType type : { G_BUS_TYPE_SYSTEM, G_BUS_TYPE_SESSION } )
        if ( GDBusConnection* shared = g_bus_get_sync(type, nullptr, nullptr) )
            g_dbus_connection_set_exit_on_close(shared, FALSE);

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
