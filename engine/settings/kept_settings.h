#ifndef REELPRESS_ENGINE_KEPT_SETTINGS_H
#define REELPRESS_ENGINE_KEPT_SETTINGS_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The settings that a start of the program finds as the last one left
// them, kept in the configuration store beside the last folder: the output
// format, the frame size and the quality. Whether the inputs are deleted
// is never kept: every start begins with "Don't delete input files", so
// that no start deletes what the user did not ask it to that time.
struct KeptSettings
{
    wxString format;      // one of the program's format names, "MPG", ...
    int sizeChoice = 0;   // 0 "1:1", 1 "1/2", 2 "1/4", 3 "1/8"
    int quality = 4;      // 2 (best) to 31 (smallest)
    // Where converted clips are saved: empty beside each clip, else the
    // folder chosen for them, kept as it was chosen even when it is gone
    // (a run then says so).
    wxString outputFolder;
};

// The group of the store that holds them.
extern const char* const KEPT_SETTINGS_GROUP;

// What the store holds, each value on its own: one that is missing, or
// that the program does not know (the file was edited, damaged, or written
// by another version), gives that setting's default: formats[0], "1:1"
// and 4. A format is one of formats in any letter case; a size choice a
// whole number below sizeCount; a quality a whole number from 2 to 31.
KeptSettings ReadKeptSettings(const wxArrayString& formats, int sizeCount);

// Writes to the store, and the store to its file, what differs from what
// it holds; the rest of the store, keys of a newer version too, stays as
// it is.
void KeepSettings(const KeptSettings& settings);

#endif
