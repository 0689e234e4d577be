#ifndef REELPRESS_ENGINE_ERROR_REASONS_H
#define REELPRESS_ENGINE_ERROR_REASONS_H

#include <wx/string.h>

// The reason for a failure the system reported by its error number, when
// that number names a cause the user can act on (a folder that cannot be
// written, a disk that is gone, too many open files); otherwise fallback.
wxString OutputErrorReason(int error, const wxString& fallback);

#endif
