/*
 * Turns a resource name into an SVG text and lets wxWidgets render it at the size asked for; tools
 * and the icon have separate lookups, so neither function finds the other's names.
 */
#include "window/images.h"

#include "resources/images_svg.h"

const wxSize TOOL_IMAGE_SIZE(20, 20);

namespace
{

// The window icon is the desktop icon, drawn for a 16 pixel title bar.
const wxSize ICON_SIZE(16, 16);

const char* IconSvg(const wxString& name)
{
    return name == "IDI_APPLICATION" ? reelpress_svg : nullptr;
}

} // namespace

wxBitmapBundle ResourceImage(const wxString& name)
{
    const char* svg = nullptr;
    if ( name == "IDB_LOAD_VIDEO" )
        svg = load_video_svg;
    else if ( name == "IDB_LOAD_FOLDER" )
        svg = load_folder_svg;
    else if ( name == "IDB_CONVERT" )
        svg = convert_svg;
    else if ( name == "IDB_STOP" )
        svg = stop_svg;
    else if ( name == "IDB_PAUSE" )
        svg = pause_svg;
    // Null must not reach FromSVG, which parses the text it is given; the caller can test the
    // empty bundle with IsOk().
    if ( !svg )
        return wxBitmapBundle();
    return wxBitmapBundle::FromSVG(svg, TOOL_IMAGE_SIZE);
}

wxIconBundle ResourceIcons(const wxString& name)
{
    wxIconBundle icons;
    const char* svg = IconSvg(name);
    if ( !svg )
        return icons;
    const wxBitmapBundle image = wxBitmapBundle::FromSVG(svg, ICON_SIZE);
    // Each side is rendered from the SVG itself, so 256 is not a 16 pixel picture enlarged.
    for ( int side : { 16, 24, 32, 48, 64, 128, 256 } )
        icons.AddIcon(image.GetIcon(wxSize(side, side)));
    return icons;
}
