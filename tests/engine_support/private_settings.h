#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_PRIVATE_SETTINGS_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_PRIVATE_SETTINGS_H

#include <wx/string.h>

// For as long as it lives, the user's configuration folder
// ($XDG_CONFIG_HOME) and home folder ($HOME) are folders of the test's own
// under root, and the program's configuration store is read from there, as
// at a first start. Afterwards both and the store are what they were.
class PrivateSettings
{
public:
    explicit PrivateSettings(const wxString& root);
    ~PrivateSettings();

    PrivateSettings(const PrivateSettings&) = delete;
    PrivateSettings& operator=(const PrivateSettings&) = delete;

    const wxString& ConfigDir() const { return m_config; }
    const wxString& HomeDir() const { return m_home; }

    // As between two runs of the program: the store is written out, and a
    // new one is read from its file.
    void Restart();

    // Names the user's videos folder in user-dirs.dirs, as xdg-user-dirs
    // does ("$HOME/Videos"); an empty value removes the file.
    void SetVideosEntry(const wxString& value);

private:
    wxString m_config;
    wxString m_home;
    bool m_hadConfig;
    wxString m_oldConfig;
    wxString m_oldHome;
};

#endif
