#include <wx/app.h>

#include "window/about_text.h"
#include "app/command_line.h"
#include "engine/settings/config_store.h"
#include "engine/texts/translations.h"
#include "window/main_frame.h"
#include "window/quit_signals.h"
#include "window/window_place.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <stdio.h>

namespace
{

CommandLine g_commandLine;

} // namespace

class MyApp : public wxApp
{
public:
    // The command line was read before the toolkit started: the toolkit's
    // own parsing is not wanted.
    bool OnInit() override;
    int OnExit() override;

    // A slip of the toolkit's or of the program's is reported on standard
    // error: the toolkit's own dialog would offer the user to stop the
    // program, for what is at worst a setting that goes unused.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                         const wxChar* cond, const wxChar* msg) override;

private:
    wxWeakRef<MyFrame> m_frame;
};

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // Before the command line, whose help and refusals are texts too.
    UseUserLanguage(ProgramFolder());
    int status = 0;
    if ( !ParseCommandLine(argc, argv, &g_commandLine, &status) )
        return status;
    // Everything on the command line has been read: the toolkit gets the
    // program's name alone, so that it neither warns about file names that
    // are not in the locale's encoding nor takes a file name for an option.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}

bool MyApp::OnInit()
{
    // The program's own images are drawn from SVG; the handlers read any
    // image the toolkit is handed in a file format (PNG, JPEG, ...).
    wxInitAllImageHandlers();

    // Before the frame, which reads what earlier runs remembered.
    SetUpConfigStore();
    UseCheckedWindowPlaces();

    // The frame checks for ffmpeg while it is built, so it is shown only
    // once that check is over.
    MyFrame* frame = new MyFrame(PROGRAM_TITLE, wxSize(830, 300));
    if ( g_commandLine.jobs > 0 )
        frame->SetJobs(static_cast<int>(g_commandLine.jobs));
    // Selected only: nothing is converted before the user says so.
    frame->SelectFiles(FileNames(g_commandLine.files));
    m_frame = frame;
    PlaceOnScreen(frame);
    frame->Show(true);
    SetTopWindow(frame);

    CatchQuitSignals([this] {
        if ( m_frame )
            m_frame->QuitOnSignal();
        else
            ExitMainLoop();
        // A window that closes is deleted when the loop next goes idle,
        // and nothing else may wake an idle program.
        wxWakeUpIdle();
    });
    return true;
}

int MyApp::OnExit()
{
    // The window is gone: what is logged from here on goes to standard
    // error. The toolkit's log would put up a message box with no window
    // under it while the toolkit is being taken down.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The window's place is in the store now. Saved here, not by the store
    // itself at the very end.
    SaveConfigStore();
    const wxString untold = TakeConfigStoreMessages();
    if ( !untold.empty() )
        fputs(untold.utf8_str(), stderr);
    return wxApp::OnExit();
}

void MyApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                            const wxChar* cond, const wxChar* msg)
{
    wxString text = wxString::Format("reelpress: %s(%d): assertion \"%s\" failed in %s()",
                                     file, line, cond, func);
    if ( msg && *msg )
        text << ": " << msg;
    fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
}
