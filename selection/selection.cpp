#include "app/frame.h"

#include "app/ids.h"
#include "selection/disk_space.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

namespace
{

const char* const FILE_WILDCARD =
    "MOV files (*.mov)|*.mov|AVI files (*avi)|*.avi|MPEG files (*mpg)|*.mpg|All files (*.*)|*.*";

wxString AskForFile(const wxString& message)
{
    return wxFileSelector(message, wxEmptyString, wxEmptyString, "*.*",
                          FILE_WILDCARD, 0, nullptr, wxDefaultCoord, wxDefaultCoord);
}

// The listing matches names against "*.<extension>", and a name may itself
// hold '*' or '?': clip.m?v must not pull in clip.mov as well, which would
// be converted and perhaps deleted.
bool HasExtension(const wxString& name, const wxString& extension)
{
    return wxFileName(name, wxPATH_NATIVE).GetExt() == extension;
}

} // namespace

void MyFrame::OnSelectFile(wxCommandEvent& WXUNUSED(event))
{
    m_selectedFile = AskForFile("Select file");
    if ( m_selectedFile.empty() )
        return;

    AppendToLog(wxString::Format("File %s selected\n", m_selectedFile));
    m_selectionMode = SEL_SINGLE_FILE;
    ShowDiskSpace(m_selectedFile, this);
}

void MyFrame::OnSelectExtension(wxCommandEvent& WXUNUSED(event))
{
    const wxString chosen =
        AskForFile("Select one of the files with the extension you want to convert");
    if ( chosen.empty() )
        return;

    const wxFileName chosenName(chosen, wxPATH_NATIVE);
    const wxString extension = chosenName.GetExt();
    const wxString pattern = "*." + extension;
    // A file in the root folder gives the root itself, "/".
    m_folder = chosenName.GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);

    // The folder is listed twice, once to count and once to fill an array
    // of exactly that many names; files may come and go in between.
    wxDir dir;
    const bool opened = wxDir::Exists(m_folder) && dir.Open(m_folder);

    m_folderFileCount = 0;
    wxString name;
    if ( opened )
    {
        for ( bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more;
              more = dir.GetNext(&name) )
        {
            if ( HasExtension(name, extension) )
                ++m_folderFileCount;
        }
    }

    m_folderFiles.reset(new wxString[m_folderFileCount]);

    if ( opened )
    {
        int stored = 0;
        for ( bool more = dir.GetFirst(&name, pattern, wxDIR_FILES);
              more && stored < m_folderFileCount; more = dir.GetNext(&name) )
        {
            if ( !HasExtension(name, extension) )
                continue;
            m_folderFiles[stored++] = name;
            m_selectionMode = SEL_EXTENSION_IN_FOLDER;
        }
    }

    AppendToLog(wxString::Format("%d files with extension \"%s\" selected in %s\n",
                                 m_folderFileCount, extension, m_folder));
    ShowDiskSpace(chosen, this);
}
