#include "engine/config_store.h"

#include <wx/translation.h>
#include <wx/confbase.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace
{

const char* const PROGRAM_NAME = "reelpress";

// The store that SetUpConfigStore made, and what became of its file.
struct Store
{
    // Ours while wxConfigBase::Get() returns it.
    wxFileConfig* config = nullptr;
    // Where it is written: the file's own path, or what a link there
    // points to.
    wxString target;
    // Whether the store can be saved at all; when it cannot, or a save
    // failed, that has been told.
    bool saveable = false;
    bool failureTold = false;
    // What the file holds as far as the program knows: a store that has
    // not changed is not written again.
    std::string written;
    wxString messages;
};

Store g_store;

wxString ErrorText(int error)
{
    return wxString(strerror(error));
}

void Tell(const wxString& line)
{
    g_store.messages += line;
}

// Bytes that mean text: UTF-8, with tabs and line ends the only control
// characters. Overlong forms and surrogates would reach the toolkit as
// characters that it cannot write back.
bool IsUtf8Text(const std::string& bytes)
{
    const size_t size = bytes.size();
    size_t i = 0;
    while ( i < size )
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ( c < 0x80 )
        {
            if ( (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f )
                return false;
            ++i;
            continue;
        }
        size_t length;
        unsigned long point;
        if ( c >= 0xc2 && c <= 0xdf )
        {
            length = 2;
            point = c & 0x1f;
        }
        else if ( c >= 0xe0 && c <= 0xef )
        {
            length = 3;
            point = c & 0x0f;
        }
        else if ( c >= 0xf0 && c <= 0xf4 )
        {
            length = 4;
            point = c & 0x07;
        }
        else
        {
            return false;
        }
        if ( size - i < length )
            return false;
        for ( size_t k = 1; k < length; ++k )
        {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ( (next & 0xc0) != 0x80 )
                return false;
            point = (point << 6) | (next & 0x3f);
        }
        if ( (length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
             (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff )
            return false;
        i += length;
    }
    return true;
}

// Names of keys and groups as the program writes them. The toolkit would
// take more, with backslashes, but also trip over some of it (an empty
// name stops it on an assertion): a name outside these is no file of ours.
bool IsName(const std::string& name)
{
    if ( name.empty() || name == "." || name == ".." )
        return false;
    // In ASCII terms, whatever the locale.
    for ( char c : name )
        if ( !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') &&
             c != '_' && c != '-' && c != '.' )
            return false;
    return true;
}

bool IsGroupName(const std::string& group)
{
    size_t start = 0;
    for ( ;; )
    {
        const size_t slash = group.find('/', start);
        if ( !IsName(group.substr(start, slash == std::string::npos ? slash : slash - start)) )
            return false;
        if ( slash == std::string::npos )
            return true;
        start = slash + 1;
    }
}

// A value as the toolkit writes it: escapes only of \n \r \t \\ \", and in
// a quoted value no quote but the closing one.
bool IsValue(const std::string& value)
{
    const bool quoted = !value.empty() && value[0] == '"';
    for ( size_t n = quoted ? 1 : 0; n < value.size(); ++n )
    {
        if ( value[n] == '\\' )
        {
            if ( ++n == value.size() || strchr("nrt\\\"", value[n]) == nullptr )
                return false;
        }
        else if ( value[n] == '"' && quoted && n != value.size() - 1 )
        {
            return false;
        }
    }
    return true;
}

// Names are ASCII (IsName).
std::string Lower(std::string text)
{
    for ( char& c : text )
        if ( c >= 'A' && c <= 'Z' )
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The toolkit matches names without regard to case.
struct Seen
{
    std::string group;
    std::set<std::string> groups;
    std::set<std::string> keys;
};

bool IsSettingsLine(const std::string& line, Seen& seen)
{
    const size_t start = line.find_first_not_of(" \t");
    if ( start == std::string::npos || line[start] == ';' || line[start] == '#' )
        return true;
    if ( line[start] == '[' )
    {
        const size_t close = line.find(']', start);
        if ( close == std::string::npos )
            return false;
        const std::string group = line.substr(start + 1, close - start - 1);
        const size_t after = line.find_first_not_of(" \t", close + 1);
        if ( !IsGroupName(group) ||
             (after != std::string::npos && line[after] != ';' && line[after] != '#') )
            return false;
        seen.group = Lower(group);
        // A group given twice stops the toolkit on an assertion.
        return seen.groups.insert(seen.group).second;
    }
    const size_t equals = line.find('=', start);
    // An empty key stops the toolkit on an assertion.
    if ( equals == std::string::npos || equals == start )
        return false;
    const size_t keyEnd = line.find_last_not_of(" \t", equals - 1);
    if ( keyEnd == std::string::npos || keyEnd < start )
        return false;
    const std::string key = line.substr(start, keyEnd + 1 - start);
    if ( !IsName(key) || !seen.keys.insert(seen.group + "/" + Lower(key)).second )
        return false;
    const size_t valueStart = line.find_first_not_of(" \t", equals + 1);
    return valueStart == std::string::npos || IsValue(line.substr(valueStart));
}

// Whether a folder is there, or was made now (mode 0700, as the desktop
// wants a configuration folder); its own parent must be there already.
bool HaveFolder(const wxString& folder, int* error)
{
    const wxCharBuffer path = folder.fn_str();
    if ( mkdir(path, 0700) == 0 )
        return true;
    *error = errno;
    struct stat info;
    if ( *error == EEXIST && stat(path, &info) == 0 )
    {
        if ( S_ISDIR(info.st_mode) )
            return true;
        *error = ENOTDIR;
    }
    return false;
}

// The folder the file goes into, made if it is not there: the
// configuration folder and the program's folder in it, but never a home
// folder that is not there.
bool HaveFolderOf(const wxString& file, int* error)
{
    const wxFileName folder(wxFileName(file).GetPath(), "");
    wxFileName base(folder);
    base.RemoveLastDir();
    return (wxFileName::DirExists(base.GetPath()) || HaveFolder(base.GetPath(), error)) &&
           HaveFolder(folder.GetPath(), error);
}

// A new empty file beside path, under a hidden name of its own: *name.
int NewFileBeside(const wxString& path, std::string* name, int* error)
{
    if ( !HaveFolderOf(path, error) )
        return -1;
    *name = std::string(wxFileName(wxFileName(path).GetPath(), ".reelpress.conf-XXXXXX")
                            .GetFullPath().fn_str());
    const int fd = mkostemp(&(*name)[0], O_CLOEXEC);
    if ( fd < 0 )
        *error = errno;
    return fd;
}

// Can the store be written at all? A file is made beside it and removed.
bool CanWriteBeside(const wxString& path, int* error)
{
    std::string name;
    const int fd = NewFileBeside(path, &name, error);
    if ( fd < 0 )
        return false;
    close(fd);
    unlink(name.c_str());
    return true;
}

// Writes bytes to path through a new file beside it, renamed over it;
// nothing is left of the new file when that fails.
bool WriteWhole(const wxString& path, const std::string& bytes, int* error)
{
    std::string name;
    const int fd = NewFileBeside(path, &name, error);
    if ( fd < 0 )
        return false;
    bool ok = true;
    for ( size_t done = 0; ok && done < bytes.size(); )
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if ( n > 0 )
            done += static_cast<size_t>(n);
        else if ( errno != EINTR )
            ok = false;
    }
    // On the disk before it takes the name, so that a crash leaves the old
    // file or the new one, never an empty one.
    ok = ok && fsync(fd) == 0;
    if ( !ok )
        *error = errno;
    if ( close(fd) != 0 && ok )
    {
        *error = errno;
        ok = false;
    }
    if ( ok && rename(name.c_str(), path.fn_str()) != 0 )
    {
        *error = errno;
        ok = false;
    }
    if ( !ok )
        unlink(name.c_str());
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

enum class ReadResult { Missing, Read, Damaged, NotAFile, Unreadable };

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


} // namespace

bool IsSettingsText(const std::string& bytes)
{
    if ( !IsUtf8Text(bytes) )
        return false;
    Seen seen;
    // Line ends as the toolkit takes them: \n, \r\n, or \r alone.
    size_t start = 0;
    while ( start < bytes.size() )
    {
        const size_t end = bytes.find_first_of("\r\n", start);
        if ( !IsSettingsLine(bytes.substr(start, end == std::string::npos ? end : end - start),
                             seen) )
            return false;
        if ( end == std::string::npos )
            break;
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return true;
}

wxString ConfigStorePath()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The XDG layout puts the configuration under $XDG_CONFIG_HOME (or
    // ~/.config), where the desktop expects it; the toolkit's classic
    // layout would put a dot-file straight into the home folder.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName file(paths.GetUserConfigDir(), wxString(PROGRAM_NAME) + ".conf");
    file.AppendDir(PROGRAM_NAME);
    return file.GetFullPath();
}

void SetUpConfigStore()
{
    // The earlier store is written out first, so that a new store of the
    // same file reads what it held; what it had to tell is of no more use.
    SaveConfigStore();
    if ( wxConfigBase::Get(false) == g_store.config )
        wxConfigBase::Set(nullptr);
    delete g_store.config;
    g_store = Store();

    const wxString path = ConfigStorePath();
    g_store.target = path;
    // A settings file that is a link (kept with other dotfiles, say) is
    // written where it points, not replaced by a file of its own.
    char* resolved = realpath(path.fn_str(), nullptr);
    if ( resolved )
    {
        g_store.target = wxString(resolved, *wxConvFileName);
        free(resolved);
    }

    std::string bytes;
    int error = 0;
    g_store.saveable = true;
    switch ( ReadStoreFile(path, &bytes, &error) )
    {
        case ReadResult::Read:
            g_store.written = bytes;
            break;
        case ReadResult::Missing:
            break;
        case ReadResult::Damaged:
        {
            const wxString aside = MoveAside(path, &error);
            if ( !aside.empty() )
            {
                // A link was moved aside as it is, and what it points to
                // is kept: the new store is a file of its own.
                g_store.target = path;
                Tell(wxString::Format(_("The settings file %s was damaged: it was moved aside "
                                        "as %s, and the defaults are used\n"), path, aside));
            }
            else
            {
                Tell(wxString::Format(_("The settings file %s is damaged and cannot be moved "
                                        "aside (%s): the defaults are used, and the file is "
                                        "left as it is\n"), path, ErrorText(error)));
                g_store.saveable = false;
            }
            bytes.clear();
            break;
        }
        case ReadResult::NotAFile:
            Tell(wxString::Format(_("Settings cannot be saved: %s: %s\n"), path,
                                  error == EISDIR ? ErrorText(EISDIR)
                                                  : _("not a plain file")));
            g_store.saveable = false;
            break;
        case ReadResult::Unreadable:
            Tell(wxString::Format(_("Settings cannot be read: %s: %s. The defaults are used, "
                                    "and the file is left as it is\n"), path, ErrorText(error)));
            g_store.saveable = false;
            break;
    }
    if ( g_store.saveable && !CanWriteBeside(g_store.target, &error) )
    {
        Tell(wxString::Format(_("Settings cannot be saved: %s: %s\n"),
                              wxFileName(g_store.target).GetPath(), ErrorText(error)));
        g_store.saveable = false;
    }
    g_store.failureTold = !g_store.saveable;

    // The text has been checked line by line: nothing in it makes the
    // toolkit's reader complain. It is read from memory, so that the store
    // never writes its file on its own, least of all from its destructor
    // at the program's end, when no window is left to report to.
    wxLogNull quiet;
    wxMemoryInputStream text(bytes.data(), bytes.size());
    g_store.config = new wxFileConfig(text, wxConvUTF8);
    // What the program stores are file names, which may hold a '$': they
    // are read back as written, not with environment variables put in.
    g_store.config->SetExpandEnvVars(false);
    wxConfigBase::Set(g_store.config);
}

void SaveConfigStore()
{
    if ( !g_store.config || wxConfigBase::Get(false) != g_store.config || !g_store.saveable )
        return;
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if ( !g_store.config->Save(out, wxConvUTF8) )
        return;
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    if ( bytes == g_store.written )
        return;
    int error = 0;
    if ( WriteWhole(g_store.target, bytes, &error) )
    {
        g_store.written = bytes;
        return;
    }
    if ( !g_store.failureTold )
        Tell(wxString::Format(_("Settings cannot be saved: %s: %s\n"), g_store.target,
                              ErrorText(error)));
    g_store.failureTold = true;
}

wxString TakeConfigStoreMessages()
{
    wxString messages;
    messages.swap(g_store.messages);
    return messages;
}
