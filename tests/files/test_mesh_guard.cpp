// Damaged gun and Vumo meshes never reach the engine's .x loader, which trusts
// their counts: a table of damages made from the real generated files is
// refused, the real files pass and load as before, and the real game started
// on a cut "data/vumo.x" or "data/coach_gun.x" says so in one line and exits 1
// where it used to crash.
#include "files/mesh_guard.h"
#include "null_device.h"
#include "temp_dir.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// The meshes are tested at three depths: as text in memory, through loadCheckedMesh with a null
// device, and in the game run as a separate process. The editing helpers find a marker, count
// whole numbers from there and splice in a new value, giving "" when the place is missing. A row
// of kDamages wraps one such edit; the parameterised test applies it to the file the row names and
// first makes sure that the text really changed. The real files are only read, while damaged
// copies stay in memory or go to a temporary folder.
const char* const kMeshFiles[] = {"vumo.x", "vumo_low.x", "coach_gun.x"};

std::string dataFile(const std::string& name)
{
    // The path is built from the source directory set at compile time, so the tests read the same
    // files that the game ships with.
    return std::string(SKARROW_SOURCE_DIR) + "/data/" + name;
}

// Where the n-th (from 0) count or index (a whole number ending in ';' or ',')
// at or after `from` starts; npos if none.
size_t wholeNumber(const std::string& text, size_t from, int n)
{
    for (size_t at = from; at < text.size();)
    {
        // A decimal is met as two runs of digits and neither counts: in "0.130000," the "0" is
        // followed by a point and the "130000" is preceded by one. In "24;0.5;3;" number 0 is
        // therefore 24 and number 1 is 3.
        at = text.find_first_of("0123456789", at);
        if (at == std::string::npos)
            break;
        const size_t stop = text.find_first_not_of("0123456789", at);
        const bool whole = stop != std::string::npos && (text[stop] == ';' || text[stop] == ',') &&
                           (at == 0 || (text[at - 1] != '.' && text[at - 1] != '-'));
        // The short circuit lowers n only for numbers that qualify, so skipped decimals and
        // negative numbers do not use up a place.
        if (whole && n-- == 0)
            return at;
        // Digits that run to the end of the text leave npos here, which is past any size and ends
        // the loop.
        at = stop;
    }
    return std::string::npos;
}

long valueAt(const std::string& text, size_t at)
{
    // atol stops at the first character that is not a digit, so "24;3;" gives 24. The position
    // must be one that wholeNumber found, not npos.
    return std::atol(text.c_str() + at);
}

// The text with the n-th count or index after the first `marker` replaced by
// what `change` makes of it; "" when there is no such number.
std::string changeNumber(const std::string& text, const std::string& marker, int n,
                         const std::function<long(long)>& change)
{
    const size_t from = text.find(marker);
    // Counting starts at the marker itself, so a marker containing a whole number followed by ';'
    // or ',' would shift every place by one.
    const size_t at = from == std::string::npos ? from : wholeNumber(text, from, n);
    if (at == std::string::npos)
        return "";
    // This cannot be npos, because wholeNumber accepts a number only when a ';' or ',' follows it.
    const size_t stop = text.find_first_not_of("0123456789", at);
    // The new number may be longer or shorter than the old one: adding 1 to "9;" gives "10;", and
    // the text behind it moves along unchanged.
    return text.substr(0, at) + std::to_string(change(valueAt(text, at))) + text.substr(stop);
}

std::string plus(const std::string& text, const std::string& marker, int n, long delta)
{
    // Changing a count this way leaves its list alone, so with a delta of 1 a list of 100 entries
    // claims 101 and the two no longer agree.
    return changeNumber(text, marker, n, [delta](long v) { return v + delta; });
}

// The count of a list after the marker (its first number), and the text with
// the number `offset` places after the list's entries (of `perEntry` numbers
// each) set to what `change` makes of it and that count.
std::string changeAfterList(const std::string& text, const std::string& marker, int perEntry,
                            int offset, const std::function<long(long, long)>& change)
{
    const size_t from = text.find(marker);
    if (from == std::string::npos)
        return "";
    // The count is read from the text rather than written into the test, so the damage still lands
    // just past the end when the meshes are generated anew with other sizes.
    const long count = valueAt(text, wholeNumber(text, from, 0));
    // The 1 steps over the count itself. With perEntry 0 and offset 2, number 3 is changed: after
    // the vertex count (0), the face count (1) and the "3" (2) comes the first corner. perEntry is
    // 0 for lists whose entries hold no whole numbers, since wholeNumber passes over those by
    // itself.
    return changeNumber(text, marker, static_cast<int>(1 + count * perEntry + offset),
                        [&](long v) { return change(v, count); });
}

// The first corner of the first triangle set to one past the end of what it
// indexes: the vertices of the mesh, or the normals.
std::string firstCornerPastTheEnd(const std::string& text, const std::string& marker)
{
    // Vertex and normal values are not whole numbers: the list's count is
    // followed by the face count, then "3", then the first corner.
    return changeAfterList(text, marker, 0, 2, [](long, long count) { return count; });
}

std::string replaceFirst(const std::string& text, const std::string& from, const std::string& to,
                         size_t after = 0)
{
    // An `after` of npos comes from a marker that was not found, and it ends in the same "" as a
    // missing `from`. Callers can therefore pass the result of find straight in.
    const size_t at = after == std::string::npos ? after : text.find(from, after);
    if (at == std::string::npos)
        return "";
    return text.substr(0, at) + to + text.substr(at + from.size());
}

std::string cut(const std::string& text, double fraction)
{
    // The product is rounded down to whole bytes, so 15 % of 1001 bytes keeps 150. The cut may
    // fall anywhere, even inside a number or a name.
    return text.substr(0, static_cast<size_t>(text.size() * fraction));
}

struct Damage
{
    // File and description together form the test's name, so no two rows may share both.
    const char* file;
    const char* what;
    std::function<std::string(const std::string&)> make; // "" when the damage has no place
};

using Text = const std::string&;

// Places count from 0 over the whole numbers behind the marker. In "SkinWeights {" 0 is the number
// of weights and 1 the first vertex index; in "AnimationKey {" 0 is the key type, 1 the number of
// keys, 2 the first time and 3 the number of values in that key, so 16 becomes 15. The blanks in "
// Mesh " keep the search from stopping at longer names such as "MeshNormals". A new row needs an
// edit that makes the file wrong, not merely different.
const Damage kDamages[] = {
    {"vumo.x", "cut at 15 %", [](Text t) { return cut(t, 0.15); }},
    {"vumo.x", "cut at 20 %", [](Text t) { return cut(t, 0.20); }},
    {"vumo.x", "cut at 21 %", [](Text t) { return cut(t, 0.21); }},
    {"vumo.x", "cut in half", [](Text t) { return cut(t, 0.5); }},
    {"vumo.x", "cut in the animation", [](Text t) { return cut(t, 0.99); }},
    {"vumo.x", "cut after a number", [](Text t) { return t.substr(0, t.rfind(';')); }},
    {"coach_gun.x", "cut at 15 %", [](Text t) { return cut(t, 0.15); }},
    {"coach_gun.x", "cut at 20 %", [](Text t) { return cut(t, 0.20); }},
    {"coach_gun.x", "cut in half", [](Text t) { return cut(t, 0.5); }},
    {"coach_gun.x", "header only", [](Text) { return std::string("xof 0303txt 0032\n"); }},
    {"vumo.x", "face index past the vertices",
     [](Text t) { return firstCornerPastTheEnd(t, " Mesh "); }},
    {"coach_gun.x", "face index past the vertices",
     [](Text t) { return firstCornerPastTheEnd(t, " Mesh "); }},
    {"vumo.x", "normal index past the normals",
     [](Text t) { return firstCornerPastTheEnd(t, "MeshNormals {"); }},
    {"vumo.x", "material index past the materials",
     [](Text t)
     { return changeAfterList(t, "MeshMaterialList {", 0, 1, [](long, long n) { return n; }); }},
    {"vumo.x", "skin weight on a vertex past the end",
     [](Text t) { return plus(t, "SkinWeights {", 1, 1000000); }},
    {"vumo.x", "skin on a bone that is not there",
     [](Text t) { return replaceFirst(t, "\"Hips\";", "\"Nobody\";"); }},
    {"vumo.x", "animation of a frame that is not there",
     [](Text t) { return replaceFirst(t, "{Hips}", "{Nobody}"); }},
    {"vumo.x", "a frame name given twice",
     [](Text t) {
         // A whole second "Chest" frame inside the first.
         const size_t at = t.find("Frame Chest {");
         // The first "}" with a line end behind the frame's opening closes its matrix, which comes
         // before any child frame.
         const size_t matrixEnd = at == std::string::npos ? at : t.find("}\n", at);
         if (matrixEnd == std::string::npos)
             return std::string();
         // The 2 takes in the "}" and its line end; the added "}" closes the copied frame. The
         // copy goes in right behind the original matrix, so the braces still balance and the
         // repeated name is the only fault.
         const std::string copy = t.substr(at, matrixEnd + 2 - at) + "}\n";
         return t.substr(0, matrixEnd + 2) + copy + t.substr(matrixEnd + 2);
     }},
    {"vumo.x", "one vertex more counted", [](Text t) { return plus(t, " Mesh ", 0, 1); }},
    {"vumo.x", "one vertex fewer counted", [](Text t) { return plus(t, " Mesh ", 0, -1); }},
    {"coach_gun.x", "a huge vertex count",
     [](Text t) { return changeNumber(t, " Mesh ", 0, [](long) { return 999999999; }); }},
    {"coach_gun.x", "one face fewer counted", [](Text t) { return plus(t, " Mesh ", 1, -1); }},
    {"coach_gun.x", "one normal more counted",
     [](Text t) { return plus(t, "MeshNormals {", 0, 1); }},
    {"coach_gun.x", "normals for one face fewer",
     [](Text t) { return plus(t, "MeshNormals {", 1, -1); }},
    {"coach_gun.x", "one texture coordinate fewer counted",
     [](Text t) { return plus(t, "MeshTextureCoords {", 0, -1); }},
    {"coach_gun.x", "one vertex colour more counted",
     [](Text t) { return plus(t, "MeshVertexColors {", 0, 1); }},
    {"coach_gun.x", "one material more counted",
     [](Text t) { return plus(t, "MeshMaterialList {", 0, 1); }},
    {"coach_gun.x", "material list for one face more",
     [](Text t) { return plus(t, "MeshMaterialList {", 1, 1); }},
    {"vumo.x", "one skin weight more counted",
     [](Text t) { return plus(t, "SkinWeights {", 0, 1); }},
    {"vumo.x", "one animation key more counted",
     [](Text t) { return plus(t, "AnimationKey {", 1, 1); }},
    {"vumo.x", "animation key with fifteen values",
     [](Text t) { return plus(t, "AnimationKey {", 3, -1); }},
    {"vumo.x", "unclosed animation set", [](Text t) { return t.substr(0, t.rfind('}')); }},
    {"coach_gun.x", "unclosed frame", [](Text t) { return t.substr(0, t.rfind('}')); }},
    {"coach_gun.x", "unclosed normals",
     [](Text t) { return replaceFirst(t, "  }\n", "", t.find("MeshNormals {")); }},
    {"coach_gun.x", "unclosed material",
     [](Text t) { return replaceFirst(t, "}\n   }\n", "}\n", t.find("TextureFilename {")); }},
    {"coach_gun.x", "a number with an exponent",
     [](Text t) { return replaceFirst(t, "1.000000,", "1.0e+38,"); }},
    {"coach_gun.x", "a number cut to its sign",
     [](Text t) { return replaceFirst(t, "-0.032000;", "-;"); }},
    {"coach_gun.x", "a comment",
     [](Text t) { return replaceFirst(t, "\n\nFrame", "\n// x\nFrame"); }},
    {"coach_gun.x", "a NUL in the vertices",
     [](Text t)
     {
         // The length is given because a string made from a plain literal would end at the NUL.
         // The literal is split so that the zeros behind "\0" are not read as part of the escape.
         // Three characters, the NUL and four zeros make 8, as long as "0.130000", so the file
         // keeps its size.
         return replaceFirst(t, "0.130000",
                             std::string("0.1\0"
                                         "0000",
                                         8));
     }},
    {"coach_gun.x", "a texture outside the data folder",
     [](Text t) { return replaceFirst(t, "\"coach_gun.png\"", "\"../coach_gun.png\""); }},
    {"coach_gun.x", "binary header", [](Text t) { return replaceFirst(t, "txt", "bin"); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage;
// without it a failure would print the raw bytes of the row.
void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.file << ", " << damage.what;
}

class DamagedMesh : public ::testing::TestWithParam<Damage>
{
};
} // namespace

TEST(MeshGuard, PassesTheGeneratedMeshes)
{
    for (const char* name : kMeshFiles)
    {
        const std::string text = readFile(dataFile(name));
        ASSERT_FALSE(text.empty()) << name;
        const char* fault = nullptr;
        // The message is put together only when the check fails, after the call has had its chance
        // to set `fault`.
        EXPECT_TRUE(meshTextIntact(text.data(), text.size(), &fault)) << name << ": " << fault;
    }
}

TEST_P(DamagedMesh, IsRefused)
{
    const Damage& damage = GetParam();
    const std::string real = readFile(dataFile(damage.file));
    ASSERT_FALSE(real.empty());
    const std::string damaged = damage.make(real);
    // These two checks keep a row from passing for the wrong reason: if the generator changes its
    // layout, an edit that no longer finds its place fails here instead of testing an empty or
    // undamaged text.
    ASSERT_FALSE(damaged.empty()) << "the damage found no place in " << damage.file;
    ASSERT_NE(damaged, real);
    EXPECT_FALSE(meshTextIntact(damaged.data(), damaged.size()));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedMesh, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info)
                         {
                             std::string name =
                                 std::string(info.param.file) + "_" + info.param.what;
                             // GoogleTest allows only letters, digits and underscores in a name,
                             // so "vumo.x_cut at 15 %" becomes "vumo_x_cut_at_15__". The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Through the scene manager: what passes loads just as an unchecked load does,
// what fails gives null and leaves nothing in the mesh cache.
TEST(MeshGuard, LoadsWhatPassesAsTheEngineDoesAndNothingElse)
{
    NullDevice nd;
    TempDir dir;
    for (const char* name : kMeshFiles)
    {
        const std::string text = readFile(dataFile(name));
        writeFile(dir.file(name), text);
        scene::IAnimatedMesh* checked = loadCheckedMesh(nd.smgr, dir.file(name).c_str());
        ASSERT_NE(checked, nullptr) << name;
        // The same pointer shows that the second call got the mesh from the cache and did not load
        // it again.
        EXPECT_EQ(loadCheckedMesh(nd.smgr, dir.file(name).c_str()), checked) << "cached";
        // The mesh cache goes by file name. Loading from the data folder instead of the temporary
        // copy makes the engine read the file itself; the same path would return `checked`, and
        // the comparison would prove nothing.
        scene::IAnimatedMesh* plain = nd.smgr->getMesh(dataFile(name).c_str());
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(checked->getFrameCount(), plain->getFrameCount()) << name;
        // The counts must agree before the loop, which uses one index for the buffers of both
        // meshes.
        ASSERT_EQ(checked->getMeshBufferCount(), plain->getMeshBufferCount()) << name;
        for (u32 i = 0; i < plain->getMeshBufferCount(); ++i)
        {
            EXPECT_EQ(checked->getMeshBuffer(i)->getVertexCount(),
                      plain->getMeshBuffer(i)->getVertexCount());
            EXPECT_EQ(checked->getMeshBuffer(i)->getIndexCount(),
                      plain->getMeshBuffer(i)->getIndexCount());
        }

        // The cut file needs a name of its own, because the intact mesh is already cached under
        // the plain one and would be found by the lookup below.
        const std::string cutName = std::string("cut_") + name;
        writeFile(dir.file(cutName), cut(text, 0.15));
        EXPECT_EQ(loadCheckedMesh(nd.smgr, dir.file(cutName).c_str()), nullptr) << cutName;
        EXPECT_EQ(nd.smgr->getMeshCache()->getMeshByName(dir.file(cutName).c_str()), nullptr);
    }
    EXPECT_EQ(loadCheckedMesh(nd.smgr, dir.file("missing.x").c_str()), nullptr);
}

namespace
{
// A folder the game can run in: every data file linked, one replaced.
struct FolderWithDamagedFile
{
    TempDir dir;
    FolderWithDamagedFile(const std::string& name, const std::string& content)
    {
        const std::string data = dir.file("data");
        mkdir(data.c_str(), 0755);
        DIR* source = opendir((std::string(SKARROW_SOURCE_DIR) + "/data").c_str());
        // If the data folder cannot be opened the loop ends at once, and the folder holds nothing
        // but the damaged file.
        while (dirent* entry = source ? readdir(source) : nullptr)
        {
            const std::string file = entry->d_name;
            // The damaged file must not be linked: the write below would follow the link and
            // overwrite the real mesh in the source tree. Link targets are resolved from the
            // link's own folder, so the source directory has to be an absolute path.
            if (file != "." && file != ".." && file != name)
                symlink(dataFile(file).c_str(), (data + "/" + file).c_str());
        }
        if (source)
            closedir(source);
        writeFile(data + "/" + name, content);
    }
};

struct CutAsset
{
    // The name is relative to the data folder, while the message is the complete line expected
    // from the game, without its line end.
    const char* file;
    const char* message;
};

void PrintTo(const CutAsset& asset, std::ostream* out)
{
    *out << asset.file;
}

class GameWithCutMesh : public ::testing::TestWithParam<CutAsset>
{
};
} // namespace

// The detailed Vumo cut at 15 % used to crash the engine's loader (SIGSEGV).
TEST_P(GameWithCutMesh, SaysWhichFileInOneLineAndExits1)
{
    const CutAsset asset = GetParam();
    // The display and the folder are declared before the game and so are destroyed after it; the
    // process never outlives what it runs on.
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    FolderWithDamagedFile folder(asset.file, cut(readFile(dataFile(asset.file)), 0.15));

    GameProcess game(folder.dir.path(), xvfb.display(),
                     {"-t", "20", "-a", "5", "-r", "320x240", "-m"});
    // Checking the exit code for exactly 1 tells an orderly refusal from a crash as well as from a
    // normal end.
    ASSERT_EQ(game.wait(120), 1) << game.output();
    const std::string output = game.output();
    // The added line end makes sure that nothing follows the message on its line.
    const std::string line = std::string(asset.message) + "\n";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find("Done."), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, GameWithCutMesh,
    ::testing::Values(CutAsset{"vumo.x", "Could not load the character model \"data/vumo.x\""},
                      CutAsset{"vumo_low.x",
                               "Could not load the character model \"data/vumo_low.x\""},
                      CutAsset{"coach_gun.x", "Could not load the gun model \"data/coach_gun.x\""}),
    [](const ::testing::TestParamInfo<CutAsset>& info)
    {
        std::string name = info.param.file;
        // Cutting at the point turns "vumo_low.x" into "vumo_low", which GoogleTest accepts as a
        // name.
        return name.substr(0, name.find('.'));
    });
