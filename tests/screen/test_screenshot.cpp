// Where F12's pictures go and what they are called; the picture itself is
// checked in a real window in test_window_size.
#include "screen/screenshot.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace
{
// Sets an environment variable for one scope; unset when value is null.
struct EnvironmentVariable
{
    EnvironmentVariable(const char* name, const char* value) : name(name)
    {
        // The text getenv returns may be overwritten or freed by a later setenv or unsetenv, so it
        // is copied into previous before the variable is changed.
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one set to nothing, so that the destructor puts
        // back the right one of the two.
        had = old != nullptr;
        if (had)
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept, and the destructor uses it again: the name must outlive the
    // object, as a string literal does.
    const char* name;
    bool had = false;
    std::string previous;
};

bool isFolder(const std::string& path)
{
    struct stat info;
    // info is filled in only when stat succeeds, so the order of the two tests matters.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

TEST(ScreenshotFiles, ThePicturesFolderAndTheName)
{
    const struct
    {
        const char* pictures;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/pics", "/home/ann", "/data/pics/Skarrow"},
        {nullptr, "/home/ann", "/home/ann/Pictures/Skarrow"},
        {"", "/home/ann", "/home/ann/Pictures/Skarrow"}, // set but empty counts as unset
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pictures ? c.pictures : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        // Both variables are put back at the end of each pass, so no case sees the values of the
        // one before.
        EnvironmentVariable pictures("XDG_PICTURES_DIR", c.pictures);
        EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(screenshotFolder(), c.folder);
    }

    EnvironmentVariable zone("TZ", "UTC");
    // Makes the C library take up the TZ just set; localtime_r, for one, need not look at it
    // again.
    tzset();
    const std::time_t when = 1797311412; // 2026-12-15 05:10:12 UTC
    EXPECT_EQ(screenshotName(when, 1), "Skarrow-2026-12-15_05-10-12.png");
    EXPECT_EQ(screenshotName(when, 2), "Skarrow-2026-12-15_05-10-12-2.png") << "a second picture that second";
}

TEST(ScreenshotFiles, FoldersAreMadeAllTheWayDownOrSaidToFail)
{
    TempDir dir;
    EXPECT_TRUE(makeFolders(dir.file("a/b/Skarrow")));
    EXPECT_TRUE(isFolder(dir.file("a/b/Skarrow")));
    EXPECT_TRUE(makeFolders(dir.file("a/b/Skarrow"))) << "a folder already there";
    writeFile(dir.file("plain"), "x");
    EXPECT_FALSE(makeFolders(dir.file("plain/Skarrow")));
    // Here the last part of the path exists but is a plain file: existing is not enough, it must
    // be a folder.
    EXPECT_FALSE(makeFolders(dir.file("plain")));
}
