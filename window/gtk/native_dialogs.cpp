#include "window/gtk/native_dialogs.h"

#include <wx/dialog.h>

#include <gtk/gtk.h>

void EndNativeDialog(wxDialog* dialog, int answer)
{
    GtkWidget* widget = dialog->GetHandle();
    if ( !widget || !GTK_IS_DIALOG(widget) )
        return;
    gtk_dialog_response(GTK_DIALOG(widget),
                        answer == wxID_NO ? GTK_RESPONSE_NO : GTK_RESPONSE_CANCEL);
}

void CloseAboutBox()
{
    // Held while the list is walked: a response destroys the dialog.
    GList* windows = gtk_window_list_toplevels();
    for ( GList* item = windows; item; item = item->next )
        g_object_ref(item->data);
    for ( GList* item = windows; item; item = item->next )
    {
        // The toolkit destroys its About dialog at any response.
        if ( GTK_IS_ABOUT_DIALOG(item->data) )
            gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
    }
    g_list_free_full(windows, g_object_unref);
}
