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
    // The labels in front of the settings.
    ID_OutputLabel = 11,
    ID_SizeLabel = 12,
    ID_QualityLabel = 13,
    ID_SelectFolder = 14,
    // Holds a run and lets it go on; the same item reads Continue then.
    ID_Pause = 15,
    // "Save converted clips": beside each clip, or in a folder of the user's.
    ID_SaveBeside = 16,
    ID_SaveInFolder = 17,
    ID_SaveMenu = 18,
    ID_ToolBar = 500
};

#endif
