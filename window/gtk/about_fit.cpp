#include "window/gtk/about_fit.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace
{

// The About dialog that wxWidgets shows for the window: one at a time.
GtkAboutDialog* AboutDialogOf(GtkWidget* parent)
{
    GtkAboutDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for ( GList* node = windows; node && !found; node = node->next )
    {
        GtkWindow* window = GTK_WINDOW(node->data);
        if ( GTK_IS_ABOUT_DIALOG(window) &&
             (!parent || gtk_window_get_transient_for(window) == GTK_WINDOW(parent)) )
            found = GTK_ABOUT_DIALOG(window);
    }
    g_list_free(windows);
    return found;
}

} // namespace

void FitAboutDialog(wxWindow* parent)
{
    GtkWidget* top = parent ? gtk_widget_get_toplevel(parent->GetHandle()) : nullptr;
    GtkAboutDialog* dialog = AboutDialogOf(top && GTK_IS_WINDOW(top) ? top : nullptr);
    if ( !dialog )
        return;
    gtk_about_dialog_set_wrap_license(dialog, TRUE);

    // The dialog was shown at the width the unwrapped licence asked for;
    // it goes back to what it needs now, and never more than its screen.
    GtkRequisition natural;
    gtk_widget_get_preferred_size(GTK_WIDGET(dialog), nullptr, &natural);
    GdkRectangle area = { 0, 0, natural.width, natural.height };
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(dialog));
    GdkWindow* shown = gtk_widget_get_window(top ? top : GTK_WIDGET(dialog));
    GdkMonitor* monitor = shown ? gdk_display_get_monitor_at_window(display, shown)
                                : gdk_display_get_primary_monitor(display);
    if ( monitor )
        gdk_monitor_get_workarea(monitor, &area);
    gtk_window_resize(GTK_WINDOW(dialog), std::min(natural.width, area.width),
                      std::min(natural.height, area.height));
}
