/*
 * Makes a uniquely named folder that is removed with its contents at the end, and adds small
 * helpers for text files.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir()
{
    // mkdtemp() fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/skarrow-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // This value means mkdtemp() failed; the shared folder must not be removed.
    if (dir != "/tmp")
    {
        // Folders made read-only by a test must be writable again to be removed.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

int lineCount(const std::string& text)
{
    int lines = 0;
    // Counts newlines, so "a\nb" gives 1.
    for (char c : text)
        lines += c == '\n';
    return lines;
}
