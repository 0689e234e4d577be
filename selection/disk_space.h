#ifndef REELPRESS_SELECTION_DISK_SPACE_H
#define REELPRESS_SELECTION_DISK_SPACE_H

#include <wx/longlong.h>
#include <wx/string.h>

class MyFrame;

// "total %.2f GB - free %.2f GB" in gigabytes of 2^30 bytes, always with a
// point as the decimal separator.
wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes);

// Shows the total and free space of the volume holding path in status
// field 2 of frame. Leaves the field alone when the query fails or path
// has no folder part.
void ShowDiskSpace(wxString path, MyFrame* frame);

#endif
