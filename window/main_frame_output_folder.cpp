#include "window/main_frame.h"

#include "engine/settings/config_store.h"
#include "engine/texts/log_texts.h"
#include "engine/plan/start_folder.h"
#include "window/disk_space_field.h"
#include "window/ids.h"

#include <wx/dirdlg.h>
#include <wx/menu.h>

void MyFrame::ShowOutputFolder()
{
    GetMenuBar()->Check(m_outputFolder.empty() ? ID_SaveBeside : ID_SaveInFolder, true);
    // The choice holds for every later run, so it is in sight all along,
    // also behind a run's progress.
    m_title = m_outputFolder.empty()
                  ? m_programTitle
                  : m_programTitle + " " + wxString(wxUniChar(0x00B7)) + " " +
                        wxString::Format(_("saving in %s"), m_outputFolder);
    if ( !RunGoingOn() )
        SetTitle(m_title);
}

void MyFrame::OnSaveBeside(wxCommandEvent& WXUNUSED(event))
{
    if ( RunGoingOn() )
        return;
    const bool changed = !m_outputFolder.empty();
    m_outputFolder.clear();
    ShowOutputFolder();
    if ( !changed )
        return;
    AppendToLog(OUTPUTS_BESIDE_CLIPS);
    KeepSettingsNow();
    AppendToLog(TakeConfigStoreMessages());
}

void MyFrame::OnSaveInFolder(wxCommandEvent& WXUNUSED(event))
{
    if ( RunGoingOn() )
        return;
    wxDirDialog dialog(this, _("Choose the folder for the converted clips"),
                       m_outputFolder.empty() ? DialogStartFolder() : m_outputFolder,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // Cancelled: the choice stays as it was, and the menu shows it so.
    if ( dialog.ShowModal() != wxID_OK || dialog.GetPath().empty() )
    {
        ShowOutputFolder();
        return;
    }
    m_outputFolder = dialog.GetPath();
    ShowOutputFolder();
    AppendToLog(OutputFolderChosenText(m_outputFolder));
    KeepSettingsNow();
    AppendToLog(TakeConfigStoreMessages());
}

void MyFrame::ShowSelectionDiskSpace()
{
    switch ( m_selection.Mode() )
    {
        // A card's tree may reach into other volumes; the field keeps to
        // the chosen folder's, as the log said when it was selected.
        case SEL_FOLDER_TREE: ShowFolderDiskSpace(m_selection.Tree().top, this); break;
        case SEL_EXTENSION_IN_FOLDER: ShowFolderDiskSpace(m_selection.Folder(), this); break;
        case SEL_SINGLE_FILE: ShowDiskSpace(m_selection.File(), this); break;
        case SEL_FILE_LIST:
            for ( const wxString& path : m_selection.List() )
                if ( !path.empty() )
                {
                    ShowDiskSpace(path, this);
                    break;
                }
            break;
    }
}

void MyFrame::ShowRunDiskSpace()
{
    // What fills up during the run is the disk of the outputs.
    if ( !m_outputFolder.empty() )
        ShowFolderDiskSpace(m_outputFolder, this);
    else
        ShowSelectionDiskSpace();
}
