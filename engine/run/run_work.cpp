/*
 * Keeps plain sums for all files and for finished ones, and turns bytes into seconds only when
 * read, so a newly read duration can reweigh both.
 */
#include "engine/run/run_work.h"

void RunWork::AddFile(double bytes)
{
    if ( bytes > 0 )
        m_all.bytes += bytes;
    else
        m_all.empty += 1;
}

void RunWork::DurationKnown(double bytes, double seconds)
{
    // NaN returns here too; the file stays counted by its bytes.
    if ( !(seconds > 0) )
        return;
    if ( bytes > 0 )
    {
        // Must equal the bytes given to AddFile, or the sum drifts.
        m_all.bytes -= bytes;
        m_knownSeconds += seconds;
        m_knownBytes += bytes;
    }
    else
    {
        m_all.empty -= 1;
    }
    m_all.seconds += seconds;
}

void RunWork::Finished(bool timed, double bytes, double seconds)
{
    if ( timed )
        m_finished.seconds += seconds;
    else if ( bytes > 0 )
        m_finished.bytes += bytes;
    else
        m_finished.empty += 1;
}

double RunWork::Weight(bool timed, double bytes, double seconds) const
{
    if ( timed )
        return seconds;
    if ( m_knownBytes > 0 )
        return bytes * (m_knownSeconds / m_knownBytes);
    return bytes > 0 ? bytes : 1;
}

double RunWork::Sum(const Part& part) const
{
    // With 10 s known for 100 bytes, 50 untimed bytes add 5 s; empty files add nothing.
    if ( m_knownBytes > 0 )
        return part.seconds + part.bytes * (m_knownSeconds / m_knownBytes);
    return part.seconds + part.bytes + part.empty;
}
