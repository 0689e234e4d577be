#ifndef REELPRESS_CONVERSION_RUN_TEXTS_H
#define REELPRESS_CONVERSION_RUN_TEXTS_H

// The outcome of a conversion that was under way when the run was stopped.
extern const char* const CONVERSION_STOPPED;

// Reasons for a failed conversion that come from the run, not from ffmpeg.
extern const char* const REASON_OUTPUT_NOT_WRITABLE;
extern const char* const REASON_OUTPUT_NAME_TAKEN;

#endif
