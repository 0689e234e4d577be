/*
 * Picks compiled-in XPM data by comparing the name exactly, case included, and builds a new image
 * object on each call; a bitmap's name passed to ResourceIcon matches nothing and yields an
 * invalid icon.
 */
#include "app/images.h"

#include "resources/app_icon.xpm"
#include "resources/convert.xpm"
#include "resources/load_folder.xpm"
#include "resources/load_video.xpm"
#include "resources/stop.xpm"

wxBitmap ResourceBitmap(const wxString& name)
{
    if ( name == "IDB_LOAD_VIDEO" )
        return wxBitmap(load_video_xpm);
    if ( name == "IDB_LOAD_FOLDER" )
        return wxBitmap(load_folder_xpm);
    if ( name == "IDB_CONVERT" )
        return wxBitmap(convert_xpm);
    if ( name == "IDB_STOP" )
        return wxBitmap(stop_xpm);
    return wxBitmap();
}

wxIcon ResourceIcon(const wxString& name)
{
    if ( name == "IDI_APPLICATION" )
        return wxIcon(app_icon_xpm);
    return wxIcon();
}
