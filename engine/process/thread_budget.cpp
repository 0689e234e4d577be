#include "engine/process/thread_budget.h"

#include "engine/ffmpeg/output_formats.h"
#include "engine/process/system_room.h"

#include <algorithm>

namespace
{

// Beyond these, more threads bought nothing for one camera clip (4:2:2
// Motion-JPEG, 8 s) converted alone, "-threads N" for the decoder and the
// encoder, at nice 10, seconds, median of 3, on 4 processors of 8 that
// nothing else of the program's used (taskset -c 4-7; others built on the
// rest):
//
//                       N:  1      2      3      4      6      8   ffmpeg's own
//   640x480 to MPG        0.84   0.89   0.86   0.90   0.87   1.12   0.89
//   640x480 to MP4        3.30   2.05   1.77   1.66   1.58   1.56   2.00
//   1280x720 to MPG       2.16   1.83   1.71   1.85   1.73   1.86   1.88
//   1280x720 to MP4       8.57   4.12   3.18   3.05   3.40   3.29   3.24
//
// and two 1280x720 clips to MP4 side by side on the same 4: 8.39 s with
// one thread each, 4.87 with 2, 4.75 with 3, 5.22 with 4, 5.29 with
// ffmpeg's own. MPEG-1 and the other slice-threaded encoders gain little
// past two threads, and lose little by a few more; H.264 gains the most
// from each one up to 4. Past 4 processors these figures tell nothing: the
// caps there (4, 8 for H.264) come from a first table taken on 8
// processors of a machine others loaded (load 13 to 30).
int UsefulThreads(const wxString& format)
{
    const OutputFormat* kind = FindOutputFormat(format);
    return kind && kind->IsH264() ? 8 : 4;
}

} // namespace

// ffmpeg left to itself starts threads for every processor in every
// conversion: a folder run of 8 at a time on 8 processors then runs 50 to
// 100 threads and takes 1.3 to 1.8 times as long as with one thread each.
// Yet a run of 2 clips on 8 processors wants several threads each. So the
// processors are shared out as the conversions start: one each while the
// run keeps every processor busy with files of its own, more for the few
// that start once the files left are fewer than the processors.
int ConversionThreads(const wxString& format, const ThreadBudget& budget)
{
    const int processors = std::max(1, budget.processors);
    const int free = processors - std::max(0, budget.threadsInUse);
    const size_t slots = static_cast<size_t>(std::max(1, budget.jobs - std::max(0, budget.underWay)));
    const size_t starting = std::max<size_t>(1, std::min(slots, budget.toStart));
    const int share = free > 0 ? static_cast<int>(static_cast<size_t>(free) / starting) : 1;
    int threads = std::max(1, std::min(share, UsefulThreads(format)));
    // Each thread counts against the limit of processes, and an encoder
    // that cannot start all of its threads fails ("Error while opening
    // encoder ... maybe incorrect parameters"): what the conversions under
    // way may run as (their threads' worth, counted high) is taken first.
    if ( budget.processRoom >= 0 )
    {
        const int taken = 3 * std::max(0, budget.threadsInUse) + std::max(0, budget.underWay);
        const int each = (budget.processRoom - taken) / static_cast<int>(starting);
        while ( threads > 1 && ProcessesOf(threads) > each )
            --threads;
    }
    return threads;
}
