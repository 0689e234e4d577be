#ifndef REELPRESS_TESTS_WINDOW_SUPPORT_DIALOGS_H
#define REELPRESS_TESTS_WINDOW_SUPPORT_DIALOGS_H

// Modal dialogs in the tests are answered by the toolkit's own hook. An
// unexpected or missing dialog fails the test instead of asserting.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/richmsgdlg.h>
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook
{
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line)
    {
    }

protected:
    void ReportFailure(const wxString& msg) override
    {
        ADD_FAILURE_AT(m_file, m_line) << msg;
    }

private:
    const char* m_file;
    int m_line;
};

// What a message dialog showed, for a closer look after it was answered.
struct SeenMessage
{
    wxString message;
    // The second line of a rich message dialog.
    wxString extended;
    wxString caption;
    long style = 0;
    bool hasParent = false;
    wxString checkBox;
    int escapeId = 0;
    int shown = 0;
};

class ExpectMessage : public wxExpectModal<wxMessageDialog>
{
public:
    ExpectMessage(int answer, SeenMessage& seen)
        : wxExpectModal<wxMessageDialog>(answer), m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_seen.message = dlg->GetMessage();
        m_seen.caption = dlg->GetTitle();
        m_seen.style = dlg->GetMessageDialogStyle();
        m_seen.hasParent = dlg->GetParent() != nullptr;
        ++m_seen.shown;
        return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
    }

private:
    SeenMessage& m_seen;
};

// Answers the "File exists" question; forTheRest ticks its check box
// "Do the same for the rest of this run".
class ExpectRename : public wxExpectModalBase<wxRichMessageDialog, ExpectRename>
{
public:
    explicit ExpectRename(int answer, SeenMessage* seen = nullptr, bool forTheRest = false)
        : m_answer(answer), m_seen(seen), m_forTheRest(forTheRest) {}

protected:
    int OnInvoked(wxRichMessageDialog* dlg) const override
    {
        if ( m_seen )
        {
            m_seen->message = dlg->GetMessage();
            m_seen->extended = dlg->GetExtendedMessage();
            m_seen->caption = dlg->GetTitle();
            m_seen->style = dlg->GetMessageDialogStyle();
            m_seen->hasParent = dlg->GetParent() != nullptr;
            m_seen->checkBox = dlg->GetCheckBoxText();
            m_seen->escapeId = dlg->GetEscapeId();
            ++m_seen->shown;
        }
        if ( m_forTheRest )
            dlg->ShowCheckBox(dlg->GetCheckBoxText(), true);
        return m_answer;
    }

private:
    int m_answer;
    SeenMessage* m_seen;
    bool m_forTheRest;
};

struct SeenFileDialog
{
    wxString message;
    wxString directory;
    wxString filename;
    wxString wildcard;
    int filterIndex = -1;
    long style = 0;
    bool hasParent = false;
};

// Answers the file dialog with path (an empty path cancels it).
class ExpectFile : public wxExpectModal<wxFileDialog>
{
public:
    explicit ExpectFile(const wxString& path, SeenFileDialog* seen = nullptr)
        : wxExpectModal<wxFileDialog>(path, path.empty() ? wxID_CANCEL : wxID_OK),
          m_seen(seen) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        if ( m_seen )
        {
            m_seen->message = dlg->GetMessage();
            m_seen->directory = dlg->GetDirectory();
            m_seen->filename = dlg->GetFilename();
            m_seen->wildcard = dlg->GetWildcard();
            m_seen->filterIndex = dlg->GetFilterIndex();
            m_seen->style = dlg->GetWindowStyle();
            m_seen->hasParent = dlg->GetParent() != nullptr;
        }
        const int answer = wxExpectModal<wxFileDialog>::OnInvoked(dlg);
        // GTK's chooser takes the path in once it has read the folder.
        for ( int tries = 0; tries < 200 && !m_path.empty() && dlg->GetPath() != m_path; ++tries )
        {
            wxMilliSleep(10);
            wxTheApp->Yield(true);
        }
        return answer;
    }

private:
    SeenFileDialog* m_seen;
};

// The folder GTK's chooser of the dialog shows, where it opens.
wxString ChooserFolder(wxDirDialog* dialog);

struct SeenFolderDialog
{
    wxString message;
    wxString start;
    long style = 0;
    bool hasParent = false;
    int shown = 0;
};

// Answers the folder dialog with path (an empty path cancels it).
class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder>
{
public:
    explicit ExpectFolder(const wxString& path, SeenFolderDialog* seen = nullptr)
        : m_path(path), m_seen(seen) {}

protected:
    int OnInvoked(wxDirDialog* dlg) const override
    {
        if ( m_seen )
        {
            m_seen->message = dlg->GetMessage();
            m_seen->start = ChooserFolder(dlg);
            m_seen->style = dlg->GetWindowStyle();
            m_seen->hasParent = dlg->GetParent() != nullptr;
            ++m_seen->shown;
        }
        if ( m_path.empty() )
            return wxID_CANCEL;
        // GTK's chooser is told the folder, and the answer is kept where
        // the toolkit keeps the folder a user accepted.
        dlg->SetPath(m_path);
        dlg->wxDirDialogBase::SetPath(m_path);
        return wxID_OK;
    }

private:
    wxString m_path;
    SeenFolderDialog* m_seen;
};

#endif
