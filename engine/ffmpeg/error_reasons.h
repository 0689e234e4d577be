#ifndef REELPRESS_ENGINE_ERROR_REASONS_H
#define REELPRESS_ENGINE_ERROR_REASONS_H

#include <wx/string.h>

// The reason for a failure the system reported by its error number, when
// that number names a cause the user can act on (a folder that cannot be
// written, a disk that is gone, too many open files); otherwise fallback.
wxString OutputErrorReason(int error, const wxString& fallback);

// The reason for a conversion that could not be started (its clip read, its
// ffmpeg started) for the error number given: too many open files where it
// says so, too many processes where a process could not be made, otherwise
// fallback.
wxString StartErrorReason(int error, const wxString& fallback);

#endif
