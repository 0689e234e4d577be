/*
 * Puts a volume's sizes into words and tells whether it has too little room for another
 * conversion, VolumeFull holding the free space against OutputReserve.
 */
#include "engine/disk/disk_space.h"

#include "engine/texts/number_format.h"

#include <wx/translation.h>
#include <wx/log.h>
#include <wx/utils.h>

wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes)
{
    const double perByte = 1.0 / 1073741824.0;
    return wxString::Format(_("total %s GB - free %s GB"),
                            FormatTwoDecimals(totalBytes.ToDouble() * perByte),
                            FormatTwoDecimals(freeBytes.ToDouble() * perByte));
}

wxLongLong OutputReserve(wxLongLong totalBytes)
{
    const wxLongLong most = wxLongLong(16) << 20;
    const wxLongLong share = totalBytes / 8;
    return share < most ? share : most;
}

bool VolumeFull(const wxString& folder)
{
    wxDiskspaceSize_t total, free;
    // Mutes the message wxGetDiskSpace logs when it fails, as for a folder that does not exist;
    // that counts as not full.
    wxLogNull quiet;
    if ( folder.empty() || !wxGetDiskSpace(folder, &total, &free) )
        return false;
    return free < OutputReserve(total);
}
