#include "window/gtk/toolbar_rows.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace
{

const char ROWS_KEY[] = "reelpress-toolbar-rows";

struct Rows
{
    // Holds the rows under wxWidgets' own widget of the bar, which holds
    // the first row, the GTK tool bar that wxWidgets made.
    GtkBox* box = nullptr;
    std::vector<GtkToolbar*> rows;
    // A reference of ours on each, so that an item lives on while it moves
    // from one row to another.
    std::vector<GtkToolItem*> items;
    std::vector<size_t> rowOf;
    // The room a row takes besides its items: the theme's padding.
    int padding = 0;

    ~Rows()
    {
        for ( GtkToolItem* item : items )
            g_object_unref(item);
    }
};

void ForgetRows(gpointer rows)
{
    delete static_cast<Rows*>(rows);
}

Rows* RowsOf(wxToolBar* bar)
{
    GtkWidget* widget = bar->GetHandle();
    return widget ? static_cast<Rows*>(g_object_get_data(G_OBJECT(widget), ROWS_KEY)) : nullptr;
}

int WidthOf(GtkToolItem* item)
{
    int natural = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(item), nullptr, &natural);
    return natural;
}

// The items from first up to and with the next separator.
size_t GroupEnd(const Rows& rows, size_t first)
{
    size_t end = first;
    while ( end < rows.items.size() )
    {
        if ( GTK_IS_SEPARATOR_TOOL_ITEM(rows.items[end++]) )
            break;
    }
    return end;
}

int GroupWidth(const Rows& rows, size_t first, size_t end)
{
    int width = 0;
    for ( size_t n = first; n < end; ++n )
        width += WidthOf(rows.items[n]);
    return width;
}

// A row made like the first one, so that the theme's rules for the bar
// (and the program's own, by its name) hold for it too.
GtkToolbar* NewRow(Rows& rows)
{
    GtkToolbar* first = rows.rows.front();
    GtkWidget* row = gtk_toolbar_new();
    gtk_toolbar_set_style(GTK_TOOLBAR(row), gtk_toolbar_get_style(first));
    gtk_toolbar_set_icon_size(GTK_TOOLBAR(row), gtk_toolbar_get_icon_size(first));
    // With the arrow a row asks for no more than the arrow as its least
    // width, so that GTK lets the window narrow below the row; the row
    // then flows onto the others before anything overflows for long.
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(row), TRUE);
    gtk_widget_set_name(row, gtk_widget_get_name(GTK_WIDGET(first)));
    gtk_box_pack_start(rows.box, row, FALSE, FALSE, 0);
    rows.rows.push_back(GTK_TOOLBAR(row));
    return GTK_TOOLBAR(row);
}

} // namespace

void AllowToolBarRows(wxToolBar* bar)
{
    GtkWidget* outer = bar->GetHandle();
    GtkWidget* first = outer && GTK_IS_BIN(outer) ? gtk_bin_get_child(GTK_BIN(outer)) : nullptr;
    if ( !first || !GTK_IS_TOOLBAR(first) || RowsOf(bar) )
        return;

    Rows* rows = new Rows;
    const int count = gtk_toolbar_get_n_items(GTK_TOOLBAR(first));
    int itemsWidth = 0;
    for ( int n = 0; n < count; ++n )
    {
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(first), n);
        g_object_ref(item);
        rows->items.push_back(item);
        rows->rowOf.push_back(0);
        itemsWidth += WidthOf(item);
    }
    // With its overflow arrow a GTK tool bar asks for the arrow's width
    // alone; without it, for all its items.
    const gboolean arrow = gtk_toolbar_get_show_arrow(GTK_TOOLBAR(first));
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(first), FALSE);
    int barWidth = 0;
    gtk_widget_get_preferred_width(first, nullptr, &barWidth);
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(first), TRUE);
    (void)arrow;
    rows->padding = std::max(0, barWidth - itemsWidth);

    g_object_ref(first);
    gtk_container_remove(GTK_CONTAINER(outer), first);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), first, FALSE, FALSE, 0);
    g_object_unref(first);
    gtk_container_add(GTK_CONTAINER(outer), box);
    gtk_widget_show(box);
    rows->box = GTK_BOX(box);
    rows->rows.push_back(GTK_TOOLBAR(first));
    g_object_set_data_full(G_OBJECT(outer), ROWS_KEY, rows, ForgetRows);
}

int OneRowWidth(wxToolBar* bar)
{
    const Rows* rows = RowsOf(bar);
    if ( !rows )
        return bar->GetBestSize().x;
    return rows->padding + GroupWidth(*rows, 0, rows->items.size());
}

int NarrowestRowWidth(wxToolBar* bar)
{
    const Rows* rows = RowsOf(bar);
    if ( !rows )
        return bar->GetBestSize().x;
    int widest = 0;
    for ( size_t first = 0; first < rows->items.size(); )
    {
        const size_t end = GroupEnd(*rows, first);
        widest = std::max(widest, GroupWidth(*rows, first, end));
        first = end;
    }
    return rows->padding + widest;
}

bool FlowToolBarRows(wxToolBar* bar, int width)
{
    Rows* rows = RowsOf(bar);
    if ( !rows )
        return false;

    // Each group on the row of the one before while the row has room for
    // it; a group wider than the whole width still gets a row of its own.
    std::vector<size_t> rowOf(rows->items.size());
    size_t row = 0;
    int used = 0;
    for ( size_t first = 0; first < rows->items.size(); )
    {
        const size_t end = GroupEnd(*rows, first);
        const int groupWidth = GroupWidth(*rows, first, end);
        if ( used > 0 && rows->padding + used + groupWidth > width )
        {
            ++row;
            used = 0;
        }
        std::fill(rowOf.begin() + first, rowOf.begin() + end, row);
        used += groupWidth;
        first = end;
    }
    if ( rowOf == rows->rowOf )
        return false;

    // An item taken out of its row loses the keyboard focus; it gets it
    // back in its new row.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(rows->box));
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    if ( focus )
        g_object_ref(focus);

    for ( size_t n = 0; n < rows->items.size(); ++n )
    {
        GtkWidget* item = GTK_WIDGET(rows->items[n]);
        gtk_container_remove(GTK_CONTAINER(rows->rows[rows->rowOf[n]]), item);
    }
    while ( rows->rows.size() <= row )
        NewRow(*rows);
    for ( size_t n = 0; n < rows->items.size(); ++n )
        gtk_toolbar_insert(rows->rows[rowOf[n]], rows->items[n], -1);
    rows->rowOf = rowOf;
    for ( size_t r = 0; r < rows->rows.size(); ++r )
        gtk_widget_set_visible(GTK_WIDGET(rows->rows[r]), r <= row);

    if ( focus )
    {
        if ( gtk_widget_get_toplevel(focus) == top && gtk_window_get_focus(GTK_WINDOW(top)) != focus )
            gtk_widget_grab_focus(focus);
        g_object_unref(focus);
    }
    bar->InvalidateBestSize();
    return true;
}

std::vector<GtkToolbar*> ToolBarRows(wxToolBar* bar)
{
    const Rows* rows = RowsOf(bar);
    return rows ? rows->rows : std::vector<GtkToolbar*>();
}

std::vector<GtkToolItem*> ToolBarItems(wxToolBar* bar)
{
    const Rows* rows = RowsOf(bar);
    return rows ? rows->items : std::vector<GtkToolItem*>();
}
