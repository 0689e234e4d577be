#ifndef REELPRESS_ENGINE_DISK_SPACE_H
#define REELPRESS_ENGINE_DISK_SPACE_H

#include <wx/longlong.h>
#include <wx/string.h>

// "total %.2f GB - free %.2f GB" in gigabytes of 2^30 bytes, always with a
// point as the decimal separator.
wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes);

#endif
