#ifndef REELPRESS_APP_COMMAND_LINE_H
#define REELPRESS_APP_COMMAND_LINE_H

#include <wx/string.h>

#include <vector>

// What the program is started with: reelpress [--jobs N] [FILE...]
struct CommandLine
{
    long jobs = 0;                 // 0: as many as the processors it may use
    std::vector<wxString> files;   // the names as given, bytes kept
};

// Reads the command line before any window exists, so that --help and
// --version work without a display. True: go on and start the window.
// False: the program ends with *exitStatus; what there was to say (the
// help, the version, what was wrong) is printed already.
bool ParseCommandLine(int argc, char** argv, CommandLine* result, int* exitStatus);

#endif
