#include "conversion/run_texts.h"

const char* const CONVERSION_STOPPED = "\n*********** Stopped before it was done, nothing written\n";

const char* const NOT_A_PLAIN_FILE = "The input is not a plain file";
const char* const EMPTY_OUTPUT = "ffmpeg wrote nothing";
const char* const FFMPEG_NOT_STARTED = "ffmpeg could not be started";
const char* const OUTPUT_NOT_WRITABLE = "No file can be made in the output's folder";
const char* const OUTPUT_NAME_TAKEN = "The output's name was taken while it was converted";

wxString FailureReason(const std::string& errorTail)
{
    size_t end = errorTail.find_last_not_of("\r\n");
    if ( end == std::string::npos )
        return wxString();
    size_t start = errorTail.find_last_of("\r\n", end);
    start = start == std::string::npos ? 0 : start + 1;
    return wxString::From8BitData(errorTail.data() + start, end + 1 - start);
}

wxString FailureReasonLine(const wxString& WXUNUSED(reason))
{
    return wxString();
}
