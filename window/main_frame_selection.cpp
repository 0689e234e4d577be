#include "window/main_frame.h"

#include "engine/settings/config_store.h"
#include "window/ids.h"
#include "engine/plan/input_identity.h"
#include "engine/texts/log_texts.h"
#include "window/disk_space_field.h"
#include "engine/plan/named_files.h"
#include "window/file_filters.h"
#include "engine/plan/start_folder.h"
#include "engine/plan/clip_tree.h"

#include <wx/arrstr.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <unordered_set>

namespace
{

const char* const FILE_WILDCARD =
    // TRANSLATORS: names and patterns take turns between the bars; only
    // the names are translated, the patterns stay as they are.
    wxTRANSLATE("MOV files (*.mov)|*.mov|AVI files (*avi)|*.avi|MPEG files (*mpg)|*.mpg|"
                "All files (*.*)|*.*");

// The dialog starts on "All files (*.*)": wxFileSelector starts on the
// first filter whose pattern holds the default extension "*.*", and no
// other pattern does, before or after its letters are made to match
// either case.
wxString AskForFile(const wxString& message)
{
    const wxString chosen =
        wxFileSelector(message, DialogStartFolder(), wxEmptyString, "*.*",
                       AnyCaseWildcard(wxGetTranslation(FILE_WILDCARD)), 0, nullptr, wxDefaultCoord,
                       wxDefaultCoord);
    // The next dialog, also in a later run, opens where this one ended.
    if ( !chosen.empty() )
        RememberSelectionFolder(wxFileName(chosen, wxPATH_NATIVE)
                                    .GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE));
    return chosen;
}

// What a folder tree's listing found, for the log.
void ReportTree(MyFrame* frame, const ClipTree& tree)
{
    for ( const wxString& unreadable : tree.unreadable )
        frame->AppendToLog(FolderUnreadableText(unreadable));
    frame->AppendToLog(FolderTreeSelectedText(static_cast<int>(tree.clipCount), tree.top,
                                              tree.duplicates));
    if ( tree.outputsLeftOut > 0 )
        frame->AppendToLog(OutputsLeftOutText(tree.outputsLeftOut, tree.outputsLeftOutNamed));
    if ( tree.otherVolumes )
        frame->AppendToLog(OtherVolumesText(tree.top));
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
    const wxString chosen = AskForFile(_("Select file"));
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
        AskForFile(_("Select one of the files with the extension you want to convert"));
    AppendToLog(TakeConfigStoreMessages());
    if ( chosen.empty() )
        return;

    const wxFileName chosenName(chosen, wxPATH_NATIVE);
    const wxString extension = chosenName.GetExt();
    // A file in the root folder gives the root itself, "/".
    const wxString folder = chosenName.GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    const int found = m_selection.SelectExtension(folder, extension);
    AppendToLog(ExtensionSelectedText(found, extension, folder));
    if ( m_selection.OutputsLeftOut() > 0 )
        AppendToLog(OutputsLeftOutText(m_selection.OutputsLeftOut(),
                                       m_selection.OutputsLeftOutNamed()));
    ShowSelectionStatus(chosen);
}

void MyFrame::OnSelectFolder(wxCommandEvent& WXUNUSED(event))
{
    // The folder must be there: a new, empty one holds nothing to convert.
    wxDirDialog dialog(this, _("Select a folder to convert with all its sub-folders"),
                       DialogStartFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if ( dialog.ShowModal() != wxID_OK || dialog.GetPath().empty() )
        return;
    const wxString chosen = dialog.GetPath();
    // The next dialog opens in the chosen folder itself, with its
    // sub-folders in view.
    RememberSelectionFolder(chosen);
    SelectTree(chosen);
}

void MyFrame::SelectTree(const wxString& folder)
{
    const ClipTree& tree = m_selection.SelectFolderTree(folder);
    ReportTree(this, tree);
    ShowFolderDiskSpace(tree.top, this);
}

// A folder is never taken as a clip: a folder alone is selected as "Select
// folder" selects it, and folders named among files stand for their clips,
// in their tree's order, where they were named. One list then holds them
// all, each file once.
void MyFrame::SelectFiles(const std::vector<wxString>& names)
{
    const wxString here = wxGetCwd();
    struct Named
    {
        wxString path;
        bool folder;
    };
    std::vector<Named> named;
    for ( const wxString& name : names )
    {
        const wxString path = FullPathOf(name, here);
        // As the folder dialog goes, a link to a folder named by the user
        // is followed; the links below it are not.
        if ( !path.empty() && wxDirExists(path) )
        {
            named.push_back(Named{ path, true });
            continue;
        }
        const NameProblem problem = CheckNamedFile(path);
        if ( problem != NameProblem::None )
        {
            AppendToLog(LeftOutText(path, problem));
            continue;
        }
        named.push_back(Named{ path, false });
    }
    // Nothing usable: what was selected before stays, as after a cancelled
    // dialog; the lines above say why.
    if ( named.empty() )
        return;
    if ( named.size() == 1 && named.front().folder )
    {
        SelectTree(named.front().path);
        return;
    }

    std::vector<wxString> files;
    std::unordered_set<wxString> taken;
    // A file named twice, or named and found in a named folder, would be
    // converted twice, and with "Delete input files" the second time would
    // find it gone.
    auto take = [&](const wxString& path) {
        if ( taken.insert(path).second )
            files.push_back(path);
    };
    bool withFolders = false;
    for ( const Named& item : named )
    {
        if ( !item.folder )
        {
            take(item.path);
            continue;
        }
        withFolders = true;
        const ClipTree tree = ListClipTree(item.path);
        ReportTree(this, tree);
        for ( const wxString& path : tree.Paths() )
            take(path);
    }
    // Folders without a clip: nothing is selected, as after a folder
    // selection that found none, so that no earlier selection is converted
    // behind lines that say 0 clips.
    if ( files.empty() )
    {
        m_selection.Clear();
        return;
    }
    // The same file by other names: a link, "a/../a/C.AVI".
    const std::vector<bool> keep = OnePathPerFile(files);
    std::vector<wxString> once;
    for ( size_t i = 0; i < files.size(); ++i )
        if ( keep[i] )
            once.push_back(files[i]);
    const size_t duplicates = files.size() - once.size();
    files.swap(once);

    if ( files.size() == 1 && !withFolders && duplicates == 0 )
    {
        // Exactly what "Select file" does with a chosen path.
        m_selection.SelectFile(files.front());
        AppendToLog(FileSelectedText(files.front()));
        ShowSelectionStatus(files.front());
        return;
    }

    m_selection.SelectList(files);
    AppendToLog(FilesSelectedText(static_cast<int>(files.size()), duplicates));
    ShowSelectionStatus(files.front());
}
