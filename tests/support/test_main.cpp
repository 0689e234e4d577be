// The tests run inside a real wx application on the X display of the test
// run, so frames, dialogs and ffmpeg runs behave as they do for a user.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <stdlib.h>

#include <string>

namespace
{

// Whatever the program keeps in its settings (the window's place, ...)
// goes to a home of the test run's own, never to the real one. The folder
// is left in the temporary folder; it holds a few small files.
void UseOwnHome()
{
    const char* tmp = getenv("TMPDIR");
    std::string home = std::string(tmp && *tmp ? tmp : "/tmp") + "/reelpress-test-home-XXXXXX";
    if ( !mkdtemp(&home[0]) )
        return;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
}

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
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

void ReportAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func << ": " << cond << " " << msg;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    UseOwnHome();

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
