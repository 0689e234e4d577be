#ifndef REELPRESS_WINDOW_GTK_ABOUT_FIT_H
#define REELPRESS_WINDOW_GTK_ABOUT_FIT_H

class wxWindow;

// The desktop's About dialog sizes itself to its licence's longest
// paragraph, one line each, thousands of pixels wide. This wraps the
// licence to the dialog's width and brings the open About dialog of the
// window down to a width the screen holds. Call it after wxAboutBox.
void FitAboutDialog(wxWindow* parent);

#endif
