#ifndef REELPRESS_ENGINE_START_FOLDER_H
#define REELPRESS_ENGINE_START_FOLDER_H

#include <wx/string.h>

// The folder both file dialogs open in: the folder of the last selection,
// also of one made in an earlier run of the program. Before the first
// selection, or when that folder is gone, the user's videos folder when it
// exists, else the home folder.
wxString DialogStartFolder();

// Keeps folder, in the configuration store, as the folder of the last
// selection.
void RememberSelectionFolder(const wxString& folder);

#endif
