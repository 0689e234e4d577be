#ifndef REELPRESS_WINDOW_GTK_REALIZE_NOW_H
#define REELPRESS_WINDOW_GTK_REALIZE_NOW_H

class wxWindow;

// Makes the window's GTK widget real now, before it is shown.
void RealizeNow(wxWindow* window);

#endif
