// The Debian package as a player gets it: packed from this build, unpacked
// into a scratch root (the machine is not touched) and started through the
// installed launcher, from a folder that has nothing to do with the game.
#include "settings/options.h"
#include "temp_dir.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const kLauncher = "/usr/games/skarrow";
const char* const kData = "/usr/share/games/skarrow/data";

std::string shellWord(const std::string& text) { return "'" + text + "'"; }

// Packs this build into `folder` and unpacks the package into `folder`/root.
// Returns the package's path, or "" after recording a failure.
std::string packAndUnpack(const TempDir& folder)
{
    // Test programs run side by side; cpack checks the build tree first, so
    // only one packs at a time.
    std::string log;
    const int packed = runCommand("flock " SKARROW_BINARY_DIR "/package.lock cpack -G DEB --config " SKARROW_BINARY_DIR
                                  "/CPackConfig.cmake -B " + shellWord(folder.file("pack")) + " 2>&1",
                                  &log);
    EXPECT_EQ(packed, 0) << log;
    std::string deb;
    for (const auto& entry : fs::directory_iterator(folder.file("pack")))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    EXPECT_FALSE(deb.empty()) << log;
    if (deb.empty())
        return "";
    EXPECT_TRUE(std::regex_search(deb, std::regex(R"(/skarrow_\d+\.\d+\.\d+_[a-z0-9]+\.deb$)"))) << deb;
    const int unpacked = runCommand("dpkg-deb -x " + shellWord(deb) + " " + shellWord(folder.file("root")) + " 2>&1", &log);
    EXPECT_EQ(unpacked, 0) << log;
    return unpacked == 0 ? deb : "";
}

// Every path under a folder with its size and change time, links by target:
// two equal snapshots mean nothing in the folder was written.
std::map<std::string, std::string> snapshot(const std::string& dir)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
    {
        struct stat info;
        lstat(entry.path().c_str(), &info);
        std::ostringstream line;
        line << info.st_mode << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec;
        if (entry.is_symlink())
            line << " -> " << fs::read_symlink(entry.path()).string();
        entries[entry.path().string()] = line.str();
    }
    return entries;
}

// Width and height from a PNG file's header, 0 0 when it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& file)
{
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto word = [&](size_t at) {
        unsigned value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {word(16), word(20)};
}

// Waits for the game's window, giving up at once when the game has ended.
std::string waitForGameWindow(GameProcess& game, const std::string& display, double seconds)
{
    for (double waited = 0; waited < seconds && game.running(); waited += 0.5)
    {
        const std::string window = waitForWindow(display, "Skarrow", 0.5);
        if (!window.empty())
            return window;
    }
    return "";
}

bool waitForOutput(GameProcess& game, const std::string& text, double seconds)
{
    for (double waited = 0; waited < seconds && game.running(); waited += 0.2)
    {
        if (game.output().find(text) != std::string::npos)
            return true;
        sleepSeconds(0.2);
    }
    return game.output().find(text) != std::string::npos;
}
} // namespace

TEST(Package, InstalledGamePlaysFromAnyFolderAndKeepsScoresAtHome)
{
    TempDir folder;
    const std::string deb = packAndUnpack(folder);
    ASSERT_FALSE(deb.empty());
    const std::string root = folder.file("root");

    // Run-time dependencies come from the binary's libraries.
    std::string depends;
    runCommand("dpkg-deb -f " + shellWord(deb) + " Depends", &depends);
    for (const char* library : {"libirrlicht1.8", "libopenal1", "libvorbisfile3", "libc6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;

    // Every data file the build made, and no icon among them: those go to the theme.
    for (const auto& entry : fs::directory_iterator(SKARROW_SOURCE_DIR "/data"))
    {
        const std::string name = entry.path().filename().string();
        const bool icon = name.rfind("icon-", 0) == 0;
        EXPECT_EQ(fs::exists(root + kData + "/" + name), !icon) << name;
    }
    for (unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u})
    {
        const std::string side = std::to_string(size);
        const auto found = pngSize(root + "/usr/share/icons/hicolor/" + side + "x" + side + "/apps/skarrow.png");
        EXPECT_EQ(found, std::make_pair(size, size)) << side;
    }
    std::string report;
    EXPECT_EQ(runCommand("desktop-file-validate " + root + "/usr/share/applications/*.desktop 2>&1", &report), 0)
        << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(runCommand("appstreamcli validate --no-net " + root + "/usr/share/metainfo/*.metainfo.xml 2>&1", &report), 0)
        << report;

    // A player whose folder still links to the data of an older install, and
    // holds a score from then.
    const std::string home = folder.file("home");
    const std::string playerFolder = home + "/.local/share/skarrow";
    fs::create_directories(playerFolder);
    fs::create_symlink("/usr/share/games/skarrow-0.9/data", playerFolder + "/data");
    writeFile(playerFolder + "/scores", "7 40 120\n");
    const std::string elsewhere = folder.file("elsewhere");
    fs::create_directories(elsewhere);
    const auto installed = snapshot(root);

    Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    writeFile(folder.file("alsoft.conf"), "[general]\ndrivers=wave\n[wave]\nfile=" + folder.file("sound.wav") + "\n");
    // The launcher is started as from a desktop: no XDG_DATA_HOME of ours.
    GameProcess game(elsewhere, xvfb.display(), {"-t", "100", "-a", "30", "-r", "800x600", "-m"},
                     {{"HOME", home}, {"ALSOFT_CONF", folder.file("alsoft.conf")}},
                     {"env", "-u", "XDG_DATA_HOME"}, root + kLauncher, folder.file("output.txt"));
    const std::string window = waitForGameWindow(game, xvfb.display(), 120);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(waitForOutput(game, "Done.", 120)) << game.output();
    std::string geometry;
    runCommand("DISPLAY=" + xvfb.display() + " xdotool getwindowgeometry " + window, &geometry);
    EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;
    sleepSeconds(2);

    // One game: Enter (held over a few frames), one shot, Escape; then quit.
    holdKey(xvfb.display(), "Return");
    sleepSeconds(1.5);
    xdotool(xvfb.display(), "mousedown 1");
    sleepSeconds(0.5);
    xdotool(xvfb.display(), "mouseup 1");
    sleepSeconds(1);
    xdotool(xvfb.display(), "key Escape");
    sleepSeconds(1.5);
    xdotool(xvfb.display(), "key Escape");
    ASSERT_EQ(game.wait(60), 0) << game.output();
    EXPECT_NE(game.output().find("Generating 100 Trees:"), std::string::npos) << game.output();

    // The table is the player's: the old score and the new game, at home, and
    // nothing in the folder the game was started from or in the install.
    std::istringstream scores(readFile(playerFolder + "/scores"));
    int kills, score, rows = 0;
    float time;
    bool sawOld = false;
    while (scores >> kills >> time >> score)
    {
        ++rows;
        sawOld = sawOld || (time == 40.f && score == 120);
    }
    EXPECT_EQ(rows, 2) << readFile(playerFolder + "/scores");
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(fs::read_symlink(playerFolder + "/data"), fs::canonical(root + kData));
    EXPECT_TRUE(installed == snapshot(root)) << "the game wrote into its install";
}

// Every catalogue goes to the system's locale folder, the desktop entry and
// the metainfo carry their translations, and the installed game finds its
// catalogues from its own place.
TEST(Package, InstallsTheCataloguesAndTheTranslatedEntries)
{
    TempDir folder;
    ASSERT_FALSE(packAndUnpack(folder).empty());
    const std::string root = folder.file("root");
    for (const char* language : {"fr", "de", "es", "it", "pt_BR", "pl", "ru"})
    {
        EXPECT_TRUE(fs::exists(root + "/usr/share/locale/" + language + "/LC_MESSAGES/skarrow.mo")) << language;
        const std::string desktop = readFile(root + "/usr/share/applications/example.skarrow.Skarrow.desktop");
        for (const char* key : {"Comment", "Keywords", "GenericName"})
            EXPECT_NE(desktop.find(std::string(key) + "[" + language + "]="), std::string::npos)
                << key << " in " << language;
        const std::string metainfo = readFile(root + "/usr/share/metainfo/example.skarrow.Skarrow.metainfo.xml");
        EXPECT_NE(metainfo.find(std::string("<summary xml:lang=\"") + language + "\">"), std::string::npos)
            << language;
        EXPECT_NE(metainfo.find(std::string("<p xml:lang=\"") + language + "\">"), std::string::npos) << language;
    }
    std::string usage;
    EXPECT_EQ(runCommand("HOME=" + shellWord(folder.file("home")) + " LANG=fr_FR.UTF-8 LANGUAGE= " + root +
                             kLauncher + " -?",
                         &usage),
              0);
    EXPECT_EQ(usage.rfind("Skarrow, par Odrin\nOptions :\n", 0), 0u) << usage;
}

// Where the launcher makes the player's folder, whatever the environment says.
TEST(PackageLauncher, MakesThePlayersFolderAndPassesTheOptionsOn)
{
    struct Case
    {
        const char* xdgDataHome; // nullptr: unset; "@" stands for the scratch folder
        const char* expected;    // under the scratch folder
    };
    const Case cases[] = {
        {nullptr, "home/.local/share/skarrow"},
        {"", "home/.local/share/skarrow"},
        {"@/xdg", "xdg/skarrow"},
        {"xdg", "home/.local/share/skarrow"}, // relative values do not count
    };
    TempDir folder;
    ASSERT_FALSE(packAndUnpack(folder).empty());
    const std::string data = fs::canonical(folder.file("root") + kData);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xdgDataHome ? std::string("XDG_DATA_HOME=") + c.xdgDataHome : "XDG_DATA_HOME unset");
        TempDir scratch;
        // Run through a link on the PATH, as a player who linked the command
        // into their own bin folder would.
        fs::create_directories(scratch.file("bin"));
        fs::create_symlink(folder.file("root") + kLauncher, scratch.file("bin/skarrow"));
        fs::create_directories(scratch.file("elsewhere"));

        std::string env = "HOME=" + shellWord(scratch.file("home")) +
                          " PATH=" + shellWord(scratch.file("bin") + ":/usr/bin:/bin");
        if (c.xdgDataHome)
        {
            std::string value = c.xdgDataHome;
            if (!value.empty() && value[0] == '@')
                value = scratch.path() + value.substr(1);
            env += " XDG_DATA_HOME=" + shellWord(value);
        }
        std::string output;
        const int status = runCommand("cd " + shellWord(scratch.file("elsewhere")) + " && env -u XDG_DATA_HOME " +
                                          env + " skarrow -? 2>&1",
                                      &output);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, usageText());

        const std::string expected = scratch.file(c.expected);
        ASSERT_TRUE(fs::is_symlink(expected + "/data")) << expected;
        EXPECT_EQ(fs::read_symlink(expected + "/data"), data);
        EXPECT_TRUE(fs::is_empty(scratch.file("elsewhere")));
    }
}
