#ifndef REELPRESS_APP_IMAGES_H
#define REELPRESS_APP_IMAGES_H

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// The program's pictures are compiled in and found by the names the tool
// bar asks for: "IDB_LOAD_VIDEO", "IDB_LOAD_FOLDER", "IDB_CONVERT" and the
// icon "IDI_APPLICATION". An unknown name gives an invalid image.
wxBitmap ResourceBitmap(const wxString& name);
wxIcon ResourceIcon(const wxString& name);

#endif
