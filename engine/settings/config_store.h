#ifndef REELPRESS_ENGINE_CONFIG_STORE_H
#define REELPRESS_ENGINE_CONFIG_STORE_H

#include "engine/settings/settings_text.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// The largest settings file that is read. What the program writes is a few
// hundred bytes; anything near this size is not a file of its own.
const size_t MAX_SETTINGS_BYTES = 1024 * 1024;

// Makes the program's configuration store the one wxConfigBase::Get()
// returns: the file reelpress/reelpress.conf in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), read as it is now. An earlier
// store is written out and replaced. Called once at start, before the frame
// is built, so that no part of the program gets the toolkit's own default
// store (a dot-file in the home folder) by asking first.
//
// A file that cannot be used never stops the program: the store then holds
// the defaults. A damaged one (not text, lines that are no settings, over
// MAX_SETTINGS_BYTES) is moved aside as reelpress.conf.bad; one that cannot
// be read, or a folder in its place, is left as it is. What went wrong is
// told once, through TakeConfigStoreMessages.
void SetUpConfigStore();

// Where SetUpConfigStore finds the store.
wxString ConfigStorePath();

// Writes what the store holds to its file now, so that a later start finds
// it even if this one does not end cleanly: a new file in the same folder,
// renamed over the old one, and removed again when that fails. A store that
// cannot be saved (a read-only folder, a folder in the file's place, a home
// folder that is not there) is told once, not at every save.
void SaveConfigStore();

// Lines for the message log about the store's file since the last call:
// why it was not read or cannot be saved. Empty when all is well.
wxString TakeConfigStoreMessages();

#endif
