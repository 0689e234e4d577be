// The log's texts in the user's language, from the German catalogue the
// build compiled, and in the English they are written in under the C
// locale whatever LANGUAGE says.
#include "engine_support/files.h"

#include "engine/texts/log_texts.h"
#include "engine/texts/progress_text.h"
#include "engine/texts/time_left_text.h"
#include "engine/texts/translations.h"

#include <wx/translation.h>

#include <clocale>
#include <cstdlib>

namespace
{

const wxFileOffset KB = 1024;
const wxFileOffset MB = KB * 1024;

// Each test starts the language from the environment it sets, as the
// program does at start, and leaves the engine's other tests in the C
// locale with no catalogue.
class InLanguage : public ::testing::Test
{
protected:
    void Use(const char* language, const char* locale)
    {
        setenv("LANGUAGE", language, 1);
        setenv("LC_ALL", locale, 1);
        UseUserLanguage(REELPRESS_BUILD_DIR);
    }

    void TearDown() override
    {
        wxTranslations::Set(nullptr);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        setlocale(LC_ALL, "C");
    }
};

TEST_F(InLanguage, GermanTextsWithTheirPluralForms)
{
    Use("de", "de_DE.UTF-8");
    ASSERT_NE(wxTranslations::Get(), nullptr);
    struct Case { wxString got; const char* want; };
    const Case cases[] = {
        { RunCountsText(1, 0), "1 Datei verarbeitet. 0 Fehler\n" },
        { RunCountsText(2, 1), "2 Dateien verarbeitet. 1 Fehler\n" },
        { FolderTreeSelectedText(1, "/media/card/DCIM"),
          "1 Clip in /media/card/DCIM und seinen Unterordnern ausgewählt\n" },
        { FolderTreeSelectedText(12, "/media/card/DCIM"),
          "12 Clips in /media/card/DCIM und seinen Unterordnern ausgewählt\n" },
        { FilesSelectedText(3), "3 Dateien ausgewählt\n" },
        { RunEndNotificationText(1, 1), "1 Clip umgewandelt, 1 fehlgeschlagen" },
        { RunEndNotificationText(31, 0), "31 Clips umgewandelt, 0 fehlgeschlagen" },
        { RunStoppedText(1, 0, 2, 3),
          "Lauf gestoppt: 1 Datei umgewandelt, 0 fehlgeschlagen, 2 mittendrin gestoppt, "
          "3 nicht begonnen\n" },
        { CONVERSION_ERROR, "\n*********** Fehler beim Ausführen von ffmpeg\n" },
        { MAKE_A_SELECTION, "Bitte zuerst eine Auswahl treffen\n" },
        // Sizes and ratios keep the point: the log is searched and pasted.
        { SavedText(218 * MB, 7759462), "210.6 MB gespart: Aus 218.0 MB an Clips wurden 7.4 MB (3.4%)" },
        { SizeReport(2000 * KB, 1000 * KB),
          "\t      2000kB ->       1000kB \tCR=2.00   Fertig\n" },
        { wxString::Format("%.2f", 1.5), "1.50" },
        { TimeLeftText(130), "Noch etwa 2 Minuten" },
        { TimeLeftText(70), "Noch etwa 1 Minute" },
        { TimeLeftText(40), "Noch etwa 40 Sekunden" },
        { TimeLeftText(5), "Noch weniger als eine Minute" },
        { RunProgressText(1, 2, 40), "1 von 2 Dateien \xc2\xb7 Noch etwa 40 Sekunden" },
        { RunProgressText(0, 1, -1), "0 von 1 Datei \xc2\xb7 Restzeit wird geschätzt" },
        { RunStatusText(1, 3, 40, { "/c/MVI_0001.AVI", "/c/MVI_0002.AVI" }),
          "1 von 3 Dateien \xc2\xb7 MVI_0001.AVI und 1 weitere werden umgewandelt \xc2\xb7 "
          "Noch etwa 40 Sekunden" },
        { PausedText("1 von 3 Dateien"), "Angehalten \xc2\xb7 1 von 3 Dateien" },
        { FilesSelectedText(1, 2), "1 Datei ausgewählt (2 Duplikate ausgelassen)\n" },
        { OutputsTakeText(1, 4 * MB, MB),
          "Die Ausgabe belegt 1.0 MB, 25.0% ihres Clips: Den Clip zu löschen würde 3.0 MB "
          "freigeben" },
        { KeptText("/c/a.AVI", OUTPUT_WITHOUT_SOUND),
          "\n*********** Datei /c/a.AVI behalten: Ihre Ausgabe enthält keinen Ton\n" },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(c.got, wxString::FromUTF8(c.want));
}

TEST_F(InLanguage, TheCLocaleKeepsTheEnglishAsWrittenWhateverLanguageSays)
{
    for ( const char* locale : { "C", "C.UTF-8", "POSIX" } )
    {
        Use("de", locale);
        EXPECT_EQ(wxTranslations::Get(), nullptr) << locale;
        // The English of the counts reads the same in the singular.
        EXPECT_EQ(RunCountsText(1, 1), "1 files processed. 1 errors\n") << locale;
        EXPECT_EQ(FolderTreeSelectedText(1, "/x"), "1 clips selected in /x and its sub-folders\n");
        EXPECT_EQ(RunEndNotificationText(1, 2), "1 clip converted, 2 failed");
        EXPECT_EQ(wxString(CONVERSION_ERROR), "\n*********** Error executing ffmpeg\n");
        TearDown();
    }
}

} // namespace
