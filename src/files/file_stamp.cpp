/*
 * Takes a snapshot of a file's identity, size and modification time with stat, so that comparing
 * two snapshots shows whether the file was changed or replaced in between.
 */
#include "file_stamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const char* path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(path, &info) != 0)
        return stamp;
    stamp.device = static_cast<long long>(info.st_dev);
    stamp.inode = static_cast<long long>(info.st_ino);
    stamp.size = static_cast<long long>(info.st_size);
    // Whole nanoseconds: 2 s and 5 ns give 2000000005.
    stamp.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000ll + info.st_mtim.tv_nsec;
    return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified;
}
