#ifndef REELPRESS_WINDOW_GTK_BUS_THREADS_H
#define REELPRESS_WINDOW_GTK_BUS_THREADS_H

// Makes now the threads that GIO starts for its D-Bus connections and its
// asynchronous calls: its D-Bus thread, which lives as long as the program,
// and its pool of workers. GIO stops the program when it cannot make one of
// them, which at a later time, with a run's ffmpeg processes taking the
// user's share of processes, it could not. Once is enough; later calls do
// nothing.
void PrepareBusThreads();

#endif
