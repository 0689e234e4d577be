/*
 * Picks one name for each file in a single pass, with a map from device and inode to the name kept
 * so far.
 */
#include "engine/plan/input_identity.h"

#include <sys/stat.h>

#include <map>
#include <utility>

std::vector<bool> OnePathPerFile(const std::vector<wxString>& paths)
{
    std::vector<bool> keep(paths.size(), true);
    // By file: the entry kept so far, and whether it is a link.
    std::map<std::pair<dev_t, ino_t>, std::pair<size_t, bool>> seen;
    for ( size_t i = 0; i < paths.size(); ++i )
    {
        const wxCharBuffer name = paths[i].fn_str();
        struct stat info;
        if ( !name.data() || stat(name.data(), &info) != 0 )
            continue;
        struct stat own;
        const bool link = lstat(name.data(), &own) == 0 && S_ISLNK(own.st_mode);
        const auto found = seen.emplace(std::make_pair(info.st_dev, info.st_ino),
                                        std::make_pair(i, link));
        if ( found.second )
            continue;
        std::pair<size_t, bool>& kept = found.first->second;
        // The first real name takes the place of a link kept earlier. For a link, the file and a
        // hard link to it, in that order, the result is false, true, false.
        if ( kept.second && !link )
        {
            keep[kept.first] = false;
            kept = std::make_pair(i, false);
        }
        else
        {
            keep[i] = false;
        }
    }
    return keep;
}
