#ifndef REELPRESS_ENGINE_SYSTEM_ROOM_H
#define REELPRESS_ENGINE_SYSTEM_ROOM_H

// What the system's limits leave this program as a run starts: open files
// (descriptors) and processes. For the limit of processes every thread of
// every process of the user's counts, ffmpeg's threads too. -1 where no
// limit binds.
struct SystemRoom
{
    int descriptors = -1;
    int processes = -1;
};

SystemRoom RoomNow();

// The conversions side by side the room has space for, at most jobs and at
// least one.
int JobsInRoom(int jobs, const SystemRoom& room);

// The processes a conversion given that many threads runs as, at most.
int ProcessesOf(int threads);

// The processes left for the conversions of a run, room.processes less
// what the program itself may start meanwhile; -1 where no limit binds.
int ProcessesForConversions(const SystemRoom& room);

#endif
