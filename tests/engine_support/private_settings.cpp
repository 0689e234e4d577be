/*
 * Moves the configuration and home folders below a test's root through the environment, and puts
 * the old values back at the end. The environment is changed first and the store set up after it,
 * both ways, because the store is read from where the variables then point.
 */
#include "engine_support/private_settings.h"

#include "engine/settings/config_store.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

PrivateSettings::PrivateSettings(const wxString& root)
    : m_config(wxFileName(root, "config").GetFullPath()),
      m_home(wxFileName(root, "home").GetFullPath())
{
    wxFileName::Mkdir(m_config, 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_home, 0700, wxPATH_MKDIR_FULL);
    m_hadConfig = wxGetEnv("XDG_CONFIG_HOME", &m_oldConfig);
    wxGetEnv("HOME", &m_oldHome);
    wxSetEnv("XDG_CONFIG_HOME", m_config);
    wxSetEnv("HOME", m_home);
    SetUpConfigStore();
}

PrivateSettings::~PrivateSettings()
{
    // A variable that was not set is removed again, not left empty.
    if ( m_hadConfig )
        wxSetEnv("XDG_CONFIG_HOME", m_oldConfig);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
    wxSetEnv("HOME", m_oldHome);
    SetUpConfigStore();
}

void PrivateSettings::Restart()
{
    SetUpConfigStore();
}

void PrivateSettings::SetVideosEntry(const wxString& value)
{
    const wxString file = wxFileName(m_config, "user-dirs.dirs").GetFullPath();
    if ( value.empty() )
    {
        if ( wxFileExists(file) )
            wxRemoveFile(file);
        return;
    }
    // Mode "w" empties the file, so an earlier entry is replaced.
    wxFFile out(file, "w");
    out.Write("XDG_VIDEOS_DIR=\"" + value + "\"\n");
}
