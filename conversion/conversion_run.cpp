#include "app/frame.h"

#include "app/ids.h"

#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace
{

// The text for a deletion that worked or failed, and whether it worked.
bool DeleteInput(const wxString& path, wxString& logText)
{
    // The failure is reported in the log; no message box of the toolkit's.
    wxLogNull quiet;
    if ( wxRemoveFile(path) )
    {
        logText = wxString::Format("File %s deleted\n", path);
        return true;
    }
    logText = wxString::Format("\n*********** Could not delete file %s\n", path);
    return false;
}

} // namespace

void MyFrame::OnConvertSelection(wxCommandEvent& WXUNUSED(event))
{
    wxString logText;
    switch ( m_selectionMode )
    {
        case SEL_SINGLE_FILE:
            if ( m_selectedFile.empty() )
                return;
            if ( ConvertFile(m_selectedFile) == 1 && m_deleteChoice->GetSelection() != 0 )
            {
                DeleteInput(m_selectedFile, logText);
                AppendToLog(logText);
            }
            return;

        case SEL_EXTENSION_IN_FOLDER:
        {
            // Each ffmpeg run keeps the windows from taking input while it
            // waits, and turning every control off and on again twice per
            // file cost more than the runs themselves. Held over the whole
            // run, it is done once; the runs find the windows already off.
            wxWindowDisabler noInput;
            int processed = 0;
            int errors = 0;
            for ( int i = 0; i < m_folderFileCount; ++i )
            {
                // An entry emptied by a deletion in an earlier run names no
                // file any more.
                if ( m_folderFiles[i].empty() )
                    continue;

                const wxString path = wxFileName(m_folder, m_folderFiles[i]).GetFullPath();
                if ( ConvertFile(path) == 0 )
                {
                    ++errors;
                    continue;
                }
                ++processed;
                if ( m_deleteChoice->GetSelection() != 0 )
                {
                    if ( DeleteInput(path, logText) )
                        m_folderFiles[i].clear();
                    AppendToLog(logText);
                }
            }
            AppendToLog(wxString::Format("%d files processed. %d errors\n", processed, errors));
            return;
        }

        default:
            AppendToLog("Make a selection first\n");
            return;
    }
}
