#ifndef REELPRESS_WINDOW_DISK_SPACE_FIELD_H
#define REELPRESS_WINDOW_DISK_SPACE_FIELD_H

#include <wx/string.h>

class MyFrame;

// Shows the total and free space of the volume holding path in status
// field 2 of frame. Leaves the field alone when the query fails or path
// has no folder part.
void ShowDiskSpace(wxString path, MyFrame* frame);

// The same for the volume holding folder itself.
void ShowFolderDiskSpace(const wxString& folder, MyFrame* frame);

#endif
