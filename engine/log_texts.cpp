#include "engine/log_texts.h"

const char* const CONVERSION_STOPPED = "\n*********** Stopped before it was done, nothing written\n";

const char* const REASON_OUTPUT_NOT_WRITABLE = "No file can be made in the output's folder";
const char* const REASON_OUTPUT_NAME_TAKEN =
    "Something else took the output's name while it was converted";

const char* const REASON_NAME_TOO_LONG = "The output's name is too long for the file system";

wxString LoggedName(const wxString& name)
{
    wxString shown;
    shown.reserve(name.length());
    for ( wxUniChar c : name )
    {
        const wxUint32 code = c.GetValue();
        switch ( code )
        {
            case '\n': shown += "\\n"; break;
            case '\r': shown += "\\r"; break;
            case '\t': shown += "\\t"; break;
            default:
                if ( code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
                     code == 0x2028 || code == 0x2029 )
                    shown += wxString::Format("\\x%02x", static_cast<unsigned>(code));
                else
                    shown += c;
        }
    }
    return shown;
}
