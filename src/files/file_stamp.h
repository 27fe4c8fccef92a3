#pragma once
// What a file was when the game last read or wrote it. Every writer replaces
// the scores file by a rename, so another copy's save always changes it.
struct FileStamp
{
    long long device = -1, inode = -1, size = -1, modified = -1; // all -1: no file
    static FileStamp of(const char* path);
    bool operator==(const FileStamp& other) const;
};
