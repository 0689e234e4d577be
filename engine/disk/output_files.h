#ifndef REELPRESS_ENGINE_OUTPUT_FILES_H
#define REELPRESS_ENGINE_OUTPUT_FILES_H

#include <wx/filename.h>
#include <wx/string.h>

#include <vector>

// ffmpeg writes each conversion under a hidden temporary name in the
// output's folder, ".reelpress-XXXXXX.<format>", and the file gets the
// output's name only once it counts. A program that is killed leaves at
// most such a name behind, never a broken file under a clip's name.

// Whether a bare file name is one of those temporary names exactly: the
// six characters mkostemps puts in, and one of the output formats as the
// program writes it.
bool IsTemporaryOutputName(const wxString& name);

// Something is at that name: a file, a folder or a link, even one that
// leads nowhere.
bool NameTaken(const wxFileName& name);

// A temporary output file, made empty in folder with the given extension
// and held locked while it lives, so that another copy of the program can
// tell it from one left by a killed program. It carries a mark of the
// program's own (an extended attribute) where the file system keeps one.
// Removed when it goes unless it was moved to its final name.
class TemporaryOutput
{
public:
    TemporaryOutput(const wxString& folder, const wxString& extension);
    ~TemporaryOutput();

    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }

    // Whether the temporary name still leads to the file made and held
    // here: another program (a sync tool) may have put a file of its own
    // there while ffmpeg wrote.
    bool NameLeadsToHeldFile() const;

    // Gives the file its final name, never over anything that is there,
    // and never when the temporary name leads to another file than the
    // one held (errno is then ESTALE).
    bool MoveTo(const wxString& finalPath);

private:
    wxString m_path;
    int m_fd = -1;
};

// Removes what a conversion that did not finish left in folder: a file of
// a temporary name that the program made (it carries the mark, it is a
// plain file of the user's with no other name) and that no running program
// holds. Anything else of such a name is left alone, and so is every
// leftover on a file system that keeps no mark. Returns the full paths
// removed.
std::vector<wxString> RemoveStaleTemporaryOutputs(const wxString& folder);

#endif
