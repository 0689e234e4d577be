/*
 * Hands files dropped on a window to the frame as its selection, unless a run is going on, and
 * reports accepted drops to their source as copies.
 */
#include "window/file_drop.h"

#include "engine/texts/log_texts.h"
#include "window/main_frame.h"

namespace
{

// A move or a link becomes a copy, while wxDragNone, wxDragCancel and wxDragError pass through, so
// a refusal stays one.
wxDragResult AsCopy(wxDragResult def)
{
    return wxIsDragResultOk(def) ? wxDragCopy : def;
}

} // namespace

MyFileDrop::MyFileDrop(MyFrame* frame)
    : m_frame(frame)
{
    SetDefaultAction(wxDragCopy);
}

bool MyFileDrop::OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y),
                             const wxArrayString& files)
{
    // The run has taken its list and settings; a new selection would not
    // be what it converts.
    if ( m_frame->RunGoingOn() )
    {
        m_frame->AppendToLog(DROP_REFUSED);
        return false;
    }
    m_frame->SelectFiles(std::vector<wxString>(files.begin(), files.end()));
    return true;
}

wxDragResult MyFileDrop::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    return AsCopy(wxFileDropTarget::OnDragOver(x, y, def));
}

wxDragResult MyFileDrop::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // The base class calls OnDropFiles in here and turns its false into wxDragNone.
    return AsCopy(wxFileDropTarget::OnData(x, y, AsCopy(def)));
}
