#include "engine/disk/output_files.h"

#include "engine/ffmpeg/output_formats.h"

#include <wx/log.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace
{

const char TEMP_PREFIX[] = ".reelpress-";
const size_t RANDOM_PART = 6;

// The program's mark on its temporary outputs. Its value is the file's
// inode number: a copy that takes the attribute along (cp -a, rsync -X)
// is another file, and is not taken for a leftover.
const char MARK_NAME[] = "user.reelpress.temporary";

std::string MarkValue(ino_t inode)
{
    return std::to_string(static_cast<unsigned long long>(inode));
}

bool HasMark(int fd, ino_t inode)
{
    char value[32];
    const ssize_t length = fgetxattr(fd, MARK_NAME, value, sizeof value);
    return length > 0 && std::string(value, static_cast<size_t>(length)) == MarkValue(inode);
}

// What mkostemps puts in place of the X's.
bool IsRandomCharacter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A plain file of the user's with this one name: a hard link's other name
// may be anybody's file, and a link, a folder or a device is no output.
bool IsPlainFileOfOurs(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == geteuid();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes name in the folder dirFd when it is a leftover of the program's.
bool RemoveIfLeftover(int dirFd, const char* name)
{
    struct stat seen;
    // Looked at before it is opened, so that no device or pipe is opened.
    if ( fstatat(dirFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsPlainFileOfOurs(seen) )
        return false;
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if ( fd < 0 )
        return false;
    struct stat info;
    // Judged by what was opened, which may differ from what was looked at.
    bool leftover = fstat(fd, &info) == 0 && IsPlainFileOfOurs(info) && SameFile(info, seen) &&
                    // Held by a program that runs: not ours to touch.
                    flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    HasMark(fd, info.st_ino);
    // The name may have been given to another file meanwhile.
    struct stat now;
    leftover = leftover && fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
               SameFile(now, info) && unlinkat(dirFd, name, 0) == 0;
    close(fd);
    return leftover;
}

// The permissions a file made by ffmpeg itself would have had.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while ( std::getline(status, line) )
    {
        if ( line.compare(0, 6, "Umask:") == 0 )
            return 0666 & ~static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 0644;
}

} // namespace

bool IsTemporaryOutputName(const wxString& name)
{
    const wxString prefix(TEMP_PREFIX);
    const size_t dot = prefix.length() + RANDOM_PART;
    if ( !name.StartsWith(prefix) || name.length() <= dot || name[dot] != '.' )
        return false;
    for ( size_t i = prefix.length(); i < dot; ++i )
        if ( !IsRandomCharacter(name[i]) )
            return false;
    const wxString extension = name.Mid(dot + 1);
    return FindOutputFormat(extension) != nullptr;
}

bool NameTaken(const wxFileName& name)
{
    return name.Exists(wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

TemporaryOutput::TemporaryOutput(const wxString& folder, const wxString& extension)
{
    const wxString suffix = extension.empty() ? wxString() : "." + extension;
    wxCharBuffer name(wxFileName(folder, TEMP_PREFIX + wxString('X', RANDOM_PART) + suffix)
                          .GetFullPath().fn_str());
    if ( !name.data() )
        return;
    const int fd = mkostemps(name.data(), static_cast<int>(strlen(suffix.fn_str())), O_CLOEXEC);
    if ( fd < 0 )
        return;
    fchmod(fd, NewFileMode());
    flock(fd, LOCK_EX);
    // Marked only once it is locked, so that a marked file nobody holds is
    // one that a program gave up when it ended. Where the file system keeps
    // no mark (ENOTSUP), what a killed run leaves there stays.
    struct stat info;
    if ( fstat(fd, &info) == 0 )
    {
        const std::string mark = MarkValue(info.st_ino);
        fsetxattr(fd, MARK_NAME, mark.data(), mark.size(), 0);
    }
    m_fd = fd;
    m_path = wxString(name.data(), *wxConvFileName);
}

TemporaryOutput::~TemporaryOutput()
{
    // Another program's file at the name is that program's to remove.
    if ( !m_path.empty() && NameLeadsToHeldFile() )
        unlink(m_path.fn_str());
    if ( m_fd >= 0 )
        close(m_fd);
}

bool TemporaryOutput::NameLeadsToHeldFile() const
{
    struct stat held;
    struct stat named;
    return m_fd >= 0 && !m_path.empty() && fstat(m_fd, &held) == 0 &&
           lstat(m_path.fn_str(), &named) == 0 && SameFile(held, named);
}

bool TemporaryOutput::MoveTo(const wxString& finalPath)
{
    if ( m_path.empty() )
        return false;
    if ( !NameLeadsToHeldFile() )
    {
        errno = ESTALE;
        return false;
    }
    const wxCharBuffer from = m_path.fn_str();
    const wxCharBuffer to = finalPath.fn_str();
    if ( renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0 )
    {
        // File systems that cannot refuse to replace (some network and
        // FUSE ones): a hard link cannot replace either; where even that
        // is missing (FAT), look first, then rename.
        if ( errno != EINVAL && errno != ENOSYS )
            return false;
        if ( link(from, to) == 0 )
            unlink(from);
        else if ( errno == EEXIST || NameTaken(wxFileName(finalPath)) || rename(from, to) != 0 )
            return false;
    }
    // A clip of the user's now: the mark is of no more use. Taken off only
    // after the rename, so that a program killed in between leaves a marked
    // leftover, which the next run removes, not an unmarked one.
    if ( m_fd >= 0 )
        fremovexattr(m_fd, MARK_NAME);
    m_path.clear();
    return true;
}

std::vector<wxString> RemoveStaleTemporaryOutputs(const wxString& folder)
{
    std::vector<wxString> removed;
    DIR* dir = opendir(folder.fn_str());
    if ( !dir )
        return removed;
    while ( const dirent* entry = readdir(dir) )
    {
        const wxString name(entry->d_name, *wxConvFileName);
        if ( IsTemporaryOutputName(name) && RemoveIfLeftover(dirfd(dir), entry->d_name) )
            removed.push_back(wxFileName(folder, name).GetFullPath());
    }
    closedir(dir);
    return removed;
}
