#include "engine/settings_file.h"

#include "engine/config_store.h"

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

// A new empty file beside path, under a hidden name of its own: *name,
// open in *file.
bool NewFileBeside(const wxString& path, wxString* name, wxFile* file, int* error)
{
    if ( !HaveFolderOf(path, error) )
        return false;
    wxLogNull quiet;
    *name = wxFileName::CreateTempFileName(
        wxFileName(wxFileName(path).GetPath(), ".reelpress_conf-").GetFullPath(), file);
    if ( name->empty() )
        *error = errno;
    return !name->empty();
}

} // namespace

// Can the store be written at all? A file is made beside it and removed.
bool CanWriteBeside(const wxString& path, int* error)
{
    wxString name;
    wxFile file;
    if ( !NewFileBeside(path, &name, &file, error) )
        return false;
    file.Close();
    wxRemoveFile(name);
    return true;
}

// Writes bytes to path through a new file beside it, renamed over it;
// nothing is left of the new file when that fails. This is what wxTempFile
// does, but for its Commit, which removes the old file before the rename:
// a crash between the two would leave no settings at all.
bool WriteWhole(const wxString& path, const std::string& bytes, int* error)
{
    wxString name;
    wxFile file;
    if ( !NewFileBeside(path, &name, &file, error) )
        return false;
    wxLogNull quiet;
    bool ok = true;
    for ( size_t done = 0; ok && done < bytes.size(); )
    {
        const size_t n = file.Write(bytes.data() + done, bytes.size() - done);
        done += n;
        ok = n > 0;
    }
    // On the disk before it takes the name (Flush syncs it), so that a
    // crash leaves the old file or the new one, never an empty one.
    ok = ok && file.Flush();
    if ( !ok )
        *error = errno;
    if ( !file.Close() && ok )
    {
        *error = errno;
        ok = false;
    }
    if ( ok && wxRename(name, path) != 0 )
    {
        *error = errno;
        ok = false;
    }
    if ( !ok )
        wxRemoveFile(name);
    return ok;
}

// Renames a damaged file to the first free name of reelpress.conf.bad,
// .bad.1 ... .bad.9, never over an earlier one; the new name, or empty.
wxString MoveAside(const wxString& path, int* error)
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
ReadResult ReadStoreFile(const wxString& path, std::string* bytes, int* error)
{
    const wxCharBuffer name = path.fn_str();
    struct stat info;
    if ( stat(name, &info) != 0 )
    {
        *error = errno;
        // Also under a file that is no folder: nothing can be there.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing
                                                   : ReadResult::Unreadable;
    }
    // A folder, or a pipe or device that would be read for ever.
    if ( !S_ISREG(info.st_mode) )
    {
        *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return ReadResult::NotAFile;
    }
    const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if ( fd < 0 )
    {
        *error = errno;
        return ReadResult::Unreadable;
    }
    struct stat opened;
    if ( fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) )
    {
        close(fd);
        *error = EINVAL;
        return ReadResult::NotAFile;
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
            return ReadResult::Unreadable;
        }
        bytes->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if ( bytes->size() > MAX_SETTINGS_BYTES || !IsSettingsText(*bytes) )
        return ReadResult::Damaged;
    return ReadResult::Read;
}
