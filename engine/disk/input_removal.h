#ifndef REELPRESS_ENGINE_INPUT_REMOVAL_H
#define REELPRESS_ENGINE_INPUT_REMOVAL_H

#include "engine/disk/file_safety.h"

#include <wx/string.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

// A clip is deleted only as the very file that was converted. Between the
// last look at a name and its unlink, another program (a sync tool, a
// camera's import) may rename a new clip over it or append to it: the clip
// is first renamed, in its own folder, to a hidden name of the program's,
// ".reelpress-deleting-XXXXXX-<its name>", where nothing else looks for
// it; what stands there is judged, and only that is unlinked. A run killed
// in between leaves the clip under that name; the next run in its folder
// puts it back under its own name where that is free, and leaves it where
// it is not. Hidden names are never taken as clips.

// Holds a clip open from its conversion's start to its deletion: its inode
// cannot go to another file meanwhile, and the clip is judged by what was
// opened, not by a name. One descriptor per conversion under way.
class HeldInput
{
public:
    HeldInput() = default;
    ~HeldInput() { Close(); }
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // Links followed, as ffmpeg follows them; false for anything but a
    // plain file.
    bool Open(const wxString& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // What is held, as it was opened.
    FileIdentity Opened() const;

private:
    friend struct InputRemoval;
    int m_fd = -1;
    struct stat m_opened = {};
};

// Whether a bare file name is one of those hidden names.
bool IsSetAsideName(const wxString& name);

struct InputRemoval
{
    enum End
    {
        DELETED,
        // Nothing was deleted: the clip could not be set aside, or not
        // unlinked; it is at its name.
        NOT_DELETED,
        // It is not what was converted: changed, appended to, replaced.
        CHANGED,
        // lastCheck gave a reason.
        DOUBTED
    };
    End end = NOT_DELETED;
    wxString reason;
    // Kept under the hidden name, since its own name was taken meanwhile;
    // empty when it is at its name.
    wxString keptAs;

    // Sets input aside, judges it against held and converted (the file as
    // its conversion started) and lastCheck (a reason against the
    // deletion, or empty), and unlinks it only then; any doubt puts it
    // back.
    static InputRemoval Remove(const wxString& input, const HeldInput& held,
                               const FileIdentity& converted,
                               const std::function<wxString()>& lastCheck);
};

// Puts back under their names the clips that killed runs set aside in
// folder, where the name is free and no running program holds them.
// Returns the full paths put back.
std::vector<wxString> PutBackSetAsideInputs(const wxString& folder);

// For tests: called with the clip's name once its output has been judged,
// before the clip is set aside (JUDGED), and once it is set aside, before
// the last checks (SET_ASIDE).
enum class RemovalStage { JUDGED, SET_ASIDE };
void SetRemovalTestHook(std::function<void(RemovalStage, const wxString& input)> hook);

#endif
