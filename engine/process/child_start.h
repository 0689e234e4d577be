#ifndef REELPRESS_ENGINE_CHILD_START_H
#define REELPRESS_ENGINE_CHILD_START_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <sys/types.h>

// A child as it was started: its process, not reaped yet, and the reading
// ends of the pipes of its standard error and, when asked for, its
// standard output (else -1).
struct StartedChild
{
    pid_t pid = -1;
    int errorFd = -1;
    int outputFd = -1;
};

// Starts program with args, each handed on as it is, no shell, in a
// process group of its own that the system kills should the program die
// first; standard input at end of file, standard output into a pipe when
// withOutput is set (else dropped), standard error into a pipe; niceness
// steps below the program's priority. 0, or the system's error number of
// why it could not be started (nothing is left of it then).
int StartChild(const wxString& program, const wxArrayString& args, bool withOutput,
               int niceness, StartedChild* child);

// A lack of processes or descriptors passes once other conversions end.
bool PassingStartError(int error);

#endif
