#ifndef REELPRESS_WINDOW_IDS_H
#define REELPRESS_WINDOW_IDS_H

// Command and window identifiers. The menu items and the tools that share an
// id share one handler.
enum
{
    ID_Exit = 1,
    ID_About = 2,
    ID_SelectFile = 3,
    ID_SelectExtension = 4,
    ID_Convert = 5,
    ID_Quality = 6,
    ID_OutputFormat = 7,
    ID_DeleteInput = 8,
    ID_FrameSize = 9,
    ID_Stop = 10,
    ID_ToolBar = 500
};

// What the user has selected for conversion. The values start at 10 so that
// a mode can never be mistaken for an id or a count.
enum
{
    SEL_SINGLE_FILE = 10,
    SEL_EXTENSION_IN_FOLDER = 11,
    SEL_NONE = 12,
    SEL_FILE_LIST = 13
};

#endif
