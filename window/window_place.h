#ifndef REELPRESS_WINDOW_WINDOW_PLACE_H
#define REELPRESS_WINDOW_WINDOW_PLACE_H

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The window moved and, where it must be, shrunk until it lies inside the
// area (the part of a screen that windows may use); never smaller than
// minimum, which wins over the area's size.
wxRect FitInside(const wxRect& window, const wxRect& area, const wxSize& minimum);

// Before the window is first shown: gives it the size and position it had
// when it was last closed (the toolkit's window persistence, kept in the
// program's configuration) and keeps it inside the screen it opens on.
void PlaceOnScreen(wxTopLevelWindow* window);

// The window's place and size are read back from the settings store only
// as numbers a screen can have; anything else leaves the window as it
// would be at a first start. Called once, before any window is restored.
void UseCheckedWindowPlaces();

#endif
