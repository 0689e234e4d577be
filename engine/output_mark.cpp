/*
 * Marks each output with the clip and settings it came from, and finds that mark again. MarkOf
 * starts a mark; AddMarkToArguments has ffmpeg store it as the container's comment, and
 * RecordOutput lists it in an index in the output's folder. FindOutputMark asks the index first
 * and the container second, and IsOutputOf holds the answer against a clip. Both places hold the
 * text of MarkTagText, which ParseMarkTag reads back, so these two must change together.
 */
#include "engine/output_mark.h"

#include "engine/clip_facts.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace
{

// The closing space belongs to the match: without it a tag that begins "reelpress-output/10" would
// pass as well.
const char TAG_PREFIX[] = "reelpress-output/1 ";
// Stands after the last field. The clip's name follows and runs to the end of the text, so it
// needs no escaping there.
const char TAG_FROM[] = " from=";
// Compared with the whole first line. An index with any other first line reads as empty, and the
// next RecordOutput replaces it.
const char INDEX_HEADER[] = "reelpress-outputs/1";

// A tab, a line end or a backslash in a name would break the index's lines.
wxString Escaped(const wxString& text)
{
    // The backslash is doubled so that a name holding a real backslash and "t" comes back as those
    // two characters and not as a tab.
    wxString out;
    for ( wxUniChar c : text )
    {
        switch ( c.GetValue() )
        {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Undoes Escaped. A backslash before any character but t, n or r gives that character, which turns
// a doubled one back into one; a single backslash at the very end stays.
wxString Unescaped(const wxString& text)
{
    wxString out;
    for ( size_t i = 0; i < text.length(); ++i )
    {
        wxUniChar c = text[i];
        if ( c == '\\' && i + 1 < text.length() )
        {
            const wxUniChar next = text[++i];
            c = next == 't' ? wxUniChar('\t') : next == 'n' ? wxUniChar('\n')
                : next == 'r' ? wxUniChar('\r') : next;
        }
        out += c;
    }
    return out;
}

// The whole text must be a number: "12" passes, "12x" and an empty field do not.
bool ToNumber(const wxString& text, long long* value)
{
    return !text.empty() && text.ToLongLong(value);
}

struct ReasonName
{
    KeptReason reason;
    const char* name;
};

// These names are stored in tags and indexes. Renaming one makes ParseMarkTag refuse the marks
// already written with it.
const ReasonName REASON_NAMES[] = {
    { KEPT_DAMAGED, "damaged" },
    { KEPT_TRACKS_LEFT_OUT, "tracks" },
    { KEPT_LARGER, "larger" },
    { KEPT_STREAM_LEFT_OUT, "stream" },
};

// Joins the names of the set bits in the table's order: damaged and larger together give
// "damaged,larger". A new reason needs a row in the table, since a bit without one adds nothing to
// the text.
wxString KeptReasonsText(unsigned reasons)
{
    wxString text;
    for ( const ReasonName& named : REASON_NAMES )
        if ( reasons & named.reason )
            text += (text.empty() ? "" : ",") + wxString(named.name);
    return text.empty() ? wxString("none") : text;
}

// False for a reason not known here: a clip kept for it must not pass
// for one kept for none.
bool ParseKeptReasons(const wxString& text, unsigned* reasons)
{
    *reasons = 0;
    if ( text == "none" )
        return true;
    for ( const wxString& name : wxSplit(text, ',', '\0') )
    {
        const auto found =
            std::find_if(std::begin(REASON_NAMES), std::end(REASON_NAMES),
                         [&](const ReasonName& named) { return name == named.name; });
        if ( found == std::end(REASON_NAMES) )
            return false;
        *reasons |= found->reason;
    }
    // Zero is written only as "none", so a list that names nothing is refused.
    return *reasons != 0;
}

// The size of a plain file, -1 when there is none.
wxFileOffset PlainFileBytes(const wxString& path, int dirFd, const wxString& name)
{
    struct stat info;
    // With a folder descriptor the name is looked up in that open folder and path goes unused.
    // Neither call follows a link, so a link counts as no plain file.
    const int result = dirFd >= 0 ? fstatat(dirFd, name.fn_str(), &info, AT_SYMLINK_NOFOLLOW)
                                  : lstat(path.fn_str(), &info);
    if ( result != 0 || !S_ISREG(info.st_mode) )
        return -1;
    return info.st_size;
}

} // namespace

// Keeps the bare name, so the clip's folder plays no part in later comparisons. The fingerprint is
// not set here, and IsOutputOf accepts no mark without a known one.
OutputMark MarkOf(const wxString& input, wxFileOffset inputBytes, const wxString& format,
                  int sizeChoice, int quality)
{
    OutputMark mark;
    mark.source = wxFileName(input).GetFullName();
    mark.sourceBytes = inputBytes;
    mark.format = format;
    mark.sizeChoice = sizeChoice;
    mark.quality = quality;
    return mark;
}

// Compares what costs little first: name, size and settings. The clip's content is read only when
// all of these agree. Of wanted only the settings count; name and size are taken from input
// itself.
bool IsOutputOf(const wxString& output, const wxString& input, const OutputMark& wanted,
                OutputMark* found, ClipFacts* clip)
{
    // A clip may be a link to one; its size is the clip's.
    const wxULongLong bytes = wxFileName::GetSize(input);
    if ( bytes == wxInvalidSize )
        return false;
    OutputMark mark;
    if ( !FindOutputMark(output, &mark) || !mark.fingerprint.Known() ||
         mark.source != wxFileName(input).GetFullName() ||
         mark.sourceBytes != static_cast<wxFileOffset>(bytes.GetValue()) ||
         mark.format != wanted.format || mark.sizeChoice != wanted.sizeChoice ||
         mark.quality != wanted.quality )
        return false;
    // Cameras give every card the same names, and clips of one length the
    // same size: only the content tells them apart.
    const ClipFacts facts = ReadClipFacts(input);
    if ( !facts.readable || FingerprintOf(input, facts.duration) != mark.fingerprint )
        return false;
    // Both results are optional, and are written only when the answer is yes.
    if ( found )
        *found = mark;
    if ( clip )
        *clip = facts;
    return true;
}

const char* const OUTPUT_INDEX_NAME = ".reelpress-outputs";

// Matches capitals only. ReadMarkTag passes a file's extension here, so "A.MP4" is opened for its
// tag and "a.mp4" is not.
bool FormatKeepsMark(const wxString& format)
{
    for ( const char* keeps : { "MP4", "MOV", "AVI", "MP3", "WAV", "FLV" } )
        if ( format == keeps )
            return true;
    return false;
}

// For example "reelpress-output/1 format=MP4 size=2 quality=3 bytes=1000 from=a.mov"; length,
// print and kept come before the name when they are known.
wxString MarkTagText(const OutputMark& mark)
{
    wxString fields = wxString::Format("format=%s size=%d quality=%d bytes=%lld", mark.format,
                                       mark.sizeChoice, mark.quality,
                                       static_cast<long long>(mark.sourceBytes));
    // The hash is padded to 16 digits because ParseMarkTag takes no other length.
    if ( mark.fingerprint.Known() )
        fields += wxString::Format(" length=%lld print=%016llx", mark.fingerprint.microseconds,
                                   static_cast<unsigned long long>(mark.fingerprint.hash));
    if ( mark.keptKnown )
        fields += " kept=" + KeptReasonsText(mark.kept);
    return TAG_PREFIX + fields + TAG_FROM + mark.source;
}

// Fills a mark of its own and copies it out at the end, so the caller's mark is untouched when the
// text is refused.
bool ParseMarkTag(const wxString& text, OutputMark* mark)
{
    if ( !text.StartsWith(TAG_PREFIX) )
        return false;
    // The fields before the name hold no space; the name may hold anything.
    const size_t from = text.find(TAG_FROM);
    if ( from == wxString::npos )
        return false;
    OutputMark read;
    // The first " from=" is the divider, so a clip named "a from=b.mov" comes back whole.
    read.source = text.Mid(from + strlen(TAG_FROM));
    // Format, size, quality and bytes each add one, and the mark needs all four. An unknown key is
    // passed over, so a field can be added without making this reader refuse the tag.
    int found = 0;
    bool haveLength = false, havePrint = false;
    long long length = 0;
    unsigned long long print = 0;
    wxStringTokenizer fields(text.Mid(strlen(TAG_PREFIX), from - strlen(TAG_PREFIX)), " ");
    while ( fields.HasMoreTokens() )
    {
        const wxString field = fields.GetNextToken();
        const wxString key = field.BeforeFirst('=');
        const wxString value = field.AfterFirst('=');
        long long number = 0;
        if ( key == "format" && !value.empty() )
            read.format = value, ++found;
        else if ( key == "size" && ToNumber(value, &number) )
            read.sizeChoice = static_cast<int>(number), ++found;
        else if ( key == "quality" && ToNumber(value, &number) )
            read.quality = static_cast<int>(number), ++found;
        else if ( key == "bytes" && ToNumber(value, &number) )
            read.sourceBytes = number, ++found;
        else if ( key == "length" && ToNumber(value, &number) )
            length = number, haveLength = true;
        else if ( key == "print" && value.length() == 16 && value.ToULongLong(&print, 16) )
            havePrint = true;
        else if ( key == "kept" )
        {
            // A tag without this field still parses; one with a reason unknown here is refused as
            // a whole.
            if ( !ParseKeptReasons(value, &read.kept) )
                return false;
            read.keptKnown = true;
        }
    }
    if ( found != 4 || read.source.empty() )
        return false;
    // Length and hash count only as a pair. The fingerprint's byte count is the clip's size, so
    // the tag does not hold it twice.
    if ( haveLength && havePrint && read.sourceBytes >= 0 )
    {
        read.fingerprint.bytes = read.sourceBytes;
        read.fingerprint.microseconds = length;
        read.fingerprint.hash = print;
    }
    *mark = read;
    return true;
}

void AddMarkToArguments(wxArrayString& args, const OutputMark& mark)
{
    if ( !FormatKeepsMark(mark.format) || args.empty() )
        return;
    // The clip's own comment, copied with its metadata, gives way to it.
    const size_t output = args.size() - 1;
    // ffmpeg applies an option to the file named after it, so both go before the output. With five
    // arguments the output is at 4; the two land at 4 and 5 and push it to 6.
    args.Insert("-metadata", output);
    args.Insert("comment=" + MarkTagText(mark), output + 1);
}

bool ReadMarkTag(const wxString& path, OutputMark* mark)
{
    if ( !FormatKeepsMark(wxFileName(path).GetExt()) )
        return false;
    // Opening a named pipe that nobody writes to waits for ever; a device
    // is no output either.
    struct stat info;
    if ( stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode) )
        return false;
    // This level holds for the whole process and is not set back afterwards.
    av_log_set_level(AV_LOG_QUIET);
    const wxCharBuffer name = path.fn_str();
    AVFormatContext* context = nullptr;
    // A failed open frees the context itself, so there is nothing to close on this way out.
    if ( !name.data() || avformat_open_input(&context, name.data(), nullptr, nullptr) < 0 )
        return false;
    const AVDictionaryEntry* comment = av_dict_get(context->metadata, "comment", nullptr, 0);
    // FLV tells its metadata in its first packet, not in its header; the
    // others are not read further, which for a camera's clip would cost
    // the decoding of its first frames.
    if ( !comment && wxFileName(path).GetExt() == "FLV" &&
         avformat_find_stream_info(context, nullptr) >= 0 )
        comment = av_dict_get(context->metadata, "comment", nullptr, 0);
    // The comment lies in the context's memory and must be parsed before the context is closed.
    const bool marked = comment && ParseMarkTag(wxString::FromUTF8(comment->value), mark);
    avformat_close_input(&context);
    return marked;
}

// Every failure to read gives an empty index, so callers cannot tell a missing index from a
// damaged one. Single lines that do not parse are skipped and the rest kept.
OutputIndex OutputIndex::Read(const wxString& folder)
{
    OutputIndex index;
    wxLogNull quiet;
    wxFile file;
    const wxString path = wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath();
    if ( !wxFileName::FileExists(path) || !file.Open(path) )
        return index;
    const wxFileOffset length = file.Length();
    // An index of many thousand outputs is still well below this.
    if ( length <= 0 || length > 64 * 1024 * 1024 )
        return index;
    std::string bytes(static_cast<size_t>(length), '\0');
    if ( file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()) )
        return index;
    // Bytes that are not valid UTF-8 give an empty text, which then fails the header test.
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes), '\n', '\0');
    if ( lines.empty() || lines[0] != INDEX_HEADER )
        return index;
    for ( size_t i = 1; i < lines.size(); ++i )
    {
        // In order: output's size, format, size choice, quality, clip's size, output's name,
        // clip's name, whole mark. The '\0' turns off wxSplit's own escape character, so the
        // backslashes reach Unescaped intact.
        const wxArrayString fields = wxSplit(lines[i], '\t', '\0');
        // An entry of an earlier version has no eighth field, the whole mark.
        if ( fields.size() != 7 && fields.size() != 8 )
            continue;
        long long bytesOut = 0, size = 0, quality = 0, bytesIn = 0;
        if ( !ToNumber(fields[0], &bytesOut) || !ToNumber(fields[2], &size) ||
             !ToNumber(fields[3], &quality) || !ToNumber(fields[4], &bytesIn) )
            continue;
        Entry entry;
        entry.bytes = bytesOut;
        entry.mark.format = fields[1];
        entry.mark.sizeChoice = static_cast<int>(size);
        entry.mark.quality = static_cast<int>(quality);
        entry.mark.sourceBytes = bytesIn;
        entry.mark.source = Unescaped(fields[6]);
        // The whole mark replaces the one built from the single fields, as only it can hold the
        // fingerprint and the kept reasons.
        OutputMark whole;
        if ( fields.size() == 8 && ParseMarkTag(Unescaped(fields[7]), &whole) )
            entry.mark = whole;
        index.m_entries[Unescaped(fields[5])] = entry;
    }
    return index;
}

// The result points into this index and must not outlive it.
const OutputIndex::Entry* OutputIndex::Find(const wxString& folder, const wxString& name,
                                            int dirFd) const
{
    const auto found = m_entries.find(name);
    if ( found == m_entries.end() )
        return nullptr;
    // A plain copy of the folder changes the files' times, not their sizes;
    // a file put in the output's place since is of another size.
    const wxFileOffset bytes =
        PlainFileBytes(wxFileName(folder, name).GetFullPath(), dirFd, name);
    // A file that is gone, or is now a link, gives -1, a size RecordOutput never stores.
    return bytes == found->second.bytes ? &found->second : nullptr;
}

// Reads the index, adds the entry and writes everything anew. The output must be finished, as its
// present size is what Find compares later. Nothing here locks the index, so calls for one folder
// must not overlap.
bool RecordOutput(const wxString& path, const OutputMark& mark)
{
    const wxFileName output(path);
    const wxString folder = output.GetPath(wxPATH_GET_VOLUME);
    OutputIndex index = OutputIndex::Read(folder);
    OutputIndex::Entry entry;
    entry.mark = mark;
    entry.bytes = PlainFileBytes(path, -1, wxString());
    if ( entry.bytes < 0 )
        return false;
    index.m_entries[output.GetFullName()] = entry;

    std::string text = std::string(INDEX_HEADER) + "\n";
    for ( const auto& listed : index.m_entries )
    {
        const OutputIndex::Entry& e = listed.second;
        // What is no longer there, or no longer the output, is dropped.
        if ( !index.Find(folder, listed.first) )
            continue;
        // The order of the fields must stay that of OutputIndex::Read.
        const wxString line = wxString::Format("%lld\t%s\t%d\t%d\t%lld\t",
                                               static_cast<long long>(e.bytes), e.mark.format,
                                               e.mark.sizeChoice, e.mark.quality,
                                               static_cast<long long>(e.mark.sourceBytes)) +
                              Escaped(listed.first) + "\t" + Escaped(e.mark.source) + "\t" +
                              Escaped(MarkTagText(e.mark)) + "\n";
        const wxScopedCharBuffer utf8 = line.utf8_str();
        // A name that is no text cannot be written down; its output is
        // simply not known again.
        if ( utf8.length() == 0 )
            continue;
        text.append(utf8.data(), utf8.length());
    }

    // Made in the same folder because rename cannot cross file systems. mkostemp writes the real
    // name over the X's in this buffer, which rename and unlink then use.
    wxCharBuffer temp(wxFileName(folder, wxString(OUTPUT_INDEX_NAME) + "-XXXXXX")
                          .GetFullPath().fn_str());
    if ( !temp.data() )
        return false;
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if ( fd < 0 )
        return false;
    bool written = true;
    // One write may take only part of the text; the next goes on from there.
    for ( size_t done = 0; written && done < text.size(); )
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // On the disk before it takes the index's name: a card pulled out
    // then holds the old index or the new one, never half of one.
    written = written && fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    written = close(fd) == 0 && written;
    const wxCharBuffer final = wxFileName(folder, OUTPUT_INDEX_NAME).GetFullPath().fn_str();
    if ( !written || rename(temp.data(), final.data()) != 0 )
    {
        unlink(temp.data());
        return false;
    }
    return true;
}

// Takes the listed outputs out of names and keeps the order of the rest. Only the index is asked;
// no container is opened for a tag.
size_t LeaveOutListedOutputs(const wxString& folder, std::vector<wxString>* names, int dirFd)
{
    const OutputIndex index = OutputIndex::Read(folder);
    if ( index.Empty() )
        return 0;
    std::vector<wxString> kept;
    kept.reserve(names->size());
    for ( wxString& name : *names )
        if ( !index.Find(folder, name, dirFd) )
            kept.push_back(std::move(name));
    // Counted before the swap: five names with three kept give 2.
    const size_t leftOut = names->size() - kept.size();
    names->swap(kept);
    return leftOut;
}

// The index also knows formats whose container keeps no tag. A file it does not list, or lists
// with another size, is still asked for its own tag.
bool FindOutputMark(const wxString& path, OutputMark* mark)
{
    const wxFileName name(path);
    const wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    const OutputIndex index = OutputIndex::Read(folder);
    if ( const OutputIndex::Entry* entry = index.Find(folder, name.GetFullName()) )
    {
        *mark = entry->mark;
        return true;
    }
    return ReadMarkTag(path, mark);
}
