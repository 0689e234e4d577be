#include "window/gtk/tab_chain.h"

#include "window/gtk/gtk_widgets.h"
#include "window/gtk/toolbar_rows.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace
{

struct Chain
{
    wxToolBar* bar;
    wxWindow* after;
};

void SearchFocusable(GtkWidget* widget, gpointer found);

// The first widget at or under widget that can take the focus: a choice's
// button, a slider's scale.
GtkWidget* Focusable(GtkWidget* widget)
{
    GtkWidget* found = nullptr;
    SearchFocusable(widget, &found);
    return found;
}

void SearchFocusable(GtkWidget* widget, gpointer data)
{
    GtkWidget** found = static_cast<GtkWidget**>(data);
    if ( *found )
        return;
    if ( gtk_widget_get_can_focus(widget) )
    {
        *found = widget;
        return;
    }
    if ( GTK_IS_CONTAINER(widget) )
        gtk_container_forall(GTK_CONTAINER(widget), SearchFocusable, data);
}

bool Holds(GtkWidget* stop, GtkWidget* focus)
{
    return focus && (focus == stop || gtk_widget_is_ancestor(focus, stop));
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data)
{
    const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab ||
                     event->keyval == GDK_KEY_ISO_Left_Tab;
    // Ctrl+Tab and Alt+Tab are the desktop's and the text view's own.
    if ( !tab || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) )
        return FALSE;
    const Chain* chain = static_cast<const Chain*>(data);
    const std::vector<GtkWidget*> stops = TabChain(chain->bar, chain->after);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if ( stops.empty() || !GTK_IS_WINDOW(top) )
        return FALSE;
    const bool back = event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [focus](GtkWidget* stop) { return Holds(stop, focus); });
    size_t next = 0;
    if ( at == stops.end() )
        next = back ? stops.size() - 1 : 0;
    else
    {
        const size_t here = static_cast<size_t>(at - stops.begin());
        next = back ? (here + stops.size() - 1) % stops.size() : (here + 1) % stops.size();
    }
    gtk_widget_grab_focus(stops[next]);
    // The ring shows from the first key on, as the theme has it.
    gtk_window_set_focus_visible(GTK_WINDOW(top), TRUE);
    return TRUE;
}

// The keys a GTK tool bar moves the focus along itself with: there they
// would move it onto the next setting, where the next arrow changes that
// setting. A control that takes them (the slider, a choice's Up and Down)
// has them first.
gboolean OnItemKeyPress(GtkWidget* WXUNUSED(item), GdkEventKey* event, gpointer WXUNUSED(data))
{
    switch ( event->keyval )
    {
        case GDK_KEY_Left: case GDK_KEY_Right: case GDK_KEY_Up: case GDK_KEY_Down:
        case GDK_KEY_KP_Left: case GDK_KEY_KP_Right: case GDK_KEY_KP_Up: case GDK_KEY_KP_Down:
        case GDK_KEY_Home: case GDK_KEY_End: case GDK_KEY_KP_Home: case GDK_KEY_KP_End:
            return TRUE;
    }
    return FALSE;
}

// Nor does an arrow from outside move the focus into the bar.
gboolean OnFocusMove(GtkWidget* widget, GtkDirectionType direction, gpointer WXUNUSED(data))
{
    if ( direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_TAB_BACKWARD )
        return FALSE;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    if ( Holds(widget, focus) )
        return TRUE;
    g_signal_stop_emission_by_name(widget, "focus");
    return FALSE;
}

void ForgetChain(gpointer chain, GClosure* WXUNUSED(closure))
{
    delete static_cast<Chain*>(chain);
}

} // namespace

void KeepTabChain(wxToolBar* bar, wxWindow* after)
{
    GtkWidget* outer = bar->GetHandle();
    // Under wxWidgets' own widget of the bar, so that the key is seen
    // before wxWidgets passes it on as a key of the bar.
    GtkWidget* inner = outer && GTK_IS_BIN(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : outer;
    GtkWidget* last = after ? AccessibleGtkWidget(after) : nullptr;
    if ( !inner )
        return;
    g_signal_connect_data(inner, "key-press-event", G_CALLBACK(OnKeyPress),
                          new Chain{ bar, after }, ForgetChain, GConnectFlags(0));
    g_signal_connect(inner, "focus", G_CALLBACK(OnFocusMove), nullptr);
    for ( GtkToolItem* item : ToolBarItems(bar) )
        g_signal_connect(item, "key-press-event", G_CALLBACK(OnItemKeyPress), nullptr);
    if ( last )
        g_signal_connect_data(last, "key-press-event", G_CALLBACK(OnKeyPress),
                              new Chain{ bar, after }, ForgetChain, GConnectFlags(0));
}

std::vector<GtkWidget*> TabChain(wxToolBar* bar, wxWindow* after)
{
    std::vector<GtkWidget*> stops;
    for ( GtkToolItem* item : ToolBarItems(bar) )
    {
        if ( GTK_IS_SEPARATOR_TOOL_ITEM(item) )
            continue;
        GtkWidget* stop = Focusable(GTK_WIDGET(item));
        if ( stop && gtk_widget_is_sensitive(stop) && gtk_widget_is_visible(stop) )
            stops.push_back(stop);
    }
    if ( after )
    {
        GtkWidget* stop = Focusable(AccessibleGtkWidget(after));
        if ( stop && gtk_widget_is_sensitive(stop) && gtk_widget_is_visible(stop) )
            stops.push_back(stop);
    }
    return stops;
}
