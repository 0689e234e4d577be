#include "engine/plan/name_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

// The file systems that fold case whatever a folder holds, as statfs
// names them: FAT (vfat, msdos) and exFAT. Others fold case by how they
// were made or mounted (NTFS, HFS+, SMB shares, ext4's casefold): their
// folders are looked at.
bool FoldsCase(unsigned long type)
{
    return type == 0x4d44UL        // MSDOS_SUPER_MAGIC
        || type == 0x2011BAB0UL;   // EXFAT_SUPER_MAGIC
}

// The name with the case of its ASCII letters turned; empty for a name
// without any.
std::string OtherCase(const char* name)
{
    std::string turned(name);
    bool changed = false;
    for ( char& c : turned )
    {
        if ( c >= 'a' && c <= 'z' )
            c = static_cast<char>(c - 'a' + 'A');
        else if ( c >= 'A' && c <= 'Z' )
            c = static_cast<char>(c - 'A' + 'a');
        else
            continue;
        changed = true;
    }
    return changed ? turned : std::string();
}

// A FUSE file system (fusefat, exfat-fuse, ntfs-3g) does not say what it
// serves, nor keep one inode number for two names of a file: a name of the
// folder's, its letters' case turned, that leads to something while the
// folder lists no such name, tells. name is the one to turn, or empty for
// the first that has letters. 1 where the folder folds case, 0 where it
// does not, -1 where it holds no name to tell by.
int FoundUnderOtherCase(const std::string& folder, std::string name)
{
    DIR* dir = opendir(folder.c_str());
    if ( !dir )
        return -1;
    std::set<std::string> names;
    while ( const struct dirent* entry = readdir(dir) )
    {
        names.insert(entry->d_name);
        if ( name.empty() && strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0 &&
             !OtherCase(entry->d_name).empty() )
            name = entry->d_name;
    }
    closedir(dir);
    const std::string turned = OtherCase(name.c_str());
    if ( turned.empty() || names.count(name) == 0 )
        return -1;
    struct stat st;
    return names.count(turned) == 0 && lstat((folder + "/" + turned).c_str(), &st) == 0;
}

} // namespace

bool FolderIgnoresCase(const wxString& folder)
{
    // A folder the run is yet to make is on the disk of the nearest one
    // that is there.
    wxFileName dir = wxFileName::DirName(folder);
    while ( !dir.DirExists() && dir.GetDirCount() > 0 )
        dir.RemoveLastDir();
    wxString top = dir.GetPath(wxPATH_GET_VOLUME);
    if ( top.empty() )
        top = "/";
    const wxScopedCharBuffer path = top.fn_str();
    struct statfs fs;
    if ( statfs(path.data(), &fs) != 0 )
        return false;
    if ( FoldsCase(static_cast<unsigned long>(fs.f_type)) )
        return true;
    const int found = FoundUnderOtherCase(path.data(), std::string());
    if ( found >= 0 )
        return found == 1;
    // An empty folder is told by its own name, in its parent on the same
    // disk.
    if ( dir.GetDirCount() == 0 )
        return false;
    const wxString name = dir.GetDirs().Last();
    dir.RemoveLastDir();
    struct stat inner, outer;
    wxString parent = dir.GetPath(wxPATH_GET_VOLUME);
    if ( parent.empty() )
        parent = "/";
    const wxScopedCharBuffer parentPath = parent.fn_str();
    if ( stat(path.data(), &inner) != 0 || stat(parentPath.data(), &outer) != 0 ||
         inner.st_dev != outer.st_dev )
        return false;
    return FoundUnderOtherCase(parentPath.data(), std::string(name.fn_str())) == 1;
}

bool NameKeys::IgnoresCase(const wxString& folder)
{
    const auto known = m_folders.find(folder);
    if ( known != m_folders.end() )
        return known->second;
    const bool ignores = FolderIgnoresCase(folder.empty() ? wxString(".") : folder);
    m_folders[folder] = ignores;
    return ignores;
}

wxString NameKeys::Key(const wxFileName& name)
{
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    if ( !IgnoresCase(folder) )
        return name.GetFullPath();
    return wxFileName(folder, name.GetFullName().Lower()).GetFullPath();
}

bool NameKeys::Same(const wxString& one, const wxString& other)
{
    if ( one == other )
        return true;
    if ( one.length() != other.length() || one.CmpNoCase(other) != 0 )
        return false;
    const wxFileName a(one), b(other);
    return a.GetPath() == b.GetPath() && IgnoresCase(a.GetPath(wxPATH_GET_VOLUME));
}
