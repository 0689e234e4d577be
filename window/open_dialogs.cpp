#include "window/open_dialogs.h"

#include "window/call_soon.h"
#include "window/gtk/native_dialogs.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <vector>

namespace
{

// The answer that leaves everything as it was.
int DecliningAnswer(wxDialog* dialog)
{
    const int escape = dialog->GetEscapeId();
    if ( escape == wxID_NO || escape == wxID_CANCEL )
        return escape;
    if ( const wxMessageDialogBase* message = dynamic_cast<wxMessageDialogBase*>(dialog) )
    {
        const long style = message->GetMessageDialogStyle();
        if ( (style & wxYES_NO) && !(style & wxCANCEL) )
            return wxID_NO;
    }
    return wxID_CANCEL;
}

class DialogWatch : public wxModalDialogHook
{
public:
    std::vector<wxDialog*> open;
    std::vector<std::function<void()>> waiting;
    bool declining = false;

    void TellWaiting()
    {
        if ( !open.empty() || waiting.empty() )
            return;
        std::vector<std::function<void()>> calls;
        calls.swap(waiting);
        // From the event loop: the dialog's ShowModal() and its caller are
        // still on the stack here.
        CallSoon([calls] {
            for ( const auto& call : calls )
                call();
        });
    }

protected:
    // Registered first, this hook is asked last: when it is asked, the
    // dialog is shown unless it answers itself.
    int Enter(wxDialog* dialog) override
    {
        if ( declining )
            return DecliningAnswer(dialog);
        open.push_back(dialog);
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        open.erase(std::remove(open.begin(), open.end(), dialog), open.end());
        TellWaiting();
    }
};

DialogWatch* g_watch = nullptr;

} // namespace

void WatchDialogs()
{
    if ( g_watch )
        return;
    g_watch = new DialogWatch;
    g_watch->Register();
}

void EndOpenDialogs()
{
    CloseAboutBox();
    if ( !g_watch )
        return;
    // A dialog ends once its loop has control again; the innermost first.
    const std::vector<wxDialog*> open = g_watch->open;
    for ( auto it = open.rbegin(); it != open.rend(); ++it )
    {
        wxDialog* dialog = *it;
        const int answer = DecliningAnswer(dialog);
        // The toolkit's own dialogs run in a loop of the toolkit's; the
        // message dialogs GTK runs itself.
        if ( dialog->IsModal() )
            dialog->EndModal(answer);
        else
            EndNativeDialog(dialog, answer);
    }
}

void DeclineDialogs(bool decline)
{
    WatchDialogs();
    g_watch->declining = decline;
}

bool DialogOpen()
{
    return g_watch && !g_watch->open.empty();
}

void AfterOpenDialogs(std::function<void()> then)
{
    WatchDialogs();
    g_watch->waiting.push_back(std::move(then));
    g_watch->TellWaiting();
}
