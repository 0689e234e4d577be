/*
 * Makes a uniquely named folder on construction and removes it on destruction.
 */
#include "engine_support/temp_folder.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <stdlib.h>

TempFolder::TempFolder(const wxString& prefix)
{
    // mkdtemp writes the unique part over the six X's, hence the writable buffer. When it fails,
    // m_path stays empty.
    wxCharBuffer name(wxFileName(wxFileName::GetTempDir(), prefix + "XXXXXX")
                          .GetFullPath().fn_str());
    if ( mkdtemp(name.data()) )
        m_path = wxString(name.data(), *wxConvFileName);
}

TempFolder::~TempFolder()
{
    wxLogNull quiet;
    if ( !m_path.empty() )
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempFolder::File(const wxString& name) const
{
    return wxFileName(m_path, name).GetFullPath();
}
