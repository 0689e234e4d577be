#ifndef REELPRESS_WINDOW_GTK_FOCUS_OUTLINE_H
#define REELPRESS_WINDOW_GTK_FOCUS_OUTLINE_H

class wxTextCtrl;

// The theme draws no focus ring around a read-only text: this frames the
// text in the theme's selection colour while it has the keyboard focus.
void ShowFocusOutline(wxTextCtrl* text);


#endif
