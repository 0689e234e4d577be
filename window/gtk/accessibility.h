#ifndef REELPRESS_WINDOW_GTK_ACCESSIBILITY_H
#define REELPRESS_WINDOW_GTK_ACCESSIBILITY_H

#include <wx/string.h>

class wxToolBar;
class wxWindow;

// What a screen reader announces a control by. wxWidgets has no call for
// this under GTK, so these go to the control's ATK object.
void SetAccessibleName(wxWindow* control, const wxString& name);

// Ties a control to the static text in front of it, both ways, so that the
// reader names the control by its label.
void SetLabelledBy(wxWindow* control, wxWindow* label);

// The accessible name of the tool button with that id.
void SetToolAccessibleName(wxToolBar* bar, int id, const wxString& name);

#endif
