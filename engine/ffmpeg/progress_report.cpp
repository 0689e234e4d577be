/*
 * Picks the latest time out of a report that arrives cut at arbitrary places.
 */
#include "engine/ffmpeg/progress_report.h"

#include <stdlib.h>

void ReadProgress(std::string& pending, const char* data, size_t size, double* seconds)
{
    pending.append(data, size);
    size_t lineEnd;
    while ( (lineEnd = pending.find('\n')) != std::string::npos )
    {
        const std::string line = pending.substr(0, lineEnd);
        pending.erase(0, lineEnd + 1);
        static const char key[] = "out_time_us=";
        if ( line.compare(0, sizeof key - 1, key) != 0 )
            continue;
        char* end = nullptr;
        const long long micro = strtoll(line.c_str() + sizeof key - 1, &end, 10);
        // Without digits, as in N/A, end stays where it began and the earlier time stands; 2500000
        // gives 2.5 seconds.
        if ( end != line.c_str() + sizeof key - 1 && micro >= 0 )
            *seconds = static_cast<double>(micro) / 1e6;
    }
    // A line that never ends is no report.
    if ( pending.size() > 4096 )
        pending.clear();
}
