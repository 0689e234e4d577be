#ifndef REELPRESS_ENGINE_NAME_CASE_H
#define REELPRESS_ENGINE_NAME_CASE_H

#include <wx/filename.h>
#include <wx/string.h>

#include <map>

// Whether the file system that holds folder takes names that differ only
// in letter case for one name, as FAT, exFAT, NTFS and most SMB shares do:
// there "clip.MPG" and "CLIP.MPG" are one file. False where it cannot be
// told (the folder is not there, say).
bool FolderIgnoresCase(const wxString& folder);

// Names as their folders' disks compare them: the key of a file is its
// path, its name folded to lower case where its folder ignores case, so
// that two names of one file have one key. Each folder is looked at once.
class NameKeys
{
public:
    wxString Key(const wxFileName& name);
    // Whether the two paths name one file as their folder's disk goes.
    bool Same(const wxString& one, const wxString& other);

private:
    bool IgnoresCase(const wxString& folder);

    std::map<wxString, bool> m_folders;
};

#endif
