#ifndef REELPRESS_WINDOW_GTK_GAUGE_STYLE_H
#define REELPRESS_WINDOW_GTK_GAUGE_STYLE_H

class wxGauge;

// The theme's progress bar is a line a few pixels high, and in a dark
// theme its empty part is hardly darker than the status bar around it:
// this one gets a taller bar, with the whole of it framed and lightly
// filled in the text's colour, so that how much is left shows in any theme.
void MakeGaugeStandOut(wxGauge* gauge);

#endif
