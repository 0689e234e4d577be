#include "engine/texts/translations.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include <clocale>
#include <cstring>
#include <stdlib.h>

const char* const TEXT_DOMAIN = "reelpress";

namespace
{

// wxWidgets' own loader asks wxStandardPaths where to look, which is not
// there before the toolkit starts, and the command line's texts are
// needed before that. The folders are few and known.
class CatalogFolders : public wxTranslationsLoader
{
public:
    explicit CatalogFolders(const wxString& programFolder)
    {
        wxFileName inBuild(programFolder, wxString());
        inBuild.AppendDir("locale");
        wxFileName installed(programFolder, wxString());
        installed.RemoveLastDir();
        installed.AppendDir("share");
        installed.AppendDir("locale");
        m_folders.Add(inBuild.GetPath());
        m_folders.Add(installed.GetPath());
        // Where Debian's wx3.2-i18n puts wxWidgets' own catalogues.
        m_folders.Add("/usr/share/locale");
    }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
    {
        // "de_DE.UTF-8@euro" falls back to "de_DE" and then to "de".
        wxArrayString names;
        names.Add(lang);
        names.Add(lang.BeforeFirst('@'));
        names.Add(lang.BeforeFirst('.'));
        names.Add(lang.BeforeFirst('_'));
        for ( const wxString& name : names )
        {
            for ( const wxString& folder : m_folders )
            {
                const wxString file = CatalogFile(folder, name, domain);
                if ( wxFileName::FileExists(file) )
                    return wxMsgCatalog::CreateFromFile(file, domain);
            }
        }
        return nullptr;
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString languages;
        for ( const wxString& folder : m_folders )
        {
            wxDir dir(folder);
            wxString name;
            if ( !dir.IsOpened() )
                continue;
            for ( bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more;
                  more = dir.GetNext(&name) )
            {
                if ( wxFileName::FileExists(CatalogFile(folder, name, domain)) &&
                     languages.Index(name) == wxNOT_FOUND )
                    languages.Add(name);
            }
        }
        return languages;
    }

private:
    static wxString CatalogFile(const wxString& folder, const wxString& lang,
                                const wxString& domain)
    {
        return folder + "/" + lang + "/LC_MESSAGES/" + domain + ".mo";
    }

    wxArrayString m_folders;
};

} // namespace

void UseUserLanguage(const wxString& programFolder)
{
    wxUILocale::UseDefault();
    // The locale just set gives printf a decimal comma in German; the log's
    // numbers are what people search for and paste, so they keep the point.
    setlocale(LC_NUMERIC, "C");

    // gettext ignores LANGUAGE under the C locale; wxWidgets would not, and
    // the tests and scripts that read the English texts run under it.
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    if ( !messages || strcmp(messages, "C") == 0 || strncmp(messages, "C.", 2) == 0 ||
         strcmp(messages, "POSIX") == 0 )
        return;

    wxTranslations* translations = new wxTranslations;
    translations->SetLoader(new CatalogFolders(programFolder));
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    translations->AddCatalog(TEXT_DOMAIN);
}

wxString ProgramFolder()
{
    // Asked before the toolkit starts, when wxStandardPaths is not there yet.
    char* resolved = realpath("/proc/self/exe", nullptr);
    if ( !resolved )
        return wxString();
    const wxString folder = wxFileName(wxString::FromUTF8(resolved)).GetPath();
    free(resolved);
    return folder;
}
