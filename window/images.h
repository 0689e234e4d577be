#ifndef REELPRESS_WINDOW_IMAGES_H
#define REELPRESS_WINDOW_IMAGES_H

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

// The program's pictures are compiled in as SVG and found by the names the
// tool bar asks for: "IDB_LOAD_VIDEO", "IDB_LOAD_FOLDER", "IDB_CONVERT",
// "IDB_STOP", "IDB_PAUSE" and the icon "IDI_APPLICATION". An unknown name gives an
// invalid image.

// The size every tool picture is drawn for at scale 1.
extern const wxSize TOOL_IMAGE_SIZE;

// A picture that the toolkit draws afresh for each scale of the screen.
wxBitmapBundle ResourceImage(const wxString& name);



// The icon at the sizes desktops show a window's icon at, from the
// smallest in a title bar to a task switcher's.
wxIconBundle ResourceIcons(const wxString& name);

#endif
