#include "engine/plan/start_folder.h"

#include "engine/settings/config_store.h"

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace
{

const char* const LAST_FOLDER_KEY = "/Selection/LastFolder";

} // namespace

wxString DialogStartFolder()
{
    const wxString last = wxConfigBase::Get()->Read(LAST_FOLDER_KEY, wxString());
    if ( !last.empty() && wxDirExists(last) )
        return last;

    // The XDG videos folder of user-dirs.dirs; the toolkit gives the home
    // folder when none is set, and names it even when it is not there.
    const wxString videos = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Videos);
    if ( !videos.empty() && wxDirExists(videos) )
        return videos;
    return wxGetHomeDir();
}

void RememberSelectionFolder(const wxString& folder)
{
    wxConfigBase::Get()->Write(LAST_FOLDER_KEY, folder);
    SaveConfigStore();
}
