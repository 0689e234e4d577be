#ifndef REELPRESS_ENGINE_RUN_WORK_H
#define REELPRESS_ENGINE_RUN_WORK_H

// The work of a run, in seconds of clip, kept as the files come and go so
// that reading it costs nothing whatever the number of files. A clip whose
// duration is known counts by it; any other file by its bytes at the rate
// of the clips known so far, or, while none is known, a byte for a second
// (an empty file for one second).
class RunWork
{
public:
    // A file of the run, its duration not known yet.
    void AddFile(double bytes);
    // Its duration was read: it counts by it from now on. The clips read
    // so far weigh the files not read yet.
    void DurationKnown(double bytes, double seconds);
    // It finished, whatever its outcome: timed tells whether it counts by
    // its duration.
    void Finished(bool timed, double bytes, double seconds);

    // What one file weighs now.
    double Weight(bool timed, double bytes, double seconds) const;
    double Total() const { return Sum(m_all); }
    double FinishedWork() const { return Sum(m_finished); }

private:
    struct Part
    {
        double seconds = 0;    // of the timed files
        double bytes = 0;      // of the others
        double empty = 0;      // of the others, those of no bytes
    };
    double Sum(const Part& part) const;

    Part m_all;
    Part m_finished;
    double m_knownSeconds = 0;
    double m_knownBytes = 0;
};

#endif
