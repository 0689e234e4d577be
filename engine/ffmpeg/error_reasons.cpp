#include "engine/ffmpeg/error_reasons.h"

#include "engine/texts/log_texts.h"

#include <errno.h>

wxString OutputErrorReason(int error, const wxString& fallback)
{
    switch ( error )
    {
        case EACCES:
        case EPERM:
        case EROFS:
            return REASON_OUTPUT_FOLDER_NOT_WRITABLE;
        // A card pulled out: the folder is gone, or the device answers no more.
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case EIO:
            return REASON_DISK_GONE;
        case EMFILE:
        case ENFILE:
            return REASON_TOO_MANY_FILES;
        default:
            return fallback;
    }
}

wxString StartErrorReason(int error, const wxString& fallback)
{
    if ( error == EMFILE || error == ENFILE )
        return REASON_TOO_MANY_FILES;
    // What fork() says when the user's processes are at their limit.
    if ( error == EAGAIN )
        return REASON_TOO_MANY_PROCESSES;
    return fallback;
}
