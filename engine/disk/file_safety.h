#ifndef REELPRESS_ENGINE_FILE_SAFETY_H
#define REELPRESS_ENGINE_FILE_SAFETY_H

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <time.h>

// What the run looks at before it lets ffmpeg near a file, and before it
// deletes one.

// Something is there, but not a plain file: a named pipe, a device, a
// socket or a folder, perhaps behind a link. ffmpeg would wait for ever on
// a named pipe that nobody writes to.
bool IsSpecialFile(const wxString& path);

// Length of a file that can be opened for reading, or -1.
wxFileOffset ReadableLength(const wxString& path);

// What tells one file from another at the same name, and a file from
// the same file after it was written to.
struct FileIdentity
{
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};

    bool operator==(const FileIdentity& other) const
    {
        return known && other.known && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileIdentity IdentityOf(const wxString& path);
FileIdentity IdentityFrom(const struct stat& info);

// Whether the folder's file system takes a name of that many bytes.
bool NameFits(const wxFileName& file);

#endif
