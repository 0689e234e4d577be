#include "engine/process/system_room.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace
{

// While ffmpeg runs, the program holds the pipes of its standard output
// and error and its temporary output; as it starts there are two more
// pipe ends and two opens of /dev/null, and its clip is read first.
// Counted here with room to spare, for a reading of the clip through
// FFmpeg's libraries that takes several.
const int DESCRIPTORS_PER_CONVERSION = 8;
// What ends a conversion (the output read back, the index, the mark) and
// the window's own files, one at a time.
const int DESCRIPTORS_SPARE = 24;
// The program's own threads and the tools it may start beside ffmpeg.
const int PROCESSES_SPARE = 8;

int FreeDescriptors()
{
    struct rlimit limit;
    if ( getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY )
        return -1;
    DIR* fds = opendir("/proc/self/fd");
    if ( !fds )
        return -1;
    // A new descriptor takes the lowest free number: those open at or
    // above the limit take nothing from the room below it.
    long open = 0;
    while ( const dirent* entry = readdir(fds) )
        if ( entry->d_name[0] != '.' && atol(entry->d_name) < static_cast<long>(limit.rlim_cur) &&
             atoi(entry->d_name) != dirfd(fds) )
            ++open;
    closedir(fds);
    return static_cast<int>(std::max<long>(0, static_cast<long>(limit.rlim_cur) - open));
}

// The threads of the processes whose real user is this one's, which is how
// the system counts them against the limit.
long ThreadsOfUser(uid_t user)
{
    DIR* proc = opendir("/proc");
    if ( !proc )
        return -1;
    long threads = 0;
    char path[64];
    char line[256];
    while ( const dirent* entry = readdir(proc) )
    {
        if ( entry->d_name[0] < '0' || entry->d_name[0] > '9' )
            continue;
        snprintf(path, sizeof path, "/proc/%s/status", entry->d_name);
        FILE* status = fopen(path, "r");
        if ( !status )
            continue;
        bool mine = false;
        long count = 0;
        while ( fgets(line, sizeof line, status) )
        {
            unsigned long real = 0;
            if ( sscanf(line, "Uid: %lu", &real) == 1 )
                mine = real == user;
            else if ( sscanf(line, "Threads: %ld", &count) == 1 )
                break;
        }
        fclose(status);
        if ( mine )
            threads += std::max(1L, count);
    }
    closedir(proc);
    return threads;
}

int FreeProcesses()
{
    struct rlimit limit;
    // The superuser is held to no such limit.
    if ( getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || getuid() == 0 )
        return -1;
    const long used = ThreadsOfUser(getuid());
    if ( used < 0 )
        return -1;
    return static_cast<int>(
        std::min<long>(1 << 20, std::max<long>(0, static_cast<long>(limit.rlim_cur) - used)));
}

} // namespace

SystemRoom RoomNow()
{
    SystemRoom room;
    room.descriptors = FreeDescriptors();
    room.processes = FreeProcesses();
    return room;
}

int ProcessesOf(int threads)
{
    // Counted with ffmpeg 5.1 ("Threads:" at its busiest): one thread
    // alone with -threads 1, 5 or 6 with 2, 12 or 13 with 4, for Motion-JPEG
    // into MPG and MP4.
    return threads <= 1 ? 2 : 3 * threads + 1;
}

int ProcessesForConversions(const SystemRoom& room)
{
    return room.processes < 0 ? -1 : std::max(0, room.processes - PROCESSES_SPARE);
}

int JobsInRoom(int jobs, const SystemRoom& room)
{
    int fits = std::max(1, jobs);
    if ( room.descriptors >= 0 )
        fits = std::min(fits, (room.descriptors - DESCRIPTORS_SPARE) / DESCRIPTORS_PER_CONVERSION);
    const int processes = ProcessesForConversions(room);
    if ( processes >= 0 )
        fits = std::min(fits, processes / ProcessesOf(1));
    return std::max(1, fits);
}
