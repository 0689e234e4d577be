#ifndef REELPRESS_ENGINE_SETTINGS_TEXT_H
#define REELPRESS_ENGINE_SETTINGS_TEXT_H

#include <string>

// Whether bytes are a settings file that the store takes as it is: UTF-8
// text whose every line is blank, a comment, a [group] or a key=value in
// the form the toolkit writes, with no key or group given twice. Anything
// else would make the toolkit's reader stop on an assertion or complain.
bool IsSettingsText(const std::string& bytes);

#endif
