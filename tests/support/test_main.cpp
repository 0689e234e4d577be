// The tests run inside a real wx application on the X display of the test
// run, so frames, dialogs and ffmpeg runs behave as they do for a user.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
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

    wxApp::SetInstance(new TestApp);
    if ( !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit() )
    {
        fprintf(stderr, "The tests need an X display (run them under xvfb-run).\n");
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    // A message box from the toolkit's log would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int rc = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
