#include <wx/app.h>

#include "app/about_text.h"
#include "app/frame.h"
#include "app/window_place.h"

#include <wx/image.h>

class MyApp : public wxApp
{
public:
    bool OnInit() override;
};

wxIMPLEMENT_APP(MyApp);

bool MyApp::OnInit()
{
    // The frame-size probe reads a JPEG, and the tool images are decoded too.
    wxInitAllImageHandlers();

    // The frame checks for ffmpeg while it is built, so it is shown only
    // once that check is over.
    MyFrame* frame = new MyFrame(PROGRAM_TITLE, wxSize(830, 300));
    PlaceOnScreen(frame);
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
