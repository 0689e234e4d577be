/*
 * Words the log lines for a settings file that is damaged, cannot be read or cannot be saved. Each
 * function puts the path and one more detail into a translated sentence that brings its own line
 * end, and does nothing to the file itself.
 */
#include "engine/texts/log_texts.h"

wxString SettingsMovedAsideText(const wxString& path, const wxString& aside)
{
    return wxString::Format(_("The settings file %s was damaged: it was moved aside as %s, and "
                              "the defaults are used\n"),
                            path, aside);
}

wxString SettingsNotMovedAsideText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("The settings file %s is damaged and cannot be moved aside (%s): "
                              "the defaults are used, and the file is left as it is\n"),
                            path, why);
}

wxString SettingsNotReadText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("Settings cannot be read: %s: %s. The defaults are used, and the "
                              "file is left as it is\n"),
                            path, why);
}

wxString SettingsNotSavedText(const wxString& path, const wxString& why)
{
    return wxString::Format(_("Settings cannot be saved: %s: %s\n"), path, why);
}

// Has no full stop or line end, so it can stand as the why in the sentences above.
const ShownText REASON_SETTINGS_NOT_A_PLAIN_FILE(wxTRANSLATE("not a plain file"));
