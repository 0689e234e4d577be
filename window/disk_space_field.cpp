/*
 * Puts a volume's total and free space into the status bar; the path form reduces its argument to
 * a folder and hands it to the folder form.
 */
#include "window/disk_space_field.h"

#include "engine/disk/disk_space.h"
#include "window/main_frame.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/statusbr.h>

void ShowDiskSpace(wxString path, MyFrame* frame)
{
    // "/clips/a.mov" gives "/clips"; a bare "a.mov" gives an empty folder, which ends the call
    // below.
    ShowFolderDiskSpace(wxFileName(path, wxPATH_NATIVE).GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE),
                        frame);
}

void ShowFolderDiskSpace(const wxString& folder, MyFrame* frame)
{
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
