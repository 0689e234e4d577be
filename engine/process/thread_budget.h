#ifndef REELPRESS_ENGINE_THREAD_BUDGET_H
#define REELPRESS_ENGINE_THREAD_BUDGET_H

#include <wx/string.h>

#include <cstddef>

// What the run knows when it starts a conversion, to give it its threads.
struct ThreadBudget
{
    int processors = 1;       // the program's, as sched_getaffinity counts them
    int jobs = 1;             // conversions side by side at most
    int underWay = 0;         // conversions converting now, this one not counted
    int threadsInUse = 0;     // the threads those were given
    size_t toStart = 1;       // files still to start, this one counted
    // The processes (threads) all conversions may run as together under
    // the system's limit of processes; -1 where none binds.
    int processRoom = -1;
};

// Threads for the decoder and for the encoder of a conversion of that
// format that starts now: the processors left free by the conversions
// under way, shared among those that start with it, at least one and no
// more than the encoder makes use of, nor than the limit of processes
// leaves it.
int ConversionThreads(const wxString& format, const ThreadBudget& budget);

#endif
