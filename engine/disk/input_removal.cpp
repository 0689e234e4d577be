#include "engine/disk/input_removal.h"

#include <wx/filename.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <random>
#include <string>

namespace
{

const char SET_ASIDE_PREFIX[] = ".reelpress-deleting-";
const size_t RANDOM_PART = 6;

std::function<void(RemovalStage, const wxString&)>& TestHook()
{
    static std::function<void(RemovalStage, const wxString&)> hook;
    return hook;
}

void CallTestHook(RemovalStage stage, const wxString& input)
{
    if ( TestHook() )
        TestHook()(stage, input);
}

bool IsRandomCharacter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string RandomPart()
{
    static const char characters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{ std::random_device{}() };
    std::uniform_int_distribution<size_t> pick(0, sizeof characters - 2);
    std::string part;
    for ( size_t i = 0; i < RANDOM_PART; ++i )
        part += characters[pick(generator)];
    return part;
}

bool SameTimespec(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same file with the same content, as far as the system tells.
bool SameContent(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           SameTimespec(a.st_mtim, b.st_mtim);
}

// Renames within one folder, never over anything that is there. File
// systems that cannot refuse to replace (FAT, some FUSE ones): look first.
bool RenameFree(int dirFd, const char* from, const char* to)
{
    if ( renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0 )
        return true;
    if ( errno != EINVAL && errno != ENOSYS )
        return false;
    struct stat info;
    if ( fstatat(dirFd, to, &info, AT_SYMLINK_NOFOLLOW) == 0 )
    {
        errno = EEXIST;
        return false;
    }
    return renameat(dirFd, from, dirFd, to) == 0;
}

// Whether what held has open is still the file converted, unchanged since
// it was opened: a write that put the old time back still moves the
// change time, but so does the rename that sets the clip aside, after
// which the change time tells nothing.
bool HeldUnchanged(int fd, const struct stat& opened, const FileIdentity& converted,
                   struct stat* now, bool setAside)
{
    return fstat(fd, now) == 0 && IdentityFrom(*now) == converted &&
           (setAside || SameTimespec(now->st_ctim, opened.st_ctim));
}

} // namespace

bool HeldInput::Open(const wxString& path)
{
    Close();
    const wxCharBuffer name = path.fn_str();
    if ( !name.data() )
        return false;
    const int fd = open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if ( fd < 0 )
        return false;
    if ( fstat(fd, &m_opened) != 0 || !S_ISREG(m_opened.st_mode) )
    {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void HeldInput::Close()
{
    if ( m_fd >= 0 )
        close(m_fd);
    m_fd = -1;
}

FileIdentity HeldInput::Opened() const
{
    return m_fd >= 0 ? IdentityFrom(m_opened) : FileIdentity();
}

bool IsSetAsideName(const wxString& name)
{
    const wxString prefix(SET_ASIDE_PREFIX);
    const size_t dash = prefix.length() + RANDOM_PART;
    if ( !name.StartsWith(prefix) || name.length() <= dash + 1 || name[dash] != '-' )
        return false;
    for ( size_t i = prefix.length(); i < dash; ++i )
        if ( !IsRandomCharacter(name[i]) )
            return false;
    return true;
}

InputRemoval InputRemoval::Remove(const wxString& input, const HeldInput& held,
                                  const FileIdentity& converted,
                                  const std::function<wxString()>& lastCheck)
{
    InputRemoval removal;
    CallTestHook(RemovalStage::JUDGED, input);
    // Gone altogether, or never opened: nothing to delete.
    if ( !held.IsOpen() )
        return removal;
    struct stat now;
    const bool unchanged = HeldUnchanged(held.m_fd, held.m_opened, converted, &now, false);
    // Deleted by somebody else already, and nothing took its name.
    if ( fstat(held.m_fd, &now) == 0 && now.st_nlink == 0 &&
         !wxFileName::Exists(input, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) )
        return removal;
    if ( !unchanged )
    {
        removal.end = CHANGED;
        return removal;
    }
    const wxFileName path(input, wxPATH_NATIVE);
    const wxCharBuffer folderName = path.GetPath(wxPATH_GET_VOLUME).fn_str();
    const wxCharBuffer ownName = path.GetFullName().fn_str();
    if ( !folderName.data() || !ownName.data() )
        return removal;
    const int dirFd = open(folderName.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( dirFd < 0 )
        return removal;
    // Another copy of the program sweeping this folder leaves a clip
    // alone that somebody holds locked.
    flock(held.m_fd, LOCK_EX | LOCK_NB);
    std::string aside;
    for ( int tries = 0; tries < 8 && aside.empty(); ++tries )
    {
        const std::string candidate = SET_ASIDE_PREFIX + RandomPart() + "-" + ownName.data();
        if ( RenameFree(dirFd, ownName.data(), candidate.c_str()) )
            aside = candidate;
        else if ( errno != EEXIST )
            break;
    }
    if ( aside.empty() )
    {
        close(dirFd);
        return removal;
    }
    CallTestHook(RemovalStage::SET_ASIDE, input);
    // Links followed: a link given as the clip leads to the file converted.
    struct stat there;
    if ( fstatat(dirFd, aside.c_str(), &there, 0) != 0 ||
         !HeldUnchanged(held.m_fd, held.m_opened, converted, &now, true) ||
         !SameContent(there, now) )
    {
        removal.end = CHANGED;
    }
    else
    {
        removal.reason = lastCheck ? lastCheck() : wxString();
        if ( !removal.reason.empty() )
            removal.end = DOUBTED;
        // The last look, right before it goes.
        else if ( HeldUnchanged(held.m_fd, held.m_opened, converted, &now, true) &&
                  unlinkat(dirFd, aside.c_str(), 0) == 0 )
            removal.end = DELETED;
        else
            removal.end = CHANGED;
    }
    if ( removal.end != DELETED && !RenameFree(dirFd, aside.c_str(), ownName.data()) )
        removal.keptAs = wxFileName(path.GetPath(wxPATH_GET_VOLUME),
                                    wxString(aside.c_str(), *wxConvFileName))
                             .GetFullPath();
    close(dirFd);
    return removal;
}

std::vector<wxString> PutBackSetAsideInputs(const wxString& folder)
{
    std::vector<wxString> putBack;
    DIR* dir = opendir(folder.fn_str());
    if ( !dir )
        return putBack;
    // Listed whole first: renames while the folder is read may make its
    // listing skip or repeat names.
    std::vector<std::string> names;
    while ( const dirent* entry = readdir(dir) )
        if ( IsSetAsideName(wxString(entry->d_name, *wxConvFileName)) )
            names.push_back(entry->d_name);
    const int dirFd = dirfd(dir);
    const size_t ownStart = sizeof SET_ASIDE_PREFIX - 1 + RANDOM_PART + 1;
    for ( const std::string& name : names )
    {
        struct stat seen;
        if ( fstatat(dirFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
             !(S_ISREG(seen.st_mode) || S_ISLNK(seen.st_mode)) )
            continue;
        int fd = -1;
        if ( S_ISREG(seen.st_mode) )
        {
            fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // A running program is deleting it now.
            if ( fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 )
            {
                if ( fd >= 0 )
                    close(fd);
                continue;
            }
        }
        const std::string own = name.substr(ownStart);
        if ( RenameFree(dirFd, name.c_str(), own.c_str()) )
            putBack.push_back(wxFileName(folder, wxString(own.c_str(), *wxConvFileName))
                                  .GetFullPath());
        if ( fd >= 0 )
            close(fd);
    }
    closedir(dir);
    return putBack;
}

void SetRemovalTestHook(std::function<void(RemovalStage, const wxString& input)> hook)
{
    TestHook() = std::move(hook);
}
