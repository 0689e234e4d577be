/*
 * Builds the mark that ties an output to its source clip, turns it into text and back, and checks
 * it against a clip. MarkOf fills in the clip and settings, and AddMarkToArguments hands
 * MarkTagText's line to ffmpeg as the comment metadata. ReadMarkTag later opens the container and
 * gives that comment to ParseMarkTag. IsOutputOf takes an output's mark from FindOutputMark and
 * compares name, size and settings before it reads the clip for its fingerprint. MarkTagText and
 * ParseMarkTag must change together, since one reads what the other writes.
 */
#include "engine/disk/output_mark.h"

#include "engine/disk/output_index.h"

#include "engine/ffmpeg/clip_facts.h"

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

const char TAG_PREFIX[] = "reelpress-output/1 ";
const char TAG_FROM[] = " from=";

// An empty value or one with trailing letters, such as "12x", is no number, so its field does not
// count as found.
bool ToNumber(const wxString& text, long long* value)
{
    return !text.empty() && text.ToLongLong(value);
}

struct ReasonName
{
    KeptReason reason;
    const char* name;
};

// The table's order is the order in the text: damaged and larger together always give
// "damaged,larger".
const ReasonName REASON_NAMES[] = {
    { KEPT_DAMAGED, "damaged" },
    { KEPT_TRACKS_LEFT_OUT, "tracks" },
    { KEPT_LARGER, "larger" },
    { KEPT_STREAM_LEFT_OUT, "stream" },
};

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
    // The '\0' turns off wxSplit's escape character, so a backslash is read as it stands.
    for ( const wxString& name : wxSplit(text, ',', '\0') )
    {
        const auto found =
            std::find_if(std::begin(REASON_NAMES), std::end(REASON_NAMES),
                         [&](const ReasonName& named) { return name == named.name; });
        if ( found == std::end(REASON_NAMES) )
            return false;
        *reasons |= found->reason;
    }
    // Zero is written as "none" alone, so an empty value after "kept=" is refused here.
    return *reasons != 0;
}

} // namespace

OutputMark MarkOf(const wxString& input, wxFileOffset inputBytes, const wxString& format,
                  int sizeChoice, int quality)
{
    OutputMark mark;
    // The folder is dropped, so the mark still matches after clip and output move to another
    // place.
    mark.source = wxFileName(input).GetFullName();
    mark.sourceBytes = inputBytes;
    mark.format = format;
    mark.sizeChoice = sizeChoice;
    mark.quality = quality;
    return mark;
}

bool IsOutputOf(const wxString& output, const wxString& input, const OutputMark& wanted,
                OutputMark* found, ClipFacts* clip)
{
    // A clip may be a link to one; its size is the clip's.
    const wxULongLong bytes = wxFileName::GetSize(input);
    if ( bytes == wxInvalidSize )
        return false;
    OutputMark mark;
    // These comparisons need only the mark and the clip's size, so most mismatches end before the
    // clip itself is opened.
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
    // The results are filled in only after every check has passed; on false the caller's objects
    // stay as they were.
    if ( found )
        *found = mark;
    if ( clip )
        *clip = facts;
    return true;
}

bool FormatKeepsMark(const wxString& format)
{
    // The comparison minds case, so ReadMarkTag passes over a file whose extension is "mp4" and
    // looks into one with "MP4".
    for ( const char* keeps : { "MP4", "MOV", "AVI", "MP3", "WAV", "FLV" } )
        if ( format == keeps )
            return true;
    return false;
}

wxString MarkTagText(const OutputMark& mark)
{
    wxString fields = wxString::Format("format=%s size=%d quality=%d bytes=%lld", mark.format,
                                       mark.sizeChoice, mark.quality,
                                       static_cast<long long>(mark.sourceBytes));
    // The hash is padded to 16 hex digits because ParseMarkTag takes no other length: 255 is
    // written as 00000000000000ff.
    if ( mark.fingerprint.Known() )
        fields += wxString::Format(" length=%lld print=%016llx", mark.fingerprint.microseconds,
                                   static_cast<unsigned long long>(mark.fingerprint.hash));
    if ( mark.keptKnown )
        fields += " kept=" + KeptReasonsText(mark.kept);
    // The source comes last because it may hold spaces: "reelpress-output/1 format=MP4 size=1
    // quality=2 bytes=1000 kept=none from=my clip.mov".
    return TAG_PREFIX + fields + TAG_FROM + mark.source;
}

bool ParseMarkTag(const wxString& text, OutputMark* mark)
{
    if ( !text.StartsWith(TAG_PREFIX) )
        return false;
    // The fields before the name hold no space; the name may hold anything.
    const size_t from = text.find(TAG_FROM);
    if ( from == wxString::npos )
        return false;
    // Fields are gathered in a local mark, so a tag refused halfway leaves the caller's mark
    // untouched.
    OutputMark read;
    // The search stopped at the first " from=", so a clip named "a from=b.mov" keeps its whole
    // name.
    read.source = text.Mid(from + strlen(TAG_FROM));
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
        // A key not named here is passed over without failing the tag.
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
            if ( !ParseKeptReasons(value, &read.kept) )
                return false;
            read.keptKnown = true;
        }
    }
    // Format, size, quality and bytes are required; length, print and kept may be missing.
    if ( found != 4 || read.source.empty() )
        return false;
    // Half a fingerprint is dropped, and the mark then stands without one, which IsOutputOf does
    // not accept.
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
    // ffmpeg applies options to the output that follows them, so both go before the last argument:
    // with the output at index 4, they take 4 and 5 and it moves to 6.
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
    av_log_set_level(AV_LOG_QUIET);
    const wxCharBuffer name = path.fn_str();
    AVFormatContext* context = nullptr;
    // avformat_open_input frees the context itself when it fails, so nothing is left to close on
    // this return.
    if ( !name.data() || avformat_open_input(&context, name.data(), nullptr, nullptr) < 0 )
        return false;
    const AVDictionaryEntry* comment = av_dict_get(context->metadata, "comment", nullptr, 0);
    // FLV tells its metadata in its first packet, not in its header; the
    // others are not read further, which for a camera's clip would cost
    // the decoding of its first frames.
    if ( !comment && wxFileName(path).GetExt() == "FLV" &&
         avformat_find_stream_info(context, nullptr) >= 0 )
        comment = av_dict_get(context->metadata, "comment", nullptr, 0);
    // The entry belongs to the context, so it has to be parsed before the context is closed.
    const bool marked = comment && ParseMarkTag(wxString::FromUTF8(comment->value), mark);
    avformat_close_input(&context);
    return marked;
}
