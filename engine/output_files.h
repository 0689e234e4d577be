#ifndef REELPRESS_ENGINE_OUTPUT_FILES_H
#define REELPRESS_ENGINE_OUTPUT_FILES_H

#include <wx/filename.h>
#include <wx/string.h>

// ffmpeg writes each conversion under a hidden temporary name in the
// output's folder, ".reelpress-XXXXXX.<format>", and the file gets the
// output's name only once it counts. A program that is killed leaves at
// most such a name behind, never a broken file under a clip's name.

// Whether a bare file name is one of those temporary names.
bool IsTemporaryOutputName(const wxString& name);

// Nothing else is at that name: not a file, a folder or a dangling link.
bool NameTaken(const wxFileName& name);

// A temporary output file, made empty in folder with the given extension
// and held locked while it lives, so that another copy of the program can
// tell it from one left by a killed program. Removed when it goes unless
// it was moved to its final name.
class TemporaryOutput
{
public:
    TemporaryOutput(const wxString& folder, const wxString& extension);
    ~TemporaryOutput();

    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }

    // Gives the file its final name, never over anything that is there.
    bool MoveTo(const wxString& finalPath);

private:
    wxString m_path;
    int m_fd = -1;
};

// Removes the temporary outputs in folder that no running program holds.
void RemoveStaleTemporaryOutputs(const wxString& folder);

#endif
