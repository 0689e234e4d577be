#ifndef REELPRESS_WINDOW_GTK_TOOLBAR_FIT_H
#define REELPRESS_WINDOW_GTK_TOOLBAR_FIT_H

class wxToolBar;

// Together these make the tool bar narrow enough for a 1024 pixel screen
// without cutting any text.

// The tools, choices and separators get less padding than the theme's.
// Call it before the controls are made: they measure themselves when made.
void UseCompactToolBarStyle(wxToolBar* bar);

// Each tool's label wraps between its words under its picture, and each
// tool is as wide as its own label asks. Call it after the tools are added.
void WrapToolLabels(wxToolBar* bar);

#endif
