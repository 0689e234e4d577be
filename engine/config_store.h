#ifndef REELPRESS_ENGINE_CONFIG_STORE_H
#define REELPRESS_ENGINE_CONFIG_STORE_H

#include <wx/string.h>

// Makes the program's configuration store the one wxConfigBase::Get()
// returns: the file reelpress/reelpress.conf in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), read as it is now. An earlier
// store is written out and replaced. Called once at start, before the frame
// is built, so that no part of the program gets the toolkit's own default
// store (a dot-file in the home folder) by asking first.
void SetUpConfigStore();

// Where SetUpConfigStore finds the store.
wxString ConfigStorePath();

// Writes what the store holds to its file now, so that a later start finds
// it even if this one does not end cleanly. A store that cannot be written
// (a read-only home, a full disk) only means that nothing is remembered:
// it is not reported.
void SaveConfigStore();

#endif
