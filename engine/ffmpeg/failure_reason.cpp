#include "engine/ffmpeg/failure_reason.h"
#include "engine/texts/log_texts.h"

#include <wx/translation.h>
#include <wx/strconv.h>

#include <cstring>
#include <vector>


namespace
{

// More than any message of ffmpeg's needs; a longer line is cut, and so
// is its text.
const size_t MAX_REASON_LENGTH = 400;


// Lines that ffmpeg prints after the message that tells what went wrong,
// saying only that a step failed.
const char* const SUMMARIES[] = {
    "Conversion failed!",
    "Error initializing output stream ",
    "Could not write header for output file ",
    "Error opening filters!",
    "Error reinitializing filters!",
};

// ffmpeg's note that it left out copies of the message before.
const char* const REPEATED = "Last message repeated ";

bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The message itself: without the "[mpeg1video @ 0x55d0c6a3b240] " of the
// part of ffmpeg that printed it (nested ones too), nor the "[error] " that
// the level flag of -loglevel adds.
std::string Message(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    while ( at != std::string::npos && at < line.size() && line[at] == '[' )
    {
        const size_t close = line.find(']', at);
        if ( close == std::string::npos )
            break;
        const std::string tag = line.substr(at + 1, close - at - 1);
        const bool context = tag.find(" @ 0x") != std::string::npos;
        const bool level = tag == "panic" || tag == "fatal" || tag == "error" ||
                           tag == "warning" || tag == "info" || tag == "verbose" ||
                           tag == "debug" || tag == "trace";
        if ( !context && !level )
            break;
        at = line.find_first_not_of(" \t", close + 1);
    }
    if ( at == std::string::npos )
        return std::string();
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(at, end - at + 1);
}

bool IsSummary(const std::string& message)
{
    for ( const char* summary : SUMMARIES )
        if ( StartsWith(message, 0, summary) )
            return true;
    return false;
}

// File names in ffmpeg's messages are bytes: what is not UTF-8 is shown as
// octal escapes, and control characters as "?", so that nothing can upset
// the log.
wxString Shown(std::string message)
{
    bool cut = false;
    if ( message.size() > MAX_REASON_LENGTH )
    {
        size_t end = MAX_REASON_LENGTH;
        // Not in the middle of a character.
        while ( end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80 )
            --end;
        message.resize(end);
        cut = true;
    }
    for ( char& c : message )
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ( byte < 0x20 || byte == 0x7F )
            c = '?';
    }
    wxString text = wxString::FromUTF8(message.data(), message.size());
    if ( text.empty() && !message.empty() )
        text = wxString(message.data(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL),
                        message.size());
    // Each escape takes four characters for one byte.
    if ( text.length() > MAX_REASON_LENGTH )
    {
        text.Truncate(MAX_REASON_LENGTH);
        cut = true;
    }
    if ( cut )
        text += "...";
    return text;
}

} // namespace

wxString FailureReason(const std::string& stderrTail)
{
    // A tail cut in the middle of a character starts with its last bytes.
    size_t start = 0;
    while ( start < stderrTail.size() && start < 3 &&
            (static_cast<unsigned char>(stderrTail[start]) & 0xC0) == 0x80 )
        ++start;

    std::vector<std::string> lines;
    for ( size_t at = start; at < stderrTail.size(); )
    {
        size_t end = stderrTail.find_first_of("\r\n", at);
        if ( end == std::string::npos )
            end = stderrTail.size();
        lines.push_back(stderrTail.substr(at, end - at));
        at = end + 1;
    }

    std::string summary;
    for ( auto line = lines.rbegin(); line != lines.rend(); ++line )
    {
        const std::string message = Message(*line);
        if ( message.empty() || StartsWith(message, 0, REPEATED) )
            continue;
        if ( !IsSummary(message) )
            return Shown(message);
        // The first of them says most.
        summary = message;
    }
    // Only summaries: still better than nothing.
    return Shown(summary);
}

wxString FfmpegFailureReason(const std::string& stderrTail, int status)
{
    const wxString reason = FailureReason(stderrTail);
    if ( !reason.empty() )
        return reason;
    if ( status < 0 )
        return wxString::Format(_("ffmpeg was ended by signal %d"), -status);
    return wxString::Format(_("ffmpeg ended with exit status %d and gave no reason"), status);
}

bool SaysDiskFull(const std::string& stderrTail)
{
    // strerror(ENOSPC) as ffmpeg prints it, whatever the locale: ffmpeg's
    // own error texts are not translated.
    return stderrTail.find("No space left on device") != std::string::npos;
}
