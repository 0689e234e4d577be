/*
 * Answers questions about a path by asking the file system anew on each call. A failed look-up
 * comes back as a value, -1 or an identity that is not known, and an unknown identity equals
 * nothing, not even another unknown one.
 */
#include "engine/disk/file_safety.h"

#include <wx/file.h>
#include <wx/log.h>

#include <limits.h>
#include <string.h>
#include <unistd.h>

bool IsSpecialFile(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY) && !wxFileName::FileExists(path);
}

wxFileOffset ReadableLength(const wxString& path)
{
    // wxFile logs an error when it cannot open a file; here the -1 alone tells the caller.
    wxLogNull quiet;
    wxFile file;
    if ( !wxFileName::FileExists(path) || !file.Open(path, wxFile::read) )
        return -1;
    return file.Length();
}

FileIdentity IdentityOf(const wxString& path)
{
    FileIdentity identity;
    struct stat info;
    const wxCharBuffer name = path.fn_str();
    if ( name.data() && stat(name.data(), &info) == 0 )
        identity = IdentityFrom(info);
    return identity;
}

FileIdentity IdentityFrom(const struct stat& info)
{
    FileIdentity identity;
    identity.known = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

bool NameFits(const wxFileName& file)
{
    const wxCharBuffer folder = file.GetPath(wxPATH_GET_VOLUME).fn_str();
    const wxCharBuffer name = file.GetFullName().fn_str();
    if ( !folder.data() || !name.data() )
        return true;
    // -1 means an error or no fixed limit, and NAME_MAX then stands in. Bytes count, not letters:
    // 200 letters of two bytes each need 400.
    long most = pathconf(folder.data(), _PC_NAME_MAX);
    if ( most <= 0 )
        most = NAME_MAX;
    return strlen(name.data()) <= static_cast<size_t>(most);
}
