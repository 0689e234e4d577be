#include "window/about_text.h"

const char* const PROGRAM_TITLE = "Reelpress 1.2";

wxString AboutMessage()
{
    // Every line starts with a space and the last one has no line end.
    return " A ffmpeg front-end\n"
           " \n"
           " Reelpress was written when the hard disk of its authors filled up\n"
           " with the large Motion-JPEG videos that their digital camera records.\n"
           " It hands each clip to ffmpeg and keeps a much smaller copy.\n"
           " \n"
           " Written by the Reelpress developers\n"
           " \n"
           " Please send reports of faults and your comments by e-mail to reelpress@example.org";
}

wxArrayString MissingFfmpegHelp()
{
    const wxString stars(wxUniChar('*'), 78);
    wxArrayString lines;
    lines.Add(stars + "\n");
    lines.Add("You have this error message because you don't have ffmpeg.exe\n");
    lines.Add("To use Reelpress, just do the following things:\n\n");
    lines.Add("  - Download ffmpeg.exe at https://ffmpeg.org/download.html for instance\n");
    lines.Add("  - Unzip the downloaded file and put ffmpeg.exe in the same directory as Reelpress\n");
    lines.Add("  - Or, on Debian and Ubuntu, install the system's package: sudo apt install ffmpeg\n");
    lines.Add(stars + "\n");
    return lines;
}
