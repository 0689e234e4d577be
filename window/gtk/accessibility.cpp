/*
 * Sets names and label relations on the ATK objects of GTK widgets. Each function first looks up
 * the widget that a screen reader meets, through the helpers in gtk_widgets.h, and does nothing
 * when none is found.
 */
#include "window/gtk/accessibility.h"

#include "window/gtk/gtk_widgets.h"

#include <wx/toolbar.h>

namespace
{

// The object stays the widget's own: no reference is taken here, so callers must not unref it.
AtkObject* AccessibleOf(wxWindow* control)
{
    GtkWidget* widget = control ? AccessibleGtkWidget(control) : nullptr;
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

} // namespace

void SetAccessibleName(wxWindow* control, const wxString& name)
{
    if ( AtkObject* object = AccessibleOf(control) )
        atk_object_set_name(object, name.utf8_str());
}

void SetLabelledBy(wxWindow* control, wxWindow* label)
{
    AtkObject* object = AccessibleOf(control);
    AtkObject* labelObject = AccessibleOf(label);
    if ( !object || !labelObject )
        return;
    // An ATK relation points one way only, so each side gets its own.
    atk_object_add_relationship(object, ATK_RELATION_LABELLED_BY, labelObject);
    atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, object);
}

void SetToolAccessibleName(wxToolBar* bar, int id, const wxString& name)
{
    GtkWidget* toolbar = FindGtkWidget(bar->GetHandle(), GTK_TYPE_TOOLBAR);
    const int pos = bar->GetToolPos(id);
    if ( !toolbar || pos == wxNOT_FOUND )
        return;
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), pos);
    // The reader meets the button inside the tool item.
    GtkWidget* button = item ? FindGtkWidget(GTK_WIDGET(item), GTK_TYPE_BUTTON) : nullptr;
    // A separator, for one, has no button inside and stays unnamed.
    if ( button )
        atk_object_set_name(gtk_widget_get_accessible(button), name.utf8_str());
}
