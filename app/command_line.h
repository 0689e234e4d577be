#ifndef REELPRESS_APP_COMMAND_LINE_H
#define REELPRESS_APP_COMMAND_LINE_H

#include <wx/string.h>

#include <string>
#include <vector>

// The most conversions a run keeps going side by side: more than any
// desktop has processors for, and few enough that a typing slip does not
// start thousands of ffmpeg processes.
const int MAX_JOBS = 64;

// What the program is started with: reelpress [--jobs N] [FILE...]
struct CommandLine
{
    long jobs = 0;                 // 1 to MAX_JOBS; 0: as many as the processors it may use
    // The names as given, as bytes: how the system encodes file names is
    // known only once the toolkit has started (FileNames).
    std::vector<std::string> files;
};

// Reads the command line before any window exists, so that --help and
// --version work without a display. True: go on and start the window.
// False: the program ends with *exitStatus; what there was to say (the
// help, the version, what was wrong) is printed already.
bool ParseCommandLine(int argc, char** argv, CommandLine* result, int* exitStatus);

// The FILE arguments as the toolkit's file names. Before the toolkit has
// started, a name that is not in the locale's encoding would come out as
// another name (a Latin-1 "caf\xe9" as a UTF-8 "caf\xc3\xa9").
std::vector<wxString> FileNames(const std::vector<std::string>& files);

#endif
