/*
 * Makes an output under a temporary name, moves it to its final name without replacing anything,
 * and clears away leftovers. A lock on the open descriptor ties these together: TemporaryOutput
 * holds it until it is destroyed, and RemoveStaleTemporaryOutputs deletes a file only when it can
 * take that lock itself.
 */
#include "engine/output_files.h"

#include <wx/log.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace
{

const char TEMP_PREFIX[] = ".reelpress-";
const size_t RANDOM_PART = 6;

// The permissions a file made by ffmpeg itself would have had.
mode_t NewFileMode()
{
    // Read from /proc because umask() cannot report the mask without also changing it for the
    // whole process. A mask of 0022 gives 0666 & ~0022 = 0644.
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
    // The prefix has 11 characters, so the dot must stand at index 17 and the shortest match is 18
    // long.
    if ( !name.StartsWith(prefix) || name.length() < prefix.length() + RANDOM_PART + 1 )
        return false;
    return name[prefix.length() + RANDOM_PART] == '.';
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
    // mkostemps needs the suffix length in bytes to find the X's that stand before it.
    const int fd = mkostemps(name.data(), static_cast<int>(strlen(suffix.fn_str())), O_CLOEXEC);
    if ( fd < 0 )
        return;
    // mkostemps creates the file for its owner alone (0600), and the rename keeps whatever mode it
    // has.
    fchmod(fd, NewFileMode());
    flock(fd, LOCK_EX);
    m_fd = fd;
    m_path = wxString(name.data(), *wxConvFileName);
}

TemporaryOutput::~TemporaryOutput()
{
    // Unlinked before the descriptor is closed, so the name is gone by the time the lock is.
    if ( !m_path.empty() )
        unlink(m_path.fn_str());
    if ( m_fd >= 0 )
        close(m_fd);
}

bool TemporaryOutput::MoveTo(const wxString& finalPath)
{
    if ( m_path.empty() )
        return false;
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
    // An empty path keeps the destructor from unlinking and makes a second MoveTo fail; the
    // descriptor stays open until then.
    m_path.clear();
    return true;
}

void RemoveStaleTemporaryOutputs(const wxString& folder)
{
    DIR* dir = opendir(folder.fn_str());
    if ( !dir )
        return;
    while ( const dirent* entry = readdir(dir) )
    {
        const wxString name(entry->d_name, *wxConvFileName);
        if ( !IsTemporaryOutputName(name) )
            continue;
        const wxCharBuffer path = wxFileName(folder, name).GetFullPath().fn_str();
        // O_NONBLOCK keeps a FIFO with a matching name from hanging the open; O_NOFOLLOW makes a
        // symbolic link fail here.
        const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if ( fd < 0 )
            continue;
        struct stat info;
        // Held by a program that runs: not ours to touch.
        if ( fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
             flock(fd, LOCK_EX | LOCK_NB) == 0 )
            unlink(path);
        close(fd);
    }
    closedir(dir);
}
