#include "window_support/dialogs.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

wxString ChooserFolder(wxDirDialog* dialog)
{
    GtkWidget* widget = dialog->GetHandle();
    if ( !widget || !GTK_IS_FILE_CHOOSER(widget) )
        return wxString();
    // The chooser takes the folder in once it has looked at it, in the
    // event loop.
    for ( int tries = 0; tries < 200; ++tries )
    {
        if ( gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(widget)) )
        {
            const wxString path(folder, *wxConvFileName);
            g_free(folder);
            return path;
        }
        wxMilliSleep(10);
        wxTheApp->Yield(true);
    }
    return wxString();
}
