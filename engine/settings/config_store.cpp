#include "engine/settings/config_store.h"

#include "engine/texts/log_texts.h"
#include "engine/settings/settings_file.h"

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>

#include <errno.h>
#include <stdlib.h>

namespace
{

const char* const PROGRAM_NAME = "reelpress";

// The store that SetUpConfigStore made, and what became of its file.
struct Store
{
    // Ours while wxConfigBase::Get() returns it.
    wxFileConfig* config = nullptr;
    // Where it is written: the file's own path, or what a link there
    // points to.
    wxString target;
    // Whether the store can be saved at all; when it cannot, or a save
    // failed, that has been told.
    bool saveable = false;
    bool failureTold = false;
    // What the file holds as far as the program knows: a store that has
    // not changed is not written again.
    std::string written;
    wxString messages;
};

Store g_store;

wxString ErrorText(int error)
{
    return wxSysErrorMsgStr(error);
}

void Tell(const wxString& line)
{
    g_store.messages += line;
}

} // namespace

wxString ConfigStorePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The XDG layout puts the configuration under $XDG_CONFIG_HOME (or
    // ~/.config), where the desktop expects it; the toolkit's classic
    // layout would put a dot-file straight into the home folder.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName file(paths.GetUserConfigDir(), wxString(PROGRAM_NAME) + ".conf");
    file.AppendDir(PROGRAM_NAME);
    return file.GetFullPath();
}

void SetUpConfigStore()
{
    // The earlier store is written out first, so that a new store of the
    // same file reads what it held; what it had to tell is of no more use.
    SaveConfigStore();
    if ( wxConfigBase::Get(false) == g_store.config )
        wxConfigBase::Set(nullptr);
    delete g_store.config;
    g_store = Store();

    const wxString path = ConfigStorePath();
    g_store.target = path;
    // A settings file that is a link (kept with other dotfiles, say) is
    // written where it points, not replaced by a file of its own.
    char* resolved = realpath(path.fn_str(), nullptr);
    if ( resolved )
    {
        g_store.target = wxString(resolved, *wxConvFileName);
        free(resolved);
    }

    std::string bytes;
    int error = 0;
    g_store.saveable = true;
    switch ( ReadStoreFile(path, &bytes, &error) )
    {
        case StoreFileRead::Read:
            g_store.written = bytes;
            break;
        case StoreFileRead::Missing:
            break;
        case StoreFileRead::Damaged:
        {
            const wxString aside = MoveStoreFileAside(path, &error);
            if ( !aside.empty() )
            {
                // A link was moved aside as it is, and what it points to
                // is kept: the new store is a file of its own.
                g_store.target = path;
                Tell(SettingsMovedAsideText(path, aside));
            }
            else
            {
                Tell(SettingsNotMovedAsideText(path, ErrorText(error)));
                g_store.saveable = false;
            }
            bytes.clear();
            break;
        }
        case StoreFileRead::NotAFile:
            Tell(SettingsNotSavedText(path, error == EISDIR ? ErrorText(EISDIR)
                                                            : wxString(REASON_SETTINGS_NOT_A_PLAIN_FILE)));
            g_store.saveable = false;
            break;
        case StoreFileRead::Unreadable:
            Tell(SettingsNotReadText(path, ErrorText(error)));
            g_store.saveable = false;
            break;
    }
    if ( g_store.saveable && !CanWriteStoreFile(g_store.target, &error) )
    {
        Tell(SettingsNotSavedText(wxFileName(g_store.target).GetPath(), ErrorText(error)));
        g_store.saveable = false;
    }
    g_store.failureTold = !g_store.saveable;

    // The text has been checked line by line: nothing in it makes the
    // toolkit's reader complain. It is read from memory, so that the store
    // never writes its file on its own, least of all from its destructor
    // at the program's end, when no window is left to report to.
    wxLogNull quiet;
    wxMemoryInputStream text(bytes.data(), bytes.size());
    g_store.config = new wxFileConfig(text, wxConvUTF8);
    // What the program stores are file names, which may hold a '$': they
    // are read back as written, not with environment variables put in.
    g_store.config->SetExpandEnvVars(false);
    wxConfigBase::Set(g_store.config);
}

void SaveConfigStore()
{
    if ( !g_store.config || wxConfigBase::Get(false) != g_store.config || !g_store.saveable )
        return;
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if ( !g_store.config->Save(out, wxConvUTF8) )
        return;
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    if ( bytes == g_store.written )
        return;
    int error = 0;
    if ( WriteStoreFile(g_store.target, bytes, &error) )
    {
        g_store.written = bytes;
        return;
    }
    if ( !g_store.failureTold )
        Tell(SettingsNotSavedText(g_store.target, ErrorText(error)));
    g_store.failureTold = true;
}

wxString TakeConfigStoreMessages()
{
    wxString messages;
    messages.swap(g_store.messages);
    return messages;
}
