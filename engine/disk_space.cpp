/*
 * Turns two byte counts into one line, multiplying each by 1/2^30: 1610612736 bytes are 1.5 GB.
 */
#include "engine/disk_space.h"

#include "engine/number_format.h"

wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes)
{
    const double perByte = 1.0 / 1073741824.0;
    return "total " + FormatTwoDecimals(totalBytes.ToDouble() * perByte) +
           " GB - free " + FormatTwoDecimals(freeBytes.ToDouble() * perByte) + " GB";
}
