// Crash-safe file replacement, on real files: the old file survives every
// failure of a write, and so it does behind every writer that uses it (the high
// scores and each kind of generated asset).
#include "asset_file.h"
#include "files/replace_file.h"
#include "files/score_table.h"
#include "generators.h"
#include "image_util.h"
#include "null_device.h"
#include "ogg_writer.h"
#include "temp_dir.h"
#include "xfile_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
const char* const kOld = "the old file\n";

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// While it lives, no file may grow past `bytes`: a write beyond fails as on a
// full disk (EFBIG, with SIGXFSZ ignored), after the bytes below the limit
// have gone to the file.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved;
    sighandler_t previousHandler;
};

// Less than any new content below, and more than a one-line message: the
// captured output is a file under the same limit.
const rlim_t kLimit = 256;

TEST(ReplaceFile, PutsTheWholeNewContentInPlaceAndLeavesNothingBeside)
{
    TempDir dir;
    const std::string path = dir.file("table");
    writeFile(path, kOld);
    writeFile(path + ".tmp", "left by a killed run");
    const std::string content(100000, 'x');
    ASSERT_TRUE(replaceFile(path, content));
    EXPECT_EQ(readFile(path), content);
    EXPECT_FALSE(isFile(path + ".tmp"));
    ASSERT_TRUE(replaceFile(dir.file("new"), "made\n")); // no old file at all
    EXPECT_EQ(readFile(dir.file("new")), "made\n");
}

// Every way the replacement can fail keeps the old file and leaves no
// temporary file behind.
TEST(ReplaceFile, AFailedReplacementKeepsTheOldFile)
{
    const std::string content(1000, 'n');
    const struct
    {
        const char* what;
        std::function<bool(const std::string& path)> attempt;
    } failures[] = {
        {"the disk fills up half way through the write",
         [&](const std::string& path) {
             FileSizeLimit full(kLimit);
             return replaceFile(path, content);
         }},
        {"the temporary name is taken by a folder",
         [&](const std::string& path) {
             mkdir((path + ".tmp").c_str(), 0755);
             return replaceFile(path, content);
         }},
    };
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.what);
        TempDir dir;
        const std::string path = dir.file("table");
        writeFile(path, kOld);
        EXPECT_FALSE(failure.attempt(path));
        EXPECT_EQ(readFile(path), kOld);
        EXPECT_FALSE(isFile(path + ".tmp"));
    }

    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    EXPECT_FALSE(replaceFile(dir.file("folder"), "not a file")); // the rename fails
    EXPECT_FALSE(isFile(dir.file("folder.tmp")));
    EXPECT_FALSE(replaceFile(dir.file("missing/table"), "no folder to write in"));
}

// Each writer of the game and the asset tool, made to fail half way through its
// file as on a full disk: the old file is still there, byte for byte, and the
// writer names the file in its one-line message.
TEST(SafeWriters, AWriterThatFailsHalfWayKeepsTheOldFile)
{
    NullDevice nd;
    AssetContext ctx;
    ctx.device = nd.device;
    ctx.driver = nd.driver;

    ScoreTable scores;
    for (int i = 0; i < 40; ++i)
        scores.append(HighScore{i, 10 * i, 30.0f + i, 0.5f});

    XMeshBuilder mesh;
    mesh.addBone("Root", -1, irr::core::vector3df(0, 0, 0));
    mesh.addMaterial(XMaterial{irr::video::SColorf(1, 1, 1, 1), 8.0f, irr::video::SColorf(0, 0, 0),
                               irr::video::SColorf(0, 0, 0), ""});
    for (int i = 0; i < 3; ++i)
        mesh.addVertex(XVertex{irr::core::vector3df(float(i), float(i % 2), 0), irr::core::vector3df(0, 0, -1),
                               irr::video::SColor(255, 255, 255, 255), irr::core::vector2df(0, 0), 0});
    mesh.addTriangle(0, 1, 2, 0);

    const struct
    {
        const char* name; // the file in the writer's folder
        std::function<bool()> write;
    } writers[] = {
        {"scores", [&] { return scores.save(ctx.path("scores").c_str()); }},
        {"mesh.x", [&] { return mesh.write(ctx.path("mesh.x"), "Mesh"); }},
        {"image.png",
         [&] {
             irr::video::IImage* image = imageutil::makeImage(ctx, 64, 64, true);
             for (unsigned y = 0; y < 64; ++y)
                 for (unsigned x = 0; x < 64; ++x)
                     image->setPixel(x, y, irr::video::SColor(255, x * 4, y * 4, (x * y) % 256));
             return imageutil::saveImage(ctx, image, "image.png");
         }},
        {"fire.wav", [&] { return generateFireSound(ctx); }},
        {"music.ogg",
         [&] {
             std::vector<float> samples(44100);
             for (size_t i = 0; i < samples.size(); ++i)
                 samples[i] = float(i % 100) / 100.0f - 0.5f;
             return writeOggVorbis(ctx.path("music.ogg"), samples, 1, 44100, 0.3f);
         }},
    };
    for (const auto& writer : writers)
    {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        ctx.dir = dir.path();
        const std::string path = ctx.path(writer.name);
        writeFile(path, kOld);
        testing::internal::CaptureStdout();
        bool written = true;
        {
            FileSizeLimit full(kLimit);
            written = writer.write();
        }
        const std::string message = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(written);
        EXPECT_EQ(readFile(path), kOld);
        EXPECT_FALSE(isFile(path + ".tmp"));
        EXPECT_NE(message.find(path), std::string::npos) << message;

        // With room on the disk the same writer replaces the file.
        EXPECT_TRUE(writer.write());
        EXPECT_GT(readFile(path).size(), kLimit);
    }
}
} // namespace
