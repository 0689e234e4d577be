#ifndef REELPRESS_WINDOW_GTK_TAB_CHAIN_H
#define REELPRESS_WINDOW_GTK_TAB_CHAIN_H

#include <vector>

// Named as GTK names them, without its headers, which only window/gtk/
// includes.
typedef struct _GtkWidget GtkWidget;

class wxToolBar;
class wxWindow;

// GTK's tool bar is one stop on the Tab chain, walked inside with the
// arrows: the choices and the slider are then reached by the arrow that
// also changes them. Here Tab and Shift+Tab go through every tool, choice
// and slider of the bar that can take the focus, in the order they are
// shown, then through the windows after it, and round again; the arrows
// no longer move the focus along the bar, so they act only on the
// control that has the focus. The focus ring is the theme's.
// Call it after AllowToolBarRows.
void KeepTabChain(wxToolBar* bar, wxWindow* after);

// The widgets that take the focus on that chain, in its order, those that
// cannot take it now (a disabled tool) left out.
std::vector<GtkWidget*> TabChain(wxToolBar* bar, wxWindow* after);

#endif
