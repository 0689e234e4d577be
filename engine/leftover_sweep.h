#ifndef REELPRESS_ENGINE_LEFTOVER_SWEEP_H
#define REELPRESS_ENGINE_LEFTOVER_SWEEP_H

#include <wx/string.h>

#include <set>
#include <vector>

class wxStopWatch;

// What killed runs left in the folders of a run, removed before its first
// conversion, folder by folder in the order of their names, in turns: a
// card of a thousand folders is a thousand listings, and the event loop
// has its turn between them.
class LeftoverSweep
{
public:
    void AddFolder(const wxString& folder) { m_folders.insert(folder); }
    // Sweeps folders until turn has run for ms; the paths removed are
    // added to removed. True once every folder added is swept; no folder
    // may be added after the first call.
    bool Sweep(const wxStopWatch& turn, long ms, std::vector<wxString>* removed);

private:
    std::set<wxString> m_folders;
    std::set<wxString>::const_iterator m_next;
    bool m_started = false;
};

#endif
