#include "window/window_place.h"

#include "window/gtk/realize_now.h"

#include <wx/display.h>
#include <wx/persist/toplevel.h>
#include <wx/toplevel.h>

#include <algorithm>

wxRect FitInside(const wxRect& window, const wxRect& area, const wxSize& minimum)
{
    wxRect fitted = window;
    fitted.width = std::max(std::min(fitted.width, area.width), minimum.x);
    fitted.height = std::max(std::min(fitted.height, area.height), minimum.y);
    // Past the right or bottom edge first, so that a window larger than the
    // area keeps its top left corner, title bar and menu, on the screen.
    fitted.x = std::max(std::min(fitted.x, area.GetRight() + 1 - fitted.width), area.x);
    fitted.y = std::max(std::min(fitted.y, area.GetBottom() + 1 - fitted.height), area.y);
    return fitted;
}

void PlaceOnScreen(wxTopLevelWindow* window)
{
    // Realized now, the window is shown at once when asked to. Left to
    // itself, wxGTK holds back the first show under a window manager until
    // it knows the frame's borders, and then lays the window out once at
    // a few pixels' size: GTK complains about every control squeezed below
    // its minimum.
    RealizeNow(window);

    wxPersistentRegisterAndRestore(window, "MainFrame");
    if ( window->IsMaximized() )
        return;

    int display = wxDisplay::GetFromWindow(window);
    if ( display == wxNOT_FOUND )
        display = 0;
    const wxRect area = wxDisplay(display).GetClientArea();
    const wxRect place = FitInside(window->GetRect(), area, window->GetMinSize());
    if ( place != window->GetRect() )
        window->SetSize(place);
}
