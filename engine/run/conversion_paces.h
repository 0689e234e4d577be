#ifndef REELPRESS_ENGINE_CONVERSION_PACES_H
#define REELPRESS_ENGINE_CONVERSION_PACES_H

// How a conversion went by ffmpeg's reports of what it had written, in
// seconds from its start (time on hold left out).
struct ConversionReports
{
    // Its first report of anything written; -1 before it.
    double firstAt = -1;
    double firstWritten = 0;
    // Its last report of more written than before.
    double lastAt = -1;
    double lastWritten = 0;
};

// Its pace from its first report to its last, seconds of clip a second:
// -1 while they are too close together to tell one.
double ReportedPace(const ConversionReports& reports);

// What one conversion of a run takes, from the conversions of the run so
// far: its pace once it has started, and the seconds each file takes
// besides.
class ConversionPaces
{
public:
    // A conversion that went so, ended endedAt seconds after its start, or
    // still under way (-1).
    void Add(const ConversionReports& reports, double endedAt = -1);

    // Seconds of clip a second, -1 while none is known. Where no
    // conversion had two reports apart enough to tell one (clips that
    // convert in a moment), that of the whole conversions that ended, their
    // start-ups in it.
    double Pace() const;
    // The seconds of a file beyond its clip at that pace: ffmpeg's
    // start-up, the end of the file; 0 while no pace is known.
    double Overhead() const;

private:
    // Between the first and the last reports.
    double m_written = 0;
    double m_spent = 0;
    // Of the whole conversions: their seconds, the clip they wrote; of
    // those that ended, besides.
    double m_took = 0;
    double m_wrote = 0;
    int m_conversions = 0;
    double m_endedTook = 0;
    double m_endedWrote = 0;
};

#endif
