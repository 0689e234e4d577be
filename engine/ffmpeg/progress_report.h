#ifndef REELPRESS_ENGINE_PROGRESS_REPORT_H
#define REELPRESS_ENGINE_PROGRESS_REPORT_H

#include <stddef.h>

#include <string>

// The time ffmpeg has written so far, from the "out_time_us=" lines of its
// -progress report, read as the report arrives in pieces: pending keeps
// what is not a whole line yet. What is not such a line leaves *seconds as
// it was.
void ReadProgress(std::string& pending, const char* data, size_t size, double* seconds);

#endif
