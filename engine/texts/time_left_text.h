#ifndef REELPRESS_ENGINE_TIME_LEFT_TEXT_H
#define REELPRESS_ENGINE_TIME_LEFT_TEXT_H

#include <wx/string.h>

// An estimate said as the desktop says one, not as a clock: "About 2
// minutes left", "About 40 seconds left", "Less than a minute left", "About
// 3 hours left". The figure is rounded to what an estimate can hold: whole
// hours from an hour and a half, whole minutes from a minute, tens of
// seconds from a quarter minute.
wxString TimeLeftText(double seconds);

#endif
