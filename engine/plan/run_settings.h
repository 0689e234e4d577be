#ifndef REELPRESS_ENGINE_RUN_SETTINGS_H
#define REELPRESS_ENGINE_RUN_SETTINGS_H

#include <wx/string.h>

// The settings a run takes as they are when it starts.
struct RunSettings
{
    wxString ffmpeg;
    wxString format;          // the output's extension, "MPG", "AVI", ...
    int sizeChoice = 0;       // 0 "1:1", 1 "1/2", 2 "1/4", 3 "1/8"
    int quality = 4;
    bool deleteInputs = false;
    // The user was asked and said yes: a clip may be deleted although the
    // format keeps only its picture, or only its sound. Without it such a
    // clip is kept, whoever starts the run.
    bool streamsMayGo = false;
    int jobs = 1;             // conversions side by side
    bool countLine = true;    // a folder run ends with the counts
    // Where the outputs go: beside each clip when empty, else into this
    // folder, the tree below treeRoot (where one is given) rebuilt in it.
    wxString outputFolder;
    wxString treeRoot;
    // A selection of a folder or an extension: a file that carries the mark
    // of an earlier run's output is left out. A file chosen by its name is
    // converted all the same.
    bool leaveOutMarked = false;
    // How much lower than the program's own the conversions' priority is
    // (a nice increment): the window and the desktop stay responsive.
    int niceness = 10;
    // A conversion that reports nothing new for this long, or for ten
    // times its clip's duration where that is longer, is ended: ffmpeg
    // hangs (a file system that stopped answering, a broken clip).
    double stallSeconds = 600;
    // The processors the conversions share out (their threads); 0: those
    // the program may use.
    int processors = 0;
};

#endif
