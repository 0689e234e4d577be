/*
 * Collects the About dialogs visible right now among GTK's top-level windows, as plain pointers
 * the caller does not own.
 */
#ifndef REELPRESS_TESTS_WINDOW_SUPPORT_ABOUT_DIALOGS_H
#define REELPRESS_TESTS_WINDOW_SUPPORT_ABOUT_DIALOGS_H

#include <gtk/gtk.h>

#include <vector>

// The About dialogs GTK shows for the program.
inline std::vector<GtkAboutDialog*> AboutDialogs()
{
    std::vector<GtkAboutDialog*> dialogs;
    GList* windows = gtk_window_list_toplevels();
    for ( GList* item = windows; item; item = item->next )
        if ( GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) )
            dialogs.push_back(GTK_ABOUT_DIALOG(item->data));
    // Only the list is freed here; the windows stay GTK's.
    g_list_free(windows);
    return dialogs;
}

#endif
