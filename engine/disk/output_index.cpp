#include "engine/disk/output_index.h"

#include <wx/filename.h>
#include <wx/strconv.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

const char* const OUTPUT_INDEX_NAME = ".reelpress-outputs";

namespace
{

// The first form of the index ("reelpress-outputs/1") has seven fields a
// line; the second holds the output's size, when the line was written, its
// name and its mark (MarkTagText), and its header the size of the file as
// it was last written whole.
const char HEADER_START[] = "reelpress-outputs/";
const char HEADER[] = "reelpress-outputs/2";
const char MARK_START[] = "reelpress-output/";
// A line of this form names an output that was not made after all.
const char FORGOTTEN[] = "-";
// Below this an index is never written whole again: it costs nothing.
const off_t COMPACT_FROM = 64 * 1024;
// No line the program writes comes near this; what does is no line of its.
const size_t LONGEST_LINE = 64 * 1024;
// What a look at an index it read before checks it still ends with.
const size_t TAIL_CHECKED = 64;
// A line is written right before its output takes its name; one whose file
// is not there for this long never will be.
const long long UNMADE_AFTER_SECONDS = 24 * 60 * 60;

// A tab, a line end or a backslash in a name would break the index's lines;
// the escapes are ASCII, so the UTF-8 bytes are escaped as they are.
std::string Escaped(const char* text)
{
    std::string out;
    for ( const char* c = text; *c; ++c )
    {
        switch ( *c )
        {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += *c;
        }
    }
    return out;
}

std::string Unescaped(const char* text, size_t length)
{
    if ( !memchr(text, '\\', length) )
        return std::string(text, length);
    std::string out;
    out.reserve(length);
    for ( size_t i = 0; i < length; ++i )
    {
        char c = text[i];
        if ( c == '\\' && i + 1 < length )
        {
            const char next = text[++i];
            c = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        out += c;
    }
    return out;
}

// Whether the bytes are UTF-8 without a NUL; an index of 100,000 lines is
// mostly ASCII, which is passed over without a conversion.
bool IsText(const char* text, size_t length)
{
    size_t i = 0;
    while ( i < length && static_cast<unsigned char>(text[i]) - 1u < 0x7fu )
        ++i;
    if ( i == length )
        return length > 0;
    return !memchr(text + i, '\0', length - i) &&
           wxConvUTF8.ToWChar(nullptr, 0, text + i, length - i) != wxCONV_FAILED;
}

bool ToNumber(const char* text, size_t length, long long* value)
{
    if ( length == 0 || length > 18 )
        return false;
    long long n = 0;
    for ( size_t i = 0; i < length; ++i )
    {
        if ( text[i] < '0' || text[i] > '9' )
            return false;
        n = n * 10 + (text[i] - '0');
    }
    *value = n;
    return true;
}

struct Field
{
    const char* text;
    size_t length;
};

// A line's fields, up to MOST_FIELDS; how many it has (more: MOST_FIELDS + 1).
const size_t MOST_FIELDS = 7;

size_t Fields(const char* line, size_t length, Field* fields)
{
    const char* start = line;
    const char* end = line + length;
    size_t count = 0;
    for ( ;; )
    {
        const char* tab = static_cast<const char*>(memchr(start, '\t', end - start));
        if ( count == MOST_FIELDS )
            return MOST_FIELDS + 1;
        fields[count++] = Field{ start, static_cast<size_t>((tab ? tab : end) - start) };
        if ( !tab )
            return count;
        start = tab + 1;
    }
}

// The size of a plain file, -1 when there is none.
wxFileOffset PlainFileBytes(const wxString& path, int dirFd, const wxString& name)
{
    struct stat info;
    const int result = dirFd >= 0 ? fstatat(dirFd, name.fn_str(), &info, AT_SYMLINK_NOFOLLOW)
                                  : lstat(path.fn_str(), &info);
    if ( result != 0 || !S_ISREG(info.st_mode) )
        return -1;
    return info.st_size;
}

wxString IndexPath(const wxString& folder)
{
    return wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath();
}

// The index for reading; a named pipe at its name is not waited for.
int OpenIndex(const wxString& folder, int dirFd)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const int fd = dirFd >= 0 ? openat(dirFd, OUTPUT_INDEX_NAME, flags)
                              : open(IndexPath(folder).fn_str(), flags);
    struct stat info;
    if ( fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) )
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads the index at fd from offset from on into index, whole lines only;
// the offset after the last whole line. A line far longer than any the
// program writes is passed over to its end.
off_t ReadLines(int fd, off_t from, OutputIndex& index)
{
    std::string pending;
    off_t done = from;
    off_t at = from;
    bool overlong = false;
    std::vector<char> buffer(1 << 16);
    for ( ;; )
    {
        const ssize_t n = pread(fd, buffer.data(), buffer.size(), at);
        if ( n <= 0 )
            break;
        at += n;
        const char* chunk = buffer.data();
        size_t size = static_cast<size_t>(n);
        while ( size > 0 )
        {
            const char* end = static_cast<const char*>(memchr(chunk, '\n', size));
            const size_t part = end ? static_cast<size_t>(end - chunk) : size;
            // Most lines lie whole in the chunk: read where they are.
            if ( end && pending.empty() && !overlong )
            {
                index.Add(chunk, part + 1);
                done = at - static_cast<off_t>(size - part - 1);
                chunk = end + 1;
                size -= part + 1;
                continue;
            }
            if ( !overlong )
                pending.append(chunk, part);
            if ( pending.size() > LONGEST_LINE )
            {
                pending.clear();
                overlong = true;
            }
            if ( !end )
                break;
            if ( !overlong )
            {
                pending += '\n';
                index.Add(pending.data(), pending.size());
            }
            pending.clear();
            overlong = false;
            done = at - static_cast<off_t>(size - part - 1);
            chunk = end + 1;
            size -= part + 1;
        }
    }
    return done;
}

std::string BytesAt(int fd, off_t end, size_t count)
{
    const size_t length = static_cast<size_t>(std::min<off_t>(end, count));
    std::string bytes(length, '\0');
    if ( length > 0 && pread(fd, &bytes[0], length, end - length) != static_cast<ssize_t>(length) )
        bytes.clear();
    return bytes;
}

// Every index the program read lately, kept as far as it was read: a run
// that looks at one folder's index for each of its clips reads what was
// added since, not the whole file again. Another file at the name (written
// whole again), a shorter one, or one that no longer ends as it did is read
// anew.
class IndexCache
{
public:
    template <typename Use>
    auto With(const wxString& folder, int dirFd, Use use)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return use(Current(folder, dirFd));
    }

private:
    struct Known
    {
        dev_t device = 0;
        ino_t inode = 0;
        // As the file was at the last look: a file of that size and time
        // is not read again.
        off_t size = 0;
        struct timespec modified = {};
        off_t read = 0;
        std::string tail;
        OutputIndex index;
        unsigned long long used = 0;
    };

    const OutputIndex& Current(const wxString& folder, int dirFd)
    {
        const int fd = OpenIndex(folder, dirFd);
        struct stat info;
        if ( fd < 0 || fstat(fd, &info) != 0 )
        {
            if ( fd >= 0 )
                close(fd);
            m_known.erase(folder);
            return m_none;
        }
        auto found = m_known.find(folder);
        if ( found == m_known.end() )
        {
            // A tree of a thousand indexed folders is read one after the
            // other; only the last few are kept.
            if ( m_known.size() >= KEPT )
            {
                auto oldest = m_known.begin();
                for ( auto k = m_known.begin(); k != m_known.end(); ++k )
                    if ( k->second.used < oldest->second.used )
                        oldest = k;
                m_known.erase(oldest);
            }
            found = m_known.emplace(folder, Known()).first;
        }
        Known& known = found->second;
        known.used = ++m_uses;
        const bool unchanged = known.size == info.st_size &&
                               known.modified.tv_sec == info.st_mtim.tv_sec &&
                               known.modified.tv_nsec == info.st_mtim.tv_nsec;
        // Written over in place, it has a new time and no more bytes.
        const bool same = known.device == info.st_dev && known.inode == info.st_ino &&
                          (unchanged || (info.st_size > known.size &&
                                         BytesAt(fd, known.read, TAIL_CHECKED) == known.tail));
        if ( !same )
        {
            known = Known();
            known.device = info.st_dev;
            known.inode = info.st_ino;
            known.used = m_uses;
        }
        if ( !unchanged || !same )
        {
            // Lines are some hundred bytes: the table is made once for all.
            if ( known.read == 0 )
                known.index.Reserve(static_cast<size_t>(info.st_size / 100));
            known.read = ReadLines(fd, known.read, known.index);
            known.tail = BytesAt(fd, known.read, TAIL_CHECKED);
            known.size = info.st_size;
            known.modified = info.st_mtim;
        }
        close(fd);
        return known.index;
    }

    static const size_t KEPT = 4;
    std::mutex m_mutex;
    std::map<wxString, Known> m_known;
    unsigned long long m_uses = 0;
    const OutputIndex m_none;
};

IndexCache& Cache()
{
    static IndexCache cache;
    return cache;
}

bool WriteAll(int fd, const std::string& text)
{
    for ( size_t done = 0; done < text.size(); )
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if ( n < 0 && errno == EINTR )
            continue;
        if ( n <= 0 )
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Line(const char* name, const OutputIndex::Entry& entry)
{
    return std::to_string(entry.bytes) + "\t" + std::to_string(entry.written) + "\t" +
           Escaped(name) + "\t" + Escaped(entry.mark.c_str()) + "\n";
}

// The size the index had when it was last written whole, from its header.
off_t WrittenWhole(int fd)
{
    const std::string start = BytesAt(fd, std::min<off_t>(lseek(fd, 0, SEEK_END), 64), 64);
    const std::string prefix = std::string(HEADER) + "\t";
    if ( start.compare(0, prefix.size(), prefix) != 0 )
        return 0;
    return strtoll(start.c_str() + prefix.size(), nullptr, 10);
}

// The index at fd written whole again, under the lock, without the lines
// that no longer count: those of names listed again later, of outputs not
// made, and of names no longer in the folder (one listing of it, not a look
// at each file) for longer than any output takes to get its name. False
// leaves it as it was.
bool Compact(int fd, const wxString& folder)
{
    OutputIndex index;
    ReadLines(fd, 0, index);
    std::unordered_set<std::string> present;
    if ( DIR* dir = opendir(folder.fn_str()) )
    {
        while ( const dirent* entry = readdir(dir) )
            if ( entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN )
                present.insert(entry->d_name);
        closedir(dir);
    }
    const long long unmade = static_cast<long long>(time(nullptr)) - UNMADE_AFTER_SECONDS;
    std::string body;
    for ( const auto& listed : index.Entries() )
    {
        // A line just written names an output that is about to take its
        // name, this writer's or another's.
        if ( present.count(listed.first) || listed.second.written > unmade )
            body += Line(listed.first.c_str(), listed.second);
    }
    const std::string text = std::string(HEADER) + "\t" + std::to_string(body.size()) + "\n" + body;

    wxCharBuffer temp(wxFileName(folder, wxString(OUTPUT_INDEX_NAME) + "-XXXXXX")
                          .GetFullPath().fn_str());
    if ( !temp.data() )
        return false;
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if ( out < 0 )
        return false;
    struct stat info;
    bool written = fstat(fd, &info) == 0 && fchmod(out, info.st_mode & 0777) == 0;
    written = written && WriteAll(out, text) && fsync(out) == 0;
    written = close(out) == 0 && written;
    if ( !written || rename(temp.data(), IndexPath(folder).fn_str()) != 0 )
    {
        unlink(temp.data());
        return false;
    }
    return true;
}

// Appends line to folder's index, under its lock.
bool Append(const wxString& folder, const std::string& line)
{
    const wxCharBuffer path = IndexPath(folder).fn_str();
    int fd = -1;
    for ( int tries = 0; fd < 0 && tries < 100; ++tries )
    {
        fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if ( fd < 0 )
            return false;
        struct stat held, named;
        if ( fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) )
        {
            close(fd);
            errno = EISDIR;
            return false;
        }
        // A file system without locks still takes the line: one writer at a
        // time is the common case.
        while ( flock(fd, LOCK_EX) != 0 && errno == EINTR )
            continue;
        // Written whole again by another writer while this one waited: the
        // lock was that of the file before.
        if ( stat(path, &named) != 0 || named.st_dev != held.st_dev ||
             named.st_ino != held.st_ino )
        {
            close(fd);
            fd = -1;
        }
    }
    if ( fd < 0 )
    {
        errno = EAGAIN;
        return false;
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    std::string text;
    if ( size == 0 )
        text = std::string(HEADER) + "\t0\n";
    // A line cut by a crash before is ended with one field more than any
    // line has, so that it is never read as whole and spoils no other.
    else if ( BytesAt(fd, size, 1) != "\n" )
        text = "\t\n";
    text += line;
    // On the disk before the output takes its name.
    bool written = WriteAll(fd, text) && fdatasync(fd) == 0;
    const int error = errno;
    const off_t now = size + static_cast<off_t>(text.size());
    if ( written && now > std::max(COMPACT_FROM, 2 * WrittenWhole(fd)) )
        Compact(fd, folder);
    close(fd);
    errno = error;
    return written;
}

} // namespace

OutputIndex OutputIndex::Read(const wxString& folder)
{
    OutputIndex index;
    const int fd = OpenIndex(folder, -1);
    if ( fd >= 0 )
    {
        ReadLines(fd, 0, index);
        close(fd);
    }
    return index;
}

size_t OutputIndex::Add(const char* text, size_t length)
{
    size_t done = 0;
    while ( done < length )
    {
        const char* end = static_cast<const char*>(memchr(text + done, '\n', length - done));
        if ( !end )
            break;
        const size_t lineLength = static_cast<size_t>(end - (text + done));
        AddLine(text + done, lineLength);
        done += lineLength + 1;
    }
    return done;
}

void OutputIndex::AddLine(const char* line, size_t length)
{
    if ( length > 0 && line[length - 1] == '\r' )
        --length;
    if ( length == 0 || !IsText(line, length) ||
         strncmp(line, HEADER_START, strlen(HEADER_START)) == 0 )
        return;
    Field fields[MOST_FIELDS];
    const size_t count = Fields(line, length, fields);
    long long bytes = 0;
    if ( count == 2 && fields[0].length == 1 && *fields[0].text == *FORGOTTEN )
    {
        m_entries.erase(Unescaped(fields[1].text, fields[1].length));
        return;
    }
    Entry entry;
    std::string name;
    long long written = 0;
    if ( count == 4 && ToNumber(fields[0].text, fields[0].length, &bytes) &&
         ToNumber(fields[1].text, fields[1].length, &written) &&
         fields[3].length > strlen(MARK_START) &&
         strncmp(fields[3].text, MARK_START, strlen(MARK_START)) == 0 )
    {
        name = Unescaped(fields[2].text, fields[2].length);
        entry.mark = Unescaped(fields[3].text, fields[3].length);
        entry.written = written;
    }
    else if ( count == 7 )
    {
        // bytes out, format, size, quality, bytes in, name, source.
        long long size = 0, quality = 0, bytesIn = 0;
        if ( !ToNumber(fields[0].text, fields[0].length, &bytes) ||
             !ToNumber(fields[2].text, fields[2].length, &size) ||
             !ToNumber(fields[3].text, fields[3].length, &quality) ||
             !ToNumber(fields[4].text, fields[4].length, &bytesIn) || fields[1].length == 0 )
            return;
        OutputMark mark;
        mark.format = wxString::FromUTF8(fields[1].text, fields[1].length);
        mark.sizeChoice = static_cast<int>(size);
        mark.quality = static_cast<int>(quality);
        mark.sourceBytes = bytesIn;
        const std::string source = Unescaped(fields[6].text, fields[6].length);
        mark.source = wxString::FromUTF8(source.data(), source.size());
        name = Unescaped(fields[5].text, fields[5].length);
        const wxCharBuffer text = MarkTagText(mark).utf8_str();
        entry.mark.assign(text.data(), text.length());
    }
    else
    {
        return;
    }
    if ( name.empty() || name.find('/') != std::string::npos )
        return;
    entry.bytes = bytes;
    m_entries[name] = std::move(entry);
}

bool OutputIndex::Find(const wxString& folder, const wxString& name, OutputMark* mark,
                       int dirFd) const
{
    const wxCharBuffer key = name.utf8_str();
    const auto found = m_entries.find(std::string(key.data(), key.length()));
    if ( found == m_entries.end() )
        return false;
    // A plain copy of the folder changes the files' times, not their sizes;
    // a file put in the output's place since is of another size.
    const wxFileOffset bytes =
        PlainFileBytes(wxFileName(folder, name).GetFullPath(), dirFd, name);
    if ( bytes != found->second.bytes )
        return false;
    if ( !mark )
        return true;
    const std::string& text = found->second.mark;
    return ParseMarkTag(wxString::FromUTF8(text.data(), text.size()), mark);
}

bool RecordOutput(const wxString& path, wxFileOffset bytes, const OutputMark& mark)
{
    const wxFileName output(path);
    const wxCharBuffer name = output.GetFullName().utf8_str();
    const wxCharBuffer tag = MarkTagText(mark).utf8_str();
    // A name that is no text cannot be written down.
    if ( name.length() == 0 || tag.length() == 0 || bytes < 0 )
    {
        errno = EILSEQ;
        return false;
    }
    OutputIndex::Entry entry;
    entry.bytes = bytes;
    entry.written = static_cast<long long>(time(nullptr));
    entry.mark = tag.data();
    return Append(output.GetPath(wxPATH_GET_VOLUME), Line(name.data(), entry));
}

void ForgetOutput(const wxString& path)
{
    const wxFileName output(path);
    const wxCharBuffer name = output.GetFullName().utf8_str();
    if ( name.length() > 0 )
        Append(output.GetPath(wxPATH_GET_VOLUME),
               std::string(FORGOTTEN) + "\t" + Escaped(name.data()) + "\n");
}

size_t LeaveOutListedOutputs(const wxString& folder, std::vector<wxString>* names, int dirFd,
                             std::vector<wxString>* leftOut, size_t leftOutKept)
{
    return Cache().With(folder, dirFd, [&](const OutputIndex& index) -> size_t {
        if ( index.Empty() )
            return 0;
        std::vector<wxString> kept;
        kept.reserve(names->size());
        size_t taken = 0;
        for ( wxString& name : *names )
        {
            if ( !index.Find(folder, name, nullptr, dirFd) )
            {
                kept.push_back(std::move(name));
                continue;
            }
            if ( leftOut && leftOut->size() < leftOutKept )
                leftOut->push_back(wxFileName(folder, name).GetFullPath());
            ++taken;
        }
        names->swap(kept);
        return taken;
    });
}

bool FindOutputMark(const wxString& path, OutputMark* mark)
{
    const wxFileName name(path);
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    const bool listed = Cache().With(folder, -1, [&](const OutputIndex& index) {
        return index.Find(folder, name.GetFullName(), mark);
    });
    return listed || ReadMarkTag(path, mark);
}
