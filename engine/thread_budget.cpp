#include "engine/thread_budget.h"

#include "engine/output_formats.h"

#include <algorithm>

namespace
{

// Beyond these, more threads bought nothing for one camera clip (4:2:2
// Motion-JPEG, 8 s) converted alone on 8 processors, "-threads N" for the
// decoder and the encoder, seconds, median of 3 (on a machine that others
// loaded meanwhile, load 13 to 30: the figures are noisy, the shape holds):
//
//                       N:  1      2      3      4      6      8   ffmpeg's own
//   640x480 to MPG        5.67   2.79   2.73   4.74   6.04   6.09   4.00
//   640x480 to MP4       23.5   10.5    9.12  11.3   10.8   11.1    6.43
//   1280x720 to MPG      16.0    6.91   6.87   5.87   6.89   7.12   8.67
//   1280x720 to MP4      47.8   23.6   15.7   10.5   11.3   12.8   18.8
//
// MPEG-1 and the other slice-threaded encoders gain nothing past a few
// threads; H.264 gains the most from each one, and keeps gaining on a
// machine that has the processors to spare (bench/run, row 8).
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
    return std::max(1, std::min(share, UsefulThreads(format)));
}
