/*
 * Boils a clip down to its size, its duration and a 64-bit FNV-1a hash over its size and blocks of
 * its content. The overload for a path opens the file, lets the one for a descriptor do the work
 * and closes it again; a descriptor passed in stays open. Checks of the file's state before and
 * after the reads keep a mix of two contents from passing as one clip. A failure on the way
 * returns a print whose bytes is still -1, which Known() reports as not taken.
 */
#include "engine/disk/clip_fingerprint.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace
{

const uint64_t FNV_OFFSET = 14695981039346656037ULL;
const uint64_t FNV_PRIME = 1099511628211ULL;

void Mix(uint64_t* hash, const unsigned char* data, size_t size)
{
    uint64_t h = *hash;
    for ( size_t i = 0; i < size; ++i )
    {
        // XOR first, then multiply: the other order gives other hashes, and fingerprints kept from
        // before would no longer match.
        h ^= data[i];
        h *= FNV_PRIME;
    }
    *hash = h;
}

void MixNumber(uint64_t* hash, long long number)
{
    // Lowest byte first whatever the machine's byte order: 258 is mixed as 2, 1 and six zeros.
    unsigned char bytes[8];
    for ( int i = 0; i < 8; ++i )
        bytes[i] = static_cast<unsigned char>(static_cast<unsigned long long>(number) >> (8 * i));
    Mix(hash, bytes, sizeof bytes);
}

bool ReadAt(int fd, unsigned char* buffer, size_t size, off_t at)
{
    size_t done = 0;
    while ( done < size )
    {
        // pread leaves the descriptor's own position alone. A short read is continued; an end of
        // file before size bytes counts as a failure.
        const ssize_t n = pread(fd, buffer + done, size - done, at + static_cast<off_t>(done));
        if ( n < 0 && errno == EINTR )
            continue;
        if ( n <= 0 )
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SameFile(const struct stat& info, const FileIdentity& expected)
{
    return info.st_dev == expected.device && info.st_ino == expected.inode &&
           info.st_size == expected.size && info.st_mtim.tv_sec == expected.modified.tv_sec &&
           info.st_mtim.tv_nsec == expected.modified.tv_nsec;
}

} // namespace

ClipFingerprint FingerprintOf(int fd, double duration, const FileIdentity& expected)
{
    ClipFingerprint print;
    struct stat info;
    if ( fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) )
        return print;
    if ( expected.known && !SameFile(info, expected) )
        return print;
    const off_t size = info.st_size;
    const off_t block = static_cast<off_t>(FINGERPRINT_BLOCK_BYTES);
    uint64_t hash = FNV_OFFSET;
    MixNumber(&hash, size);
    std::vector<unsigned char> buffer(FINGERPRINT_BLOCK_BYTES);
    // Up to 18 blocks, 1,179,648 bytes, the clip is read whole. Above that the step between
    // samples is at least one block, so they do not overlap.
    if ( size <= (FINGERPRINT_BLOCKS + 2) * block )
    {
        for ( off_t at = 0; at < size; at += block )
        {
            const size_t length = static_cast<size_t>(std::min(block, size - at));
            if ( !ReadAt(fd, buffer.data(), length, at) )
                return print;
            Mix(&hash, buffer.data(), length);
        }
    }
    else
    {
        // The first block and the last, which hold a container's header
        // and index, and blocks spread evenly between them.
        for ( int i = 0; i < FINGERPRINT_BLOCKS + 2; ++i )
        {
            // The division drops a remainder, so the last block is set from the end instead. For
            // 3,000,000 bytes the step is 172,615; 17 steps give 2,934,455, nine bytes short of
            // the true last block at 2,934,464.
            const off_t at = (size - block) / (FINGERPRINT_BLOCKS + 1) * i;
            const off_t from = i == FINGERPRINT_BLOCKS + 1 ? size - block : at;
            if ( !ReadAt(fd, buffer.data(), FINGERPRINT_BLOCK_BYTES, from) )
                return print;
            MixNumber(&hash, from);
            Mix(&hash, buffer.data(), FINGERPRINT_BLOCK_BYTES);
        }
    }
    // Written to while it was read: what was read is of no one file.
    struct stat after;
    if ( fstat(fd, &after) != 0 || after.st_size != size ||
         after.st_mtim.tv_sec != info.st_mtim.tv_sec ||
         after.st_mtim.tv_nsec != info.st_mtim.tv_nsec )
        return print;
    // Filled in only now, since bytes of 0 or more marks the print as known. A duration that is
    // not above zero is kept as 0.
    print.bytes = size;
    print.microseconds = duration > 0 ? llround(duration * 1e6) : 0;
    print.hash = hash;
    return print;
}

ClipFingerprint FingerprintOf(const wxString& path, double duration,
                              const FileIdentity& expected)
{
    const wxCharBuffer name = path.fn_str();
    if ( !name.data() )
        return ClipFingerprint();
    // A named pipe nobody writes to would hold the open for ever.
    const int fd = open(name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if ( fd < 0 )
        return ClipFingerprint();
    const ClipFingerprint print = FingerprintOf(fd, duration, expected);
    close(fd);
    return print;
}
