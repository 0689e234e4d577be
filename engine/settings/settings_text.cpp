#include "engine/settings/settings_text.h"

#include <wx/string.h>

#include <string.h>

#include <set>

namespace
{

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
