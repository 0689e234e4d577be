/*
 * Reduces a path to its folder, asks the system for the size of that volume and turns the two byte
 * counts into status text. Each step returns early when it has nothing to pass on.
 */
#include "selection/disk_space.h"

#include "app/frame.h"
#include "app/number_format.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/statusbr.h>

wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes)
{
    // 5368709120 bytes times this factor is 5, printed as 5.00.
    const double perByte = 1.0 / 1073741824.0;
    return "total " + FormatTwoDecimals(totalBytes.ToDouble() * perByte) +
           " GB - free " + FormatTwoDecimals(freeBytes.ToDouble() * perByte) + " GB";
}

void ShowDiskSpace(wxString path, MyFrame* frame)
{
    const wxString folder =
        wxFileName(path, wxPATH_NATIVE).GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    if ( folder.empty() )
        return;

    wxDiskspaceSize_t total, free;
    {
        // A failed query shows nothing at all, not even the toolkit's word.
        wxLogNull quiet;
        if ( !wxGetDiskSpace(folder, &total, &free) )
            return;
    }

    // Field 2 is the third, counted from zero.
    if ( frame->GetStatusBar() )
        frame->SetStatusText(FormatDiskSpace(total, free), 2);
}
