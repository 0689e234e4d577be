#ifndef REELPRESS_WINDOW_GTK_TOOLBAR_FIT_H
#define REELPRESS_WINDOW_GTK_TOOLBAR_FIT_H

#include <wx/string.h>

class wxToolBar;

// Together these make the tool bar narrow enough for a 1024 pixel screen
// without cutting any text.

// The tools, choices and separators get less padding than the theme's.
// Call it before the controls are made: they measure themselves when made.
void UseCompactToolBarStyle(wxToolBar* bar);

// Each tool's label wraps between its words under its picture, and each
// tool is as wide as its own label asks. Call it after the tools are added.
void WrapToolLabels(wxToolBar* bar);

// A tool whose label changes (Pause, Continue) keeps the width of the
// longest of its labels, so that the bar does not move under the pointer.
// Call it after WrapToolLabels.
void ReserveToolLabelWidth(wxToolBar* bar, int id, const wxString& longest);

// Gives a tool another label, the wrapped one that the bar shows included.
void SetToolLabel(wxToolBar* bar, int id, const wxString& label);

#endif
