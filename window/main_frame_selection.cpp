#include "window/main_frame.h"

#include "engine/config_store.h"
#include "window/ids.h"
#include "engine/log_texts.h"
#include "window/disk_space_field.h"
#include "engine/named_files.h"
#include "window/file_filters.h"
#include "engine/start_folder.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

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

} // namespace

void MyFrame::ShowSelectionStatus(const wxString& path)
{
    ShowDiskSpace(path, this);
    // What the last run saved is no longer what the status bar is about.
    SetStatusText(wxEmptyString, 3);
}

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

    m_selection.SelectFile(chosen);
    AppendToLog(FileSelectedText(chosen));
    ShowSelectionStatus(chosen);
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
    // A file in the root folder gives the root itself, "/".
    const wxString folder = chosenName.GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    const int found = m_selection.SelectExtension(folder, extension);
    AppendToLog(ExtensionSelectedText(found, extension, folder));
    ShowSelectionStatus(chosen);
}

void MyFrame::SelectFiles(const std::vector<wxString>& names)
{
    const wxString here = wxGetCwd();
    std::vector<wxString> files;
    for ( const wxString& name : names )
    {
        const wxString path = FullPathOf(name, here);
        const NameProblem problem = CheckNamedFile(path);
        if ( problem != NameProblem::None )
        {
            AppendToLog(LeftOutText(path, problem));
            continue;
        }
        // A file named twice would be converted twice, and with "Delete
        // input files" the second time would find it gone.
        if ( std::find(files.begin(), files.end(), path) == files.end() )
            files.push_back(path);
    }
    // Nothing usable: what was selected before stays, as after a cancelled
    // dialog; the lines above say why.
    if ( files.empty() )
        return;

    if ( files.size() == 1 )
    {
        // Exactly what "Select file" does with a chosen path.
        m_selection.SelectFile(files.front());
        AppendToLog(FileSelectedText(files.front()));
        ShowSelectionStatus(files.front());
        return;
    }

    m_selection.SelectList(files);
    AppendToLog(FilesSelectedText(static_cast<int>(files.size())));
    ShowSelectionStatus(files.front());
}
