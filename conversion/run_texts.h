#ifndef REELPRESS_CONVERSION_RUN_TEXTS_H
#define REELPRESS_CONVERSION_RUN_TEXTS_H

// The outcome of a conversion that was under way when the run was stopped.
extern const char* const CONVERSION_STOPPED;

// The line for a temporary output that a run found and removed, left by a
// conversion of an earlier program that was killed: "%s" is its path.
extern const char* const LEFTOVER_REMOVED;

// Reasons for a failed conversion that come from the run, not from ffmpeg.
extern const char* const REASON_OUTPUT_NOT_WRITABLE;
extern const char* const REASON_OUTPUT_NAME_TAKEN;

#endif
