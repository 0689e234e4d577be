#include "window/gtk/gauge_style.h"

#include "window/gtk/gtk_widgets.h"

#include <wx/gauge.h>

namespace
{

const char GAUGE_CLASS[] = "reelpress-gauge";

// The theme's own colours, so that a light and a dark theme both show it:
// the part done in the selection colour, the rest a tint of the text's.
const char GAUGE_CSS[] =
    "progressbar.reelpress-gauge trough {"
    " min-height: 8px;"
    " border: 1px solid alpha(@theme_fg_color, 0.45);"
    " background-color: alpha(@theme_fg_color, 0.12); }\n"
    "progressbar.reelpress-gauge progress {"
    " min-height: 8px;"
    " background-color: @theme_selected_bg_color;"
    " border-color: @theme_selected_bg_color; }\n";

} // namespace

void MakeGaugeStandOut(wxGauge* gauge)
{
    GtkWidget* bar = FindGtkWidget(gauge->GetHandle(), GTK_TYPE_PROGRESS_BAR);
    if ( !bar )
        return;
    AddProgramCss(GAUGE_CSS);
    gtk_style_context_add_class(gtk_widget_get_style_context(bar), GAUGE_CLASS);
}
