#include "engine/settings/settings_file.h"

#include "engine/settings/config_store.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The folder the file goes into, made if it is not there (mode 0700, as
// the desktop wants a configuration folder): the program's folder and the
// configuration folder above it, but never a home folder that is not
// there.
bool HaveFolderOf(const wxString& file, int* error)
{
    const wxFileName folder(wxFileName(file).GetPath(), "");
    wxFileName home(folder);
    home.RemoveLastDir();
    home.RemoveLastDir();
    struct stat info;
    if ( stat(home.GetPath().fn_str(), &info) != 0 )
    {
        *error = errno;
        return false;
    }
    if ( !S_ISDIR(info.st_mode) )
    {
        *error = ENOTDIR;
        return false;
    }
    wxLogNull quiet;
    errno = 0;
    if ( wxFileName::Mkdir(folder.GetPath(), 0700, wxPATH_MKDIR_FULL) )
        return true;
    // A plain file in a folder's place.
    *error = errno == EEXIST ? ENOTDIR : errno;
    return false;
}

// Where a new settings file is committed before it takes the file's name:
// hidden, beside it.
wxString StagingName(const wxString& path)
{
    return wxFileName(wxFileName(path).GetPath(), ".reelpress.conf.new").GetFullPath();
}

} // namespace

bool CanWriteStoreFile(const wxString& path, int* error)
{
    if ( !HaveFolderOf(path, error) )
        return false;
    wxLogNull quiet;
    wxTempFile probe;
    if ( !probe.Open(StagingName(path)) )
    {
        *error = errno;
        return false;
    }
    probe.Discard();
    return true;
}

// wxTempFile's Commit removes the old file before it renames the new one
// into its place: a crash between the two would leave no settings at all.
// So the new file is committed under a name of its own beside path, and
// renamed over path from there, which replaces the old file in one step.
// Flush syncs it first, so that a crash leaves the old file or the new one,
// never none and never an empty one.
bool WriteStoreFile(const wxString& path, const std::string& bytes, int* error)
{
    if ( !HaveFolderOf(path, error) )
        return false;
    wxLogNull quiet;
    const wxString staging = StagingName(path);
    wxTempFile file;
    if ( !file.Open(staging) )
    {
        *error = errno;
        return false;
    }
    errno = 0;
    if ( !file.Write(bytes.data(), bytes.size()) || !file.Flush() )
    {
        // A short write sets no error; the disk is full then.
        *error = errno != 0 ? errno : ENOSPC;
        file.Discard();
        return false;
    }
    if ( !file.Commit() )
    {
        *error = errno;
        // Commit closed the new file but left it where it was made.
        file.Discard();
        return false;
    }
    // The file's own, as it always was: it names the user's folders.
    // wxTempFile gives a new file the mode the umask allows.
    chmod(staging.fn_str(), S_IRUSR | S_IWUSR);
    if ( wxRename(staging, path) != 0 )
    {
        *error = errno;
        wxRemoveFile(staging);
        return false;
    }
    return true;
}

wxString MoveStoreFileAside(const wxString& path, int* error)
{
    *error = EEXIST;
    for ( int n = 0; n < 10; ++n )
    {
        const wxString aside = path + ".bad" + (n == 0 ? wxString() : wxString::Format(".%d", n));
        const wxCharBuffer from = path.fn_str(), to = aside.fn_str();
        if ( renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 )
            return aside;
        *error = errno;
        // File systems that cannot refuse to replace: a hard link cannot
        // replace either.
        if ( *error == EINVAL || *error == ENOSYS )
        {
            if ( link(from, to) == 0 )
            {
                unlink(from);
                return aside;
            }
            *error = errno;
        }
        if ( *error != EEXIST )
            return wxString();
    }
    return wxString();
}

// Reads at most one byte more than MAX_SETTINGS_BYTES, so that a huge file
// costs no more than a small one.
StoreFileRead ReadStoreFile(const wxString& path, std::string* bytes, int* error)
{
    const wxCharBuffer name = path.fn_str();
    struct stat info;
    if ( stat(name, &info) != 0 )
    {
        *error = errno;
        // Also under a file that is no folder: nothing can be there.
        return errno == ENOENT || errno == ENOTDIR ? StoreFileRead::Missing
                                                   : StoreFileRead::Unreadable;
    }
    // A folder, or a pipe or device that would be read for ever.
    if ( !S_ISREG(info.st_mode) )
    {
        *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return StoreFileRead::NotAFile;
    }
    const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if ( fd < 0 )
    {
        *error = errno;
        return StoreFileRead::Unreadable;
    }
    struct stat opened;
    if ( fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) )
    {
        close(fd);
        *error = EINVAL;
        return StoreFileRead::NotAFile;
    }
    bytes->clear();
    char buffer[65536];
    while ( bytes->size() <= MAX_SETTINGS_BYTES )
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if ( n == 0 )
            break;
        if ( n < 0 )
        {
            if ( errno == EINTR )
                continue;
            *error = errno;
            close(fd);
            return StoreFileRead::Unreadable;
        }
        bytes->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if ( bytes->size() > MAX_SETTINGS_BYTES || !IsSettingsText(*bytes) )
        return StoreFileRead::Damaged;
    return StoreFileRead::Read;
}
