#include "window/gtk/toolbar_fit.h"

#include "window/gtk/gtk_widgets.h"

#include <wx/toolbar.h>

#include <algorithm>
#include <string>

namespace
{

// The theme's padding around tool buttons, choices and separators is room
// that the bar's longest texts need more (measured under Adwaita: 12 to 14
// pixels a side); with Pause beside Stop, two pixels at the tools and one
// at the separators are what a 1024 pixel screen leaves. The widget name
// keeps the rules to this one bar.
const char TOOLBAR_CSS[] =
    "#reelpress-toolbar toolbutton button { padding-left: 2px; padding-right: 2px; }\n"
    "#reelpress-toolbar combobox button { padding-left: 4px; padding-right: 4px; }\n"
    "#reelpress-toolbar separator { margin-left: 1px; margin-right: 1px; }\n"
    // A run's start disables most of the bar and enables Stop and Pause.
    // The theme fades each of them over a fifth of a second, and a choice
    // that fades measures every one of its entries again at each frame:
    // measured, half the processor time the window took in a run of a few
    // short clips, taken from the conversions just started. The bar
    // changes at once instead.
    "#reelpress-toolbar * { transition: none; }\n";

GtkWidget* ToolbarOf(wxToolBar* bar)
{
    return FindGtkWidget(bar->GetHandle(), GTK_TYPE_TOOLBAR);
}

// The number of characters of the text's longest word.
int LongestWord(const wxString& text)
{
    int longest = 0;
    int current = 0;
    for ( wxUniChar c : text )
    {
        current = c == ' ' ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

// The height of two lines of a tool label, so that a one-word label takes
// as much room as the others and every picture sits at the same height.
int TwoLineHeight()
{
    GtkWidget* probe = gtk_label_new("X\nX");
    g_object_ref_sink(probe);
    // A hidden widget asks for no room at all.
    gtk_widget_show(probe);
    int height = 0;
    gtk_widget_get_preferred_height(probe, nullptr, &height);
    g_object_unref(probe);
    return height;
}

void WrapToolLabel(GtkToolButton* button, int height)
{
    const gchar* text = gtk_tool_button_get_label(button);
    if ( !text || !*text )
        return;
    // A label that may wrap between words and asks for no more width than
    // its longest word: "Convert selection" becomes two short lines.
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_label_set_max_width_chars(GTK_LABEL(label), LongestWord(wxString::FromUTF8(text)));
    gtk_label_set_lines(GTK_LABEL(label), 2);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    gtk_widget_set_size_request(label, -1, height);
    gtk_widget_show(label);
    gtk_tool_button_set_label_widget(button, label);
}

// The label that WrapToolLabel made for a tool, if any.
GtkLabel* WrappedLabelOf(wxToolBar* bar, int id)
{
    GtkWidget* toolbar = ToolbarOf(bar);
    const int pos = bar->GetToolPos(id);
    if ( !toolbar || pos == wxNOT_FOUND )
        return nullptr;
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), pos);
    if ( !item || !GTK_IS_TOOL_BUTTON(item) )
        return nullptr;
    GtkWidget* label = gtk_tool_button_get_label_widget(GTK_TOOL_BUTTON(item));
    return label && GTK_IS_LABEL(label) ? GTK_LABEL(label) : nullptr;
}

} // namespace

void UseCompactToolBarStyle(wxToolBar* bar)
{
    GtkWidget* toolbar = ToolbarOf(bar);
    if ( !toolbar )
        return;
    AddProgramCss(TOOLBAR_CSS);
    gtk_widget_set_name(toolbar, "reelpress-toolbar");
    // Items that find no room go onto a further row (toolbar_rows), so the
    // overflow menu has nothing to hold; without it GTK itself asks for the
    // bar's whole width, and no hidden copies of the tools are made for it.
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(toolbar), FALSE);
}

void WrapToolLabels(wxToolBar* bar)
{
    GtkWidget* toolbar = ToolbarOf(bar);
    if ( !toolbar )
        return;
    const int height = TwoLineHeight();
    const int count = gtk_toolbar_get_n_items(GTK_TOOLBAR(toolbar));
    for ( int n = 0; n < count; ++n )
    {
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), n);
        if ( !GTK_IS_TOOL_BUTTON(item) )
            continue;
        WrapToolLabel(GTK_TOOL_BUTTON(item), height);
        // GTK gives all tools the width of the widest one otherwise.
        gtk_tool_item_set_homogeneous(item, FALSE);
    }
}

void ReserveToolLabelWidth(wxToolBar* bar, int id, const wxString& longest)
{
    GtkLabel* label = WrappedLabelOf(bar, id);
    if ( !label )
        return;
    // Measured by the label itself, in the font it is drawn in, with the
    // longest text in it for a moment.
    const std::string shown = gtk_label_get_text(label);
    gtk_label_set_max_width_chars(label, std::max(LongestWord(longest),
                                                  gtk_label_get_max_width_chars(label)));
    gtk_label_set_text(label, longest.utf8_str());
    int widest = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(label), &widest, nullptr);
    gtk_label_set_text(label, shown.c_str());
    int height = -1;
    gtk_widget_get_size_request(GTK_WIDGET(label), nullptr, &height);
    gtk_widget_set_size_request(GTK_WIDGET(label), widest, height);
}

void SetToolLabel(wxToolBar* bar, int id, const wxString& label)
{
    wxToolBarToolBase* tool = bar->FindById(id);
    if ( !tool )
        return;
    tool->SetLabel(label);
    if ( GtkLabel* shown = WrappedLabelOf(bar, id) )
        gtk_label_set_text(shown, label.utf8_str());
}
