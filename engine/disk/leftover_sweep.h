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
    // added to removed, and the clips put back under their names (set
    // aside by a run killed while it deleted them) to putBack. True once
    // every folder added is swept; no folder may be added after the first
    // call.
    bool Sweep(const wxStopWatch& turn, long ms, std::vector<wxString>* removed,
               std::vector<wxString>* putBack);

private:
    std::set<wxString> m_folders;
    std::set<wxString>::const_iterator m_next;
    bool m_started = false;
};

#endif
