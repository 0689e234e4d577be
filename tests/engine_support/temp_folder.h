#ifndef REELPRESS_TESTS_ENGINE_SUPPORT_TEMP_FOLDER_H
#define REELPRESS_TESTS_ENGINE_SUPPORT_TEMP_FOLDER_H

#include <wx/string.h>

// A new folder of this user's alone under the system's temporary folder,
// removed with all it holds when the object goes.
class TempFolder
{
public:
    // The folder's name starts with prefix, followed by a unique part.
    explicit TempFolder(const wxString& prefix);
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const;

private:
    wxString m_path;
};

#endif
