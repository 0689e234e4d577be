#ifndef REELPRESS_WINDOW_GTK_GTK_WIDGETS_H
#define REELPRESS_WINDOW_GTK_GTK_WIDGETS_H

// The GTK widgets behind wxWidgets' controls, for the few things that only
// GTK can do (accessible names, style rules, label wrapping).

#include <gtk/gtk.h>

class wxWindow;

// The first widget at or under root (depth first) of the given GType, or
// null.
GtkWidget* FindGtkWidget(GtkWidget* root, GType type);

// The widget that a screen reader meets for the control: the scale of a
// slider (its numbers around it are labels of their own), the text view of
// a multi-line text control, otherwise the control's own widget.
GtkWidget* AccessibleGtkWidget(wxWindow* control);

// Adds a style rule set, for the whole screen, above the theme's.
void AddProgramCss(const char* css);

#endif
