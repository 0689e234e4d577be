/*
 * Creates the widget's GDK resources through gtk_widget_realize(), which puts nothing on the
 * screen.
 */
#include "window/gtk/realize_now.h"

#include <wx/window.h>

#include <gtk/gtk.h>

void RealizeNow(wxWindow* window)
{
    gtk_widget_realize(window->GetHandle());
}
