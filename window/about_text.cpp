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
