#ifndef REELPRESS_WINDOW_GTK_TOOLBAR_ROWS_H
#define REELPRESS_WINDOW_GTK_TOOLBAR_ROWS_H

#include <vector>

// Named as GTK names them, without its headers, which only window/gtk/
// includes.
typedef struct _GtkToolbar GtkToolbar;
typedef struct _GtkToolItem GtkToolItem;

class wxToolBar;

// A GTK tool bar is one row that cannot wrap. These let the bar's items
// flow onto further rows, group by group (a group ends at a separator),
// when the window is narrower than the whole bar, so that a half screen
// or a doubled scale still shows every setting. The bar stays one
// wxToolBar with its items in their order; only where GTK shows them
// changes.

// Call it once, after the last item is added and the bar realised.
void AllowToolBarRows(wxToolBar* bar);

// The width of the whole bar on one row.
int OneRowWidth(wxToolBar* bar);

// The least width that shows every item: the widest group's.
int NarrowestRowWidth(wxToolBar* bar);

// Spreads the items over as few rows as the width allows; true when they
// moved (the bar's height may then be another).
bool FlowToolBarRows(wxToolBar* bar, int width);

// The GTK tool bars that show the rows, the first one first; rows left
// empty are hidden.
std::vector<GtkToolbar*> ToolBarRows(wxToolBar* bar);

// Every item of the bar, in its order, whatever row shows it.
std::vector<GtkToolItem*> ToolBarItems(wxToolBar* bar);

#endif
