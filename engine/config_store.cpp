#include "engine/config_store.h"

#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{

const char* const PROGRAM_NAME = "reelpress";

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
    const wxFileName file(ConfigStorePath());
    // Nothing of the store is the user's business to hear about: a file
    // that cannot be read starts an empty store.
    wxLogNull quiet;
    // wxFileConfig writes its file, also when the store is dropped at the
    // end, but does not make the folder that holds it.
    if ( !file.DirExists() )
        wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
    // The earlier store is written out first, so that a new store of the
    // same file reads what it held.
    delete wxConfigBase::Set(nullptr);
    wxConfigBase* config = new wxFileConfig(PROGRAM_NAME, wxEmptyString, file.GetFullPath(),
                                            wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // What the program stores are file names, which may hold a '$': they
    // are read back as written, not with environment variables put in.
    config->SetExpandEnvVars(false);
    wxConfigBase::Set(config);
}

void SaveConfigStore()
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if ( !config )
        return;
    wxLogNull quiet;
    config->Flush();
}
