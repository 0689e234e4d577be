#include "window/window_place.h"

#include "engine/texts/number_format.h"
#include "window/gtk/realize_now.h"

#include <wx/display.h>
#include <wx/confbase.h>
#include <wx/persist.h>
#include <wx/persist/toplevel.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{

// The window's place comes back as numbers; the toolkit's own reading
// stops on an assertion at one that does not fit an int, and puts up a
// warning for a flag that is neither 0 nor 1. Here such a value is simply
// not there, and the window keeps its default.
class CheckedPersistence : public wxPersistenceManager
{
public:
    using wxPersistenceManager::RestoreValue;

    // The window's numbers are places and sizes on a screen, which the X
    // protocol holds in 16 bits, and its "Maximized" and "Iconized" flags.
    bool RestoreValue(const wxPersistentObject& who, const wxString& name, int* value) override
    {
        long number;
        if ( !ReadNumber(who, name, &number) )
            return false;
        const bool flag = name == "Maximized" || name == "Iconized";
        if ( flag ? number != 0 && number != 1 : number < -32768 || number > 32767 )
            return false;
        *value = static_cast<int>(number);
        if ( name == "w" )
            m_restored.x = *value;
        else if ( name == "h" )
            m_restored.y = *value;
        return true;
    }

    // The size read back by the last restore, or wxDefaultSize.
    wxSize TakeRestoredSize()
    {
        const wxSize size = m_restored;
        m_restored = wxDefaultSize;
        return size;
    }

    bool RestoreValue(const wxPersistentObject& who, const wxString& name, long* value) override
    {
        return ReadNumber(who, name, value);
    }

    bool RestoreValue(const wxPersistentObject& who, const wxString& name, bool* value) override
    {
        long number;
        if ( !ReadNumber(who, name, &number) || (number != 0 && number != 1) )
            return false;
        *value = number != 0;
        return true;
    }

private:
    wxSize m_restored = wxDefaultSize;

    bool ReadNumber(const wxPersistentObject& who, const wxString& name, long* number) const
    {
        wxConfigBase* config = GetConfig();
        wxString text;
        if ( !config || !config->Read(GetKey(who, name), &text) )
            return false;
        text.Trim(true).Trim(false);
        return ReadWholeNumber(text, number);
    }
};


} // namespace

CheckedPersistence& Checked()
{
    static CheckedPersistence checked;
    return checked;
}

void UseCheckedWindowPlaces()
{
    wxPersistenceManager::Set(Checked());
}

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

    Checked().TakeRestoredSize();
    wxPersistentRegisterAndRestore(window, "MainFrame");
    if ( window->IsMaximized() )
        return;
    // wxWidgets gives a restored window no less than its best size, the
    // width of the whole tool bar on one row; a window left narrower, its
    // settings on further rows, comes back as narrow.
    const wxSize restored = Checked().TakeRestoredSize();
    if ( &wxPersistenceManager::Get() == &Checked() && restored.x > 0 &&
         restored.y > 0 && restored != window->GetSize() )
        window->SetSize(restored);

    int display = wxDisplay::GetFromWindow(window);
    if ( display == wxNOT_FOUND )
        display = 0;
    const wxRect area = wxDisplay(display).GetClientArea();
    const wxRect place = FitInside(window->GetRect(), area, window->GetMinSize());
    if ( place != window->GetRect() )
        window->SetSize(place);
}
