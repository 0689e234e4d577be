/*
 * Sweeps a sorted set of folders over several calls, with m_next keeping the place between them.
 */
#include "engine/disk/leftover_sweep.h"

#include "engine/disk/input_removal.h"
#include "engine/disk/output_files.h"

#include <wx/stopwatch.h>

bool LeftoverSweep::Sweep(const wxStopWatch& turn, long ms, std::vector<wxString>* removed,
                          std::vector<wxString>* putBack)
{
    if ( !m_started )
    {
        m_started = true;
        m_next = m_folders.begin();
    }
    for ( ; m_next != m_folders.end(); ++m_next )
    {
        // Looked at only between folders, so one long folder can overrun ms. m_next stays on the
        // folder not yet swept, where the next call goes on.
        if ( turn.Time() >= ms )
            return false;
        for ( const wxString& path : RemoveStaleTemporaryOutputs(*m_next) )
            removed->push_back(path);
        for ( const wxString& path : PutBackSetAsideInputs(*m_next) )
            putBack->push_back(path);
    }
    return true;
}
