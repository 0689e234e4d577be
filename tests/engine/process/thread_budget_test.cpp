#include "engine_support/files.h"

#include "engine/process/thread_budget.h"

namespace
{

TEST(ConversionThreads, OneEachWhileTheFilesKeepEveryProcessorBusyMoreInTheTail)
{
    struct Case
    {
        const char* format;
        int processors, jobs, underWay, threadsInUse;
        size_t toStart;
        int threads;
    };
    const Case cases[] = {
        // 10 clips on 4 processors: one each for as long as 4 are left.
        { "MPG", 4, 4, 0, 0, 10, 1 },
        { "MPG", 4, 4, 3, 3, 7, 1 },
        { "MPG", 4, 4, 3, 3, 1, 1 },
        // The last ones, the others done: the processors they left.
        { "MPG", 4, 4, 0, 0, 2, 2 },
        { "MPG", 4, 4, 1, 2, 1, 2 },
        { "MP4", 4, 4, 0, 0, 1, 4 },
        // 2 clips on 8 processors: about 4 each, in whichever order.
        { "MP4", 8, 8, 0, 0, 2, 4 },
        { "MP4", 8, 8, 1, 4, 1, 4 },
        // Fewer side by side than processors (--jobs 2): shared all the same.
        { "MPG", 8, 2, 0, 0, 10, 4 },
        { "MPG", 8, 2, 1, 4, 9, 4 },
        // What an encoder makes no use of it is not given.
        { "MPG", 8, 8, 0, 0, 1, 4 },
        { "AVI", 16, 1, 0, 0, 5, 4 },
        { "MP4", 16, 1, 0, 0, 5, 8 },
        { "MOV", 16, 2, 1, 8, 4, 8 },
        // One processor, or none left: one thread, never none.
        { "MPG", 1, 1, 0, 0, 10, 1 },
        { "MP4", 1, 4, 3, 3, 7, 1 },
        { "MP4", 4, 8, 6, 6, 3, 1 },
        { "MP4", 0, 0, 0, 0, 0, 1 },
    };
    for ( const Case& c : cases )
    {
        ThreadBudget budget;
        budget.processors = c.processors;
        budget.jobs = c.jobs;
        budget.underWay = c.underWay;
        budget.threadsInUse = c.threadsInUse;
        budget.toStart = c.toStart;
        EXPECT_EQ(ConversionThreads(c.format, budget), c.threads)
            << c.format << " " << c.processors << " processors, " << c.jobs << " jobs, "
            << c.underWay << " under way with " << c.threadsInUse << " threads, " << c.toStart
            << " to start";
    }
}

// Under a limit of processes each of ffmpeg's threads counts, and an
// encoder that cannot start them fails: fewer threads where it is near.
TEST(ConversionThreads, FewerWhereTheLimitOfProcessesLeavesLittleRoom)
{
    struct Case
    {
        int processRoom, underWay, threadsInUse;
        size_t toStart;
        int threads;
    };
    const Case cases[] = {
        { -1, 0, 0, 1, 8 },
        { 100, 0, 0, 1, 8 },
        { 25, 0, 0, 1, 8 },
        { 24, 0, 0, 1, 7 },
        { 13, 0, 0, 1, 4 },
        { 14, 0, 0, 2, 2 },
        // What those under way run as is taken first.
        { 40, 1, 8, 1, 4 },
        { 20, 1, 4, 1, 2 },
        // None left: one thread all the same, which is what fails then.
        { 5, 1, 4, 1, 1 },
        { 0, 0, 0, 1, 1 },
    };
    for ( const Case& c : cases )
    {
        ThreadBudget budget;
        budget.processors = 16;
        budget.jobs = 4;
        budget.underWay = c.underWay;
        budget.threadsInUse = c.threadsInUse;
        budget.toStart = c.toStart;
        budget.processRoom = c.processRoom;
        EXPECT_EQ(ConversionThreads("MP4", budget), c.threads)
            << c.processRoom << " processes, " << c.underWay << " under way with "
            << c.threadsInUse << " threads, " << c.toStart << " to start";
    }
}

} // namespace
