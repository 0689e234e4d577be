// The least a wxWidgets program can do that checks for ffmpeg at start-up:
// a frame of the program's size, one synchronous run of "ffmpeg" with its
// output drained, then the frame is shown. Reelpress's start-up is measured
// against it.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/process.h>
#include <wx/utils.h>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Reelpress 1.2",
                                     wxDefaultPosition, wxSize(830, 300));
        // Drained like Reelpress drains it, so the banner goes nowhere.
        wxProcess process(nullptr, wxID_ANY);
        process.Redirect();
        const char* argv[] = { "ffmpeg", nullptr };
        wxExecute(argv, wxEXEC_SYNC, &process);
        frame->Show(true);
        SetTopWindow(frame);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
