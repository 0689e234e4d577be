/*
 * Paints a hint over an empty text view without touching its buffer. ShowHintInEmptyLog() attaches
 * a Hint record to the view and connects DrawHint, which asks Shown() at every draw whether to
 * paint. Nothing has to watch the buffer for this. The record stays on the view even after
 * DropLogHint(), which only marks it.
 */
#include "window/gtk/log_hint.h"

#include "window/gtk/gtk_widgets.h"

#include <wx/textctrl.h>

#include <string>

namespace
{

const char HINT_KEY[] = "reelpress-log-hint";

// The dimmed labels of the theme (Adwaita's dim-label) are drawn at this
// opacity of the text colour.
const double HINT_OPACITY = 0.55;

struct Hint
{
    std::string text;
    bool dropped = false;
};

// GObject calls this when the view lets go of its data, so the record lives no longer than the
// view.
void ForgetHint(gpointer hint)
{
    delete static_cast<Hint*>(hint);
}

GtkWidget* ViewOf(wxTextCtrl* log)
{
    return FindGtkWidget(log->GetHandle(), GTK_TYPE_TEXT_VIEW);
}

Hint* HintOf(GtkWidget* view)
{
    return view ? static_cast<Hint*>(g_object_get_data(G_OBJECT(view), HINT_KEY)) : nullptr;
}

bool Shown(GtkWidget* view)
{
    // Being dropped outweighs being empty: clearing the log later does not bring the hint back.
    const Hint* hint = HintOf(view);
    return hint && !hint->dropped &&
           gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view))) == 0;
}

gboolean DrawHint(GtkWidget* view, cairo_t* cr, gpointer WXUNUSED(data))
{
    if ( !Shown(view) )
        return FALSE;
    // Where the log's first line would begin.
    GtkTextView* text = GTK_TEXT_VIEW(view);
    int x = 0, y = 0;
    gtk_text_view_buffer_to_window_coords(text, GTK_TEXT_WINDOW_WIDGET,
                                          gtk_text_view_get_left_margin(text),
                                          gtk_text_view_get_top_margin(text), &x, &y);
    // The room left between the margins: a view 400 pixels wide with x at 6 and a right margin of
    // 6 leaves 388.
    const int width = gtk_widget_get_allocated_width(view) - x - gtk_text_view_get_right_margin(text);
    if ( width <= 0 )
        return FALSE;

    GtkStyleContext* style = gtk_widget_get_style_context(view);
    GdkRGBA colour;
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
    // Scales the theme's own alpha instead of replacing it: 1.0 becomes 0.55, and 0.8 becomes
    // 0.44.
    colour.alpha *= HINT_OPACITY;
    PangoLayout* layout = gtk_widget_create_pango_layout(view, HintOf(view)->text.c_str());
    // Pango counts in units of 1/1024 pixel, so 388 pixels are passed as 397312.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    // Breaks between words, and inside a word only where it is too long for a line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    cairo_save(cr);
    gdk_cairo_set_source_rgba(cr, &colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return FALSE;
}

} // namespace

void ShowHintInEmptyLog(wxTextCtrl* log, const wxString& hint)
{
    GtkWidget* view = ViewOf(log);
    // A second call keeps the first text, and the draw handler is not connected twice.
    if ( !view || HintOf(view) )
        return;
    Hint* data = new Hint;
    data->text = hint.utf8_str().data();
    g_object_set_data_full(G_OBJECT(view), HINT_KEY, data, ForgetHint);
    // Drawn over the text view's own drawing, which leaves it blank.
    g_signal_connect_after(view, "draw", G_CALLBACK(DrawHint), nullptr);
    atk_object_set_description(gtk_widget_get_accessible(view), data->text.c_str());
    gtk_widget_queue_draw(view);
}

void DropLogHint(wxTextCtrl* log)
{
    GtkWidget* view = ViewOf(log);
    Hint* hint = HintOf(view);
    if ( !hint || hint->dropped )
        return;
    // The record is kept, so a later ShowHintInEmptyLog() finds it and does nothing.
    hint->dropped = true;
    atk_object_set_description(gtk_widget_get_accessible(view), "");
    gtk_widget_queue_draw(view);
}

bool LogHintShown(wxTextCtrl* log)
{
    return Shown(ViewOf(log));
}
