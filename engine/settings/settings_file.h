#ifndef REELPRESS_ENGINE_SETTINGS_FILE_H
#define REELPRESS_ENGINE_SETTINGS_FILE_H

#include <wx/string.h>

#include <string>

// The settings file on the disk, for the configuration store. Each sets
// *error to the system's error number when it fails.

// Can the store be written at all? A new file is made beside it, as
// WriteStoreFile makes it, and removed.
bool CanWriteStoreFile(const wxString& path, int* error);

// Writes bytes to path through a new file beside it, renamed over it;
// nothing is left of the new file when that fails.
bool WriteStoreFile(const wxString& path, const std::string& bytes, int* error);

// Renames a damaged file to the first free name of reelpress.conf.bad,
// .bad.1 ... .bad.9, never over an earlier one; the new name, or empty.
wxString MoveStoreFileAside(const wxString& path, int* error);

enum class StoreFileRead { Missing, Read, Damaged, NotAFile, Unreadable };

// The settings file's bytes, when it is a plain file of settings text no
// larger than MAX_SETTINGS_BYTES.
StoreFileRead ReadStoreFile(const wxString& path, std::string* bytes, int* error);

#endif
