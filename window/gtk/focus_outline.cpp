#include "window/gtk/focus_outline.h"

#include "window/gtk/gtk_widgets.h"

#include <wx/textctrl.h>

namespace
{

const char OUTLINE_CLASS[] = "reelpress-focused";

// The frame around the text is the scrolled window's border; a wider one
// in the selection colour is what the theme shows around focused entries.
const char OUTLINE_CSS[] =
    "scrolledwindow.reelpress-log.reelpress-focused {"
    " border: 2px solid @theme_selected_bg_color; }\n";

GtkWidget* FrameOf(wxTextCtrl* text)
{
    return FindGtkWidget(text->GetHandle(), GTK_TYPE_SCROLLED_WINDOW);
}

gboolean OnFocusChange(GtkWidget* WXUNUSED(view), GdkEventFocus* event, gpointer frame)
{
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(frame));
    if ( event->in )
        gtk_style_context_add_class(style, OUTLINE_CLASS);
    else
        gtk_style_context_remove_class(style, OUTLINE_CLASS);
    // Let GTK and wxWidgets see the focus change too.
    return FALSE;
}

} // namespace

void ShowFocusOutline(wxTextCtrl* text)
{
    GtkWidget* frame = FrameOf(text);
    GtkWidget* view = FindGtkWidget(text->GetHandle(), GTK_TYPE_TEXT_VIEW);
    if ( !frame || !view )
        return;
    AddProgramCss(OUTLINE_CSS);
    gtk_style_context_add_class(gtk_widget_get_style_context(frame), "reelpress-log");
    g_signal_connect(view, "focus-in-event", G_CALLBACK(OnFocusChange), frame);
    g_signal_connect(view, "focus-out-event", G_CALLBACK(OnFocusChange), frame);
}
