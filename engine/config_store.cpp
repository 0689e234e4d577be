#include "engine/config_store.h"

#include "engine/log_texts.h"

#include <wx/confbase.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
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

// Bytes that mean text: UTF-8 with tabs and line ends the only control
// characters. The toolkit's reading refuses overlong forms but takes
// surrogates and points past U+10FFFF, which it could not write back.
bool IsUtf8Text(const std::string& bytes)
{
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if ( text.empty() != bytes.empty() )
        return false;
    for ( wxUniChar c : text )
    {
        const wxUint32 point = c.GetValue();
        if ( (point < 0x20 && point != '\t' && point != '\n' && point != '\r') || point == 0x7f ||
             (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff )
            return false;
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
                Tell(SettingsMovedAsideText(path, aside));
            }
            else
            {
                Tell(SettingsNotMovedAsideText(path, ErrorText(error)));
                g_store.saveable = false;
            }
            bytes.clear();
            break;
        }
        case ReadResult::NotAFile:
            Tell(SettingsNotSavedText(path, error == EISDIR ? ErrorText(EISDIR)
                                                            : wxString(REASON_SETTINGS_NOT_A_PLAIN_FILE)));
            g_store.saveable = false;
            break;
        case ReadResult::Unreadable:
            Tell(SettingsNotReadText(path, ErrorText(error)));
            g_store.saveable = false;
            break;
    }
    if ( g_store.saveable && !CanWriteBeside(g_store.target, &error) )
    {
        Tell(SettingsNotSavedText(wxFileName(g_store.target).GetPath(), ErrorText(error)));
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
        Tell(SettingsNotSavedText(g_store.target, ErrorText(error)));
    g_store.failureTold = true;
}

wxString TakeConfigStoreMessages()
{
    wxString messages;
    messages.swap(g_store.messages);
    return messages;
}
