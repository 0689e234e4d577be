#include "engine/settings/kept_settings.h"

#include "engine/settings/config_store.h"
#include "engine/texts/number_format.h"

#include <wx/confbase.h>

namespace
{

// In KEPT_SETTINGS_GROUP.
const char* const FORMAT_KEY = "/Conversion/Format";
const char* const SIZE_KEY = "/Conversion/FrameSize";
const char* const QUALITY_KEY = "/Conversion/Quality";
const char* const OUTPUT_FOLDER_KEY = "/Conversion/OutputFolder";

const int DEFAULT_QUALITY = 4;
const int LOWEST_QUALITY = 2;
const int HIGHEST_QUALITY = 31;

// The store's text for key, trimmed; empty when it has none.
wxString StoredText(const char* key)
{
    wxString text;
    if ( !wxConfigBase::Get()->Read(key, &text) )
        return wxString();
    return text.Trim(true).Trim(false);
}

// A whole number from low to high written in decimal digits alone, or
// fallback. The text is read here and not by the store: the store asserts
// on a number too large for an int, and takes "4.5" or "7abc" for part of
// one.
int StoredNumber(const char* key, int low, int high, int fallback)
{
    long value = 0;
    if ( !ReadWholeNumber(StoredText(key), &value) )
        return fallback;
    return value >= low && value <= high ? static_cast<int>(value) : fallback;
}

void WriteIfChanged(const char* key, const wxString& value, bool* changed)
{
    wxString stored;
    if ( wxConfigBase::Get()->Read(key, &stored) && stored == value )
        return;
    wxConfigBase::Get()->Write(key, value);
    *changed = true;
}

} // namespace

const char* const KEPT_SETTINGS_GROUP = "/Conversion";

KeptSettings ReadKeptSettings(const wxArrayString& formats, int sizeCount)
{
    KeptSettings settings;
    if ( !formats.empty() )
        settings.format = formats[0];
    const wxString format = StoredText(FORMAT_KEY);
    for ( const wxString& known : formats )
        if ( !format.empty() && format.CmpNoCase(known) == 0 )
            settings.format = known;
    settings.sizeChoice = StoredNumber(SIZE_KEY, 0, sizeCount - 1, 0);
    settings.quality = StoredNumber(QUALITY_KEY, LOWEST_QUALITY, HIGHEST_QUALITY, DEFAULT_QUALITY);
    // Only a full path names a folder wherever the program is started.
    const wxString folder = StoredText(OUTPUT_FOLDER_KEY);
    if ( folder.StartsWith("/") )
        settings.outputFolder = folder;
    return settings;
}

void KeepSettings(const KeptSettings& settings)
{
    bool changed = false;
    WriteIfChanged(FORMAT_KEY, settings.format, &changed);
    WriteIfChanged(SIZE_KEY, wxString::Format("%d", settings.sizeChoice), &changed);
    WriteIfChanged(QUALITY_KEY, wxString::Format("%d", settings.quality), &changed);
    WriteIfChanged(OUTPUT_FOLDER_KEY, settings.outputFolder, &changed);
    if ( changed )
        SaveConfigStore();
}
