#ifndef REELPRESS_ENGINE_NAME_PROBLEM_H
#define REELPRESS_ENGINE_NAME_PROBLEM_H

// Why a named file is left out of the selection.
enum class NameProblem
{
    None,        // a plain file that can be read
    Missing,     // nothing of that name
    NotAFile,    // a folder, a device, a pipe, ...
    Unreadable,  // a plain file, but this user cannot read it
    Temporary    // what a conversion cut short left under a temporary name
};

#endif
