/*
 * Finds the GTK widgets inside wxWidgets' controls and installs style rules. The search goes depth
 * first, SearchAt and SearchChild calling each other, with one Search record carrying the wanted
 * type down and the match back up.
 */
#include "window/gtk/gtk_widgets.h"

#include <wx/slider.h>
#include <wx/textctrl.h>

#include <set>
#include <string>

namespace
{

struct Search
{
    GType type;
    GtkWidget* found;
};

void SearchChild(GtkWidget* child, gpointer data);

void SearchAt(GtkWidget* widget, Search& search)
{
    // gtk_container_forall cannot be stopped early: once there is a match, the remaining siblings
    // return here, and the first match is kept.
    if ( search.found )
        return;
    // Derived types match too: a search for GTK_TYPE_BUTTON also stops at a toggle button.
    if ( G_TYPE_CHECK_INSTANCE_TYPE(widget, search.type) )
    {
        search.found = widget;
        return;
    }
    // gtk_container_forall reaches the internal children (a scale's
    // labels, a scrolled window's view) that gtk_container_foreach skips.
    if ( GTK_IS_CONTAINER(widget) )
        gtk_container_forall(GTK_CONTAINER(widget), SearchChild, &search);
}

void SearchChild(GtkWidget* child, gpointer data)
{
    SearchAt(child, *static_cast<Search*>(data));
}

} // namespace

GtkWidget* FindGtkWidget(GtkWidget* root, GType type)
{
    Search search = { type, nullptr };
    if ( root )
        SearchAt(root, search);
    return search.found;
}

GtkWidget* AccessibleGtkWidget(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if ( dynamic_cast<wxSlider*>(control) )
        return FindGtkWidget(widget, GTK_TYPE_SCALE);
    if ( wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(control) )
    {
        // A single-line control falls through to its own widget.
        if ( text->IsMultiLine() )
            return FindGtkWidget(widget, GTK_TYPE_TEXT_VIEW);
    }
    return widget;
}

void AddProgramCss(const char* css)
{
    // Each rule set once per run, however many windows ask for it.
    static std::set<std::string> added;
    // The set compares the text, not the pointer, so equal rules from different places count as
    // one.
    if ( !added.insert(css).second )
        return;
    GdkScreen* screen = gdk_screen_get_default();
    if ( !screen )
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider.
    g_object_unref(provider);
}
