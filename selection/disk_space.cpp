#include "selection/disk_space.h"

#include "app/frame.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include <iomanip>
#include <locale>
#include <sstream>

wxString FormatTwoDecimals(double value)
{
    // Both printf and the toolkit's number formatting follow LC_NUMERIC.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

wxString FormatDiskSpace(wxLongLong totalBytes, wxLongLong freeBytes)
{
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

    if ( frame->GetStatusBar() )
        frame->SetStatusText(FormatDiskSpace(total, free), 2);
}
