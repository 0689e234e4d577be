#ifndef REELPRESS_ENGINE_DISK_SPACE_H
#define REELPRESS_ENGINE_DISK_SPACE_H

#include <wx/longlong.h>
#include <wx/string.h>

// "total %.2f GB - free %.2f GB" in gigabytes of 2^30 bytes, always with a
// point as the decimal separator.
wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes);

// How much room a volume must have left before another conversion is
// started on it: 16 MB, or an eighth of a volume smaller than 128 MB, so
// that a small card still takes clips.
wxLongLong OutputReserve(wxLongLong totalBytes);

// Whether the volume that holds folder has less room than its reserve left
// for this user. False when that cannot be told.
bool VolumeFull(const wxString& folder);

#endif
