#include "app/frame.h"

#include "app/config_store.h"
#include "app/ids.h"
#include "selection/disk_space.h"
#include "selection/file_list.h"
#include "selection/file_wildcard.h"
#include "selection/start_folder.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <dirent.h>

#include <algorithm>

namespace
{

const char* const FILE_WILDCARD =
    "MOV files (*.mov)|*.mov|AVI files (*avi)|*.avi|MPEG files (*mpg)|*.mpg|All files (*.*)|*.*";

// The dialog starts on "All files (*.*)": wxFileSelector starts on the
// first filter whose pattern holds the default extension "*.*", and no
// other pattern does, before or after its letters are made to match
// either case.
wxString AskForFile(const wxString& message)
{
    const wxString chosen =
        wxFileSelector(message, DialogStartFolder(), wxEmptyString, "*.*",
                       AnyCaseWildcard(FILE_WILDCARD), 0, nullptr, wxDefaultCoord,
                       wxDefaultCoord);
    // The next dialog, also in a later run, opens where this one ended.
    if ( !chosen.empty() )
        RememberSelectionFolder(wxFileName(chosen, wxPATH_NATIVE)
                                    .GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE));
    return chosen;
}

// The listing matches names against "*.<extension>", and a name may itself
// hold '*' or '?': clip.m?v must not pull in clip.mov as well, which would
// be converted and perhaps deleted.
bool HasExtension(const wxString& name, const wxString& extension)
{
    return wxFileName(name, wxPATH_NATIVE).GetExt() == extension;
}

// Yields what wxDir::GetFirst(pattern, wxDIR_FILES) and wxDir::GetNext
// yield, in the same order: every name of the folder that matches the
// pattern, hidden ones and folders (links to folders too) left out. wxDir
// builds a path and asks the system for the type of every entry, which made
// a selection in a folder of many thousand files take seconds; the listing
// itself tells the type of all but links and the odd file system.
class FileListing
{
public:
    explicit FileListing(const wxString& folder)
        : m_folder(folder), m_dir(opendir(folder.fn_str())) {}
    ~FileListing()
    {
        if ( m_dir )
            closedir(m_dir);
    }

    bool GetFirst(wxString* name, const wxString& pattern)
    {
        if ( !m_dir )
            return false;
        rewinddir(m_dir);
        m_pattern = pattern;
        return GetNext(name);
    }

    bool GetNext(wxString* name)
    {
        while ( const dirent* entry = m_dir ? readdir(m_dir) : nullptr )
        {
            const wxString found(entry->d_name, *wxConvFileName);
            // As wxDir matches: a leading dot is matched only by a dot.
            if ( !wxMatchWild(m_pattern, found, true) || IsFolder(*entry, found) )
                continue;
            *name = found;
            return true;
        }
        return false;
    }

private:
    bool IsFolder(const dirent& entry, const wxString& name) const
    {
        switch ( entry.d_type )
        {
            case DT_DIR: return true;
            case DT_LNK:
            case DT_UNKNOWN: return wxDirExists(wxFileName(m_folder, name).GetFullPath());
            default: return false;
        }
    }

    wxString m_folder;
    DIR* m_dir;
    wxString m_pattern;

    wxDECLARE_NO_COPY_CLASS(FileListing);
};

} // namespace

void MyFrame::OnSelectFile(wxCommandEvent& WXUNUSED(event))
{
    // A cancelled dialog leaves the earlier selection as it was: emptying
    // the file would leave a selection that Convert silently ignores.
    const wxString chosen = AskForFile("Select file");
    // Its folder was saved as the last one, which may have failed.
    AppendToLog(TakeConfigStoreMessages());
    if ( chosen.empty() )
        return;
    if ( CheckNamedFile(chosen) == NameProblem::Temporary )
    {
        AppendToLog(LeftOutText(chosen, NameProblem::Temporary));
        return;
    }

    m_selectedFile = chosen;
    AppendToLog(wxString::Format("File %s selected\n", m_selectedFile));
    m_selectionMode = SEL_SINGLE_FILE;
    ShowDiskSpace(m_selectedFile, this);
}

void MyFrame::OnSelectExtension(wxCommandEvent& WXUNUSED(event))
{
    const wxString chosen =
        AskForFile("Select one of the files with the extension you want to convert");
    AppendToLog(TakeConfigStoreMessages());
    if ( chosen.empty() )
        return;

    const wxFileName chosenName(chosen, wxPATH_NATIVE);
    const wxString extension = chosenName.GetExt();
    const wxString pattern = "*." + extension;
    // A file in the root folder gives the root itself, "/".
    m_folder = chosenName.GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);

    // The folder is listed twice, once to count and once to fill an array
    // of exactly that many names; files may come and go in between. It is
    // opened with wxDir first, so that a folder that cannot be listed is
    // reported as the toolkit reports it.
    const bool opened = wxDir::Exists(m_folder) && wxDir().Open(m_folder);
    FileListing dir(m_folder);

    m_folderFileCount = 0;
    wxString name;
    if ( opened )
    {
        for ( bool more = dir.GetFirst(&name, pattern); more;
              more = dir.GetNext(&name) )
        {
            if ( HasExtension(name, extension) )
                ++m_folderFileCount;
        }
    }

    m_folderFiles.reset(new wxString[m_folderFileCount]);

    int stored = 0;
    if ( opened )
    {
        for ( bool more = dir.GetFirst(&name, pattern);
              more && stored < m_folderFileCount; more = dir.GetNext(&name) )
        {
            if ( HasExtension(name, extension) )
                m_folderFiles[stored++] = name;
        }
        // Converted in the order a file manager shows them, MVI_2 before
        // MVI_10, not in the order the folder happens to keep them.
        std::sort(m_folderFiles.get(), m_folderFiles.get() + stored,
                  [](const wxString& a, const wxString& b) {
                      const int order = wxCmpNatural(a, b);
                      return order != 0 ? order < 0 : a < b;
                  });
    }
    // A selection that found no file leaves nothing selected. The earlier
    // one would otherwise stay in force behind a log line that says 0
    // files, and the next Convert would convert, and perhaps delete, a
    // file that the user's last choice did not name.
    m_selectionMode = stored > 0 ? SEL_EXTENSION_IN_FOLDER : SEL_NONE;

    AppendToLog(wxString::Format("%d files with extension \"%s\" selected in %s\n",
                                 m_folderFileCount, extension, m_folder));
    ShowDiskSpace(chosen, this);
}
