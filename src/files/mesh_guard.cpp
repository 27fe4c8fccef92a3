/*
 * Checks the text of a .x mesh from end to end before the engine parses it. loadCheckedMesh reads
 * a file into memory, passes it to meshTextIntact and, if it is accepted, hands the same buffer to
 * the engine. MeshText does the checking by recursive descent: check() reads the top-level objects
 * and calls a method for each kind, which reads on to the closing brace. The methods share one
 * cursor, p, which only moves forward, and the first failure ends the check with its reason in
 * fault. Frame names and the references to them are gathered on the way and compared at the end.
 */
#include "mesh_guard.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// Far larger than any mesh of ours (the detailed Vumo is about 600 KB).
const long kMaxMeshBytes = 16 << 20;
// Applied to object kinds and names by name() and to file and bone names by quoted().
const size_t kMaxNameLength = 64;
// Bounds the recursion of frame(), and with it the stack a nested file can use. The outermost
// frame has depth 0, so 33 levels pass and a 34th is refused.
const int kMaxFrameDepth = 32;
// Nine digits keep every integer inside 32 bits; the engine scales a fraction
// by a short table of powers of ten, so its digits are bounded too.
const int kMaxDigits = 9;
// The fewest bytes each kind of entry takes, "0;0;0;" for a vector: a count
// that promises more entries than the rest of the file can hold is refused
// before anything is read or reserved for it.
const size_t kVectorBytes = 6;
// "3;0,0,0;" without the list separator. These sizes may be too low but never too high, or fits()
// would refuse a good file.
const size_t kTriangleBytes = 8;
const size_t kCoordsBytes = 4;
// A vertex index and four channels, each at least one digit and one separator.
const size_t kColourBytes = 10;
const size_t kIndexBytes = 2;
// Below the true minimum: eleven numbers with their separators take 25 bytes and "Material{}"
// another 10, 35 in all.
const size_t kMaterialBytes = 30;
const u32 kTriangle = 3;

// Does not depend on the locale and takes negative chars, unlike the C library's isspace.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || isDigit(c);
}

// "," between the entries of a list, ";" after the last one.
const char* listEnd(u32 i, u32 count)
{
    // With three entries, i = 0 and 1 give "," and i = 2 gives ";".
    return i + 1 < count ? "," : ";";
}

// Values per animation key by key type: rotation, scale, position, and the
// two matrix types.
const u32 kKeyValues[] = {4, 3, 3, 16, 16};

// The file as the asset tool writes it, read with the separators in the places
// it puts them, so the engine's own reading never falls out of step.
class MeshText
{
public:
    // The text is borrowed, so it must outlive this object. It needs no closing NUL, as reads are
    // bounded by end.
    MeshText(const char* text, size_t size) : p(text), end(text + size) {}

    // To be called once per object: it uses up the text and fills frames, bones and meshes.
    bool check();
    // Points to a string literal, so it stays valid after this object is gone. Null until
    // something fails.
    const char* fault = nullptr;

private:
    bool fail(const char* why)
    {
        // The innermost method fails first and knows the exact reason; callers that fail again
        // while returning must not overwrite it.
        if (!fault)
            fault = why;
        return false;
    }

    void skipSpace()
    {
        while (p < end && isSpace(*p))
            ++p;
    }

    bool atEnd()
    {
        skipSpace();
        return p == end;
    }

    bool take(char c)
    {
        // White space is passed over even when c does not follow, but another character stays
        // unread. That lets the loops probe for '}' and then read a name from the same place.
        skipSpace();
        if (p < end && *p == c)
        {
            ++p;
            return true;
        }
        return false;
    }

    bool follows(const char* text)
    {
        const size_t length = std::strlen(text);
        // Skips no white space, so a separator must touch what it closes. The length is compared
        // first to keep memcmp inside the buffer. An empty text matches everywhere, which is how
        // the default for "then" asks for nothing more.
        if (static_cast<size_t>(end - p) < length || std::memcmp(p, text, length) != 0)
            return false;
        p += length;
        return true;
    }

    bool fits(u32 count, size_t entryBytes) const
    {
        // Divides instead of multiplying, so a huge count cannot overflow: with 60 bytes left and
        // 6 per entry, 10 passes and 11 is refused.
        return count <= static_cast<size_t>(end - p) / entryBytes;
    }

    bool digits(u32* value);
    bool integer(u32& value, const char* after, const char* then = "");
    bool real(const char* after, const char* then = "");
    bool vector(const char* then);
    bool matrix(const char* then = "");
    bool name(std::string& out);
    bool quoted(std::string& out);
    bool open(bool named);
    bool close();
    bool triangles(u32 count, u32 indexLimit);

    bool frame(int depth);
    bool mesh();
    bool normals(u32 faces);
    bool textureCoords(u32 vertices);
    bool vertexColours(u32 vertices);
    bool materialList(u32 faces);
    bool material();
    bool skinHeader();
    bool skinWeights(u32 vertices);
    bool animationSet();
    bool animation();
    bool animationKey();

    const char* p;
    const char* end;
    // The engine finds a frame's joint by its name: a name given twice would
    // make a joint its own ancestor, and posing it would recurse for ever.
    std::set<std::string> frames;
    // Only collected while reading, since a skin or animation may come before the frame it names.
    std::vector<std::string> bones; // frames named by skins and animations
    int meshes = 0;
};

// One to nine digits; the value when asked for.
bool MeshText::digits(u32* value)
{
    u32 v = 0;
    int count = 0;
    while (p < end && isDigit(*p))
    {
        // The tenth digit is refused before it is added, so v is at most 999999999 and cannot
        // wrap.
        if (++count > kMaxDigits)
            return fail("a number with too many digits");
        v = v * 10 + static_cast<u32>(*p - '0');
        ++p;
    }
    if (value)
        *value = v;
    return count > 0 || fail("a number expected");
}

bool MeshText::integer(u32& value, const char* after, const char* then)
{
    // No sign is accepted here: "-1" fails because digits() finds none, so counts and indices are
    // never negative.
    skipSpace();
    if (!digits(&value))
        return false;
    return (follows(after) && follows(then)) || fail("a separator missing after a number");
}

bool MeshText::real(const char* after, const char* then)
{
    skipSpace();
    // Accepts "-12.5", but not "+1", ".5", "1." or "1e5": a digit must stand on both sides of the
    // point, and an exponent fails as a missing separator.
    if (p < end && *p == '-')
        ++p;
    if (!digits(nullptr))
        return false;
    if (p < end && *p == '.')
    {
        ++p;
        if (!digits(nullptr))
            return false;
    }
    return (follows(after) && follows(then)) || fail("a separator missing after a number");
}

bool MeshText::vector(const char* then)
{
    // Each component has its own ';' and the list separator follows the third: "1;2;3;," between
    // entries, "1;2;3;;" at the end.
    return real(";") && real(";") && real(";", then);
}

bool MeshText::matrix(const char* then)
{
    // Fifteen values closed by commas, then the sixteenth by ";;".
    for (int i = 0; i < 15; ++i)
    {
        if (!real(","))
            return false;
    }
    return real(";;", then);
}

bool MeshText::name(std::string& out)
{
    skipSpace();
    const char* start = p;
    // Loops that wait for '}' end here when the text runs out: take() fails, and then so does
    // this.
    if (p == end)
        return fail("the file ends inside an object");
    if (!isNameStart(*p))
        return fail("a name expected");
    while (p < end && isNameChar(*p))
        ++p;
    if (static_cast<size_t>(p - start) > kMaxNameLength)
        return fail("a name too long");
    // The engine's names run to a blank or a brace.
    if (p < end && !isSpace(*p) && *p != '{' && *p != '}')
        return fail("a name with a stray character");
    out.assign(start, p);
    return true;
}

// A quoted file or bone name and its ';': letters, digits, '_', '-' and '.',
// not starting with a dot, so it can name nothing outside the mesh's folder.
bool MeshText::quoted(std::string& out)
{
    if (!take('"'))
        return fail("a quoted name expected");
    const char* start = p;
    while (p < end && (isNameChar(*p) || *p == '-' || *p == '.'))
        ++p;
    const size_t length = static_cast<size_t>(p - start);
    // A character outside the set, such as '/', merely ends the loop above; the closing quote is
    // then missing and the last line refuses the name.
    if (length == 0 || length > kMaxNameLength || *start == '.')
        return fail("a bad quoted name");
    out.assign(start, p);
    return follows("\";") || fail("a quoted name not closed by \";");
}

// The opening of an object whose kind was just read: its name, when it has or
// must have one, and '{'.
bool MeshText::open(bool named)
{
    skipSpace();
    std::string ignored;
    // With named false a name is still allowed, and is checked and dropped. At the end of the text
    // the name is skipped and take() reports the failure.
    if ((named || (p < end && *p != '{')) && !name(ignored))
        return false;
    return take('{') || fail("an object not opened by '{'");
}

bool MeshText::close()
{
    return take('}') || fail("an object not closed where its data ends");
}

bool MeshText::triangles(u32 count, u32 indexLimit)
{
    // Serves both the mesh's faces, with the vertex count as limit, and the normals' faces, with
    // the normal count. With a limit of 4, indices 0 to 3 pass.
    for (u32 i = 0; i < count; ++i)
    {
        u32 corners = 0;
        if (!integer(corners, ";"))
            return false;
        if (corners != kTriangle)
            return fail("a face that is not a triangle");
        for (u32 c = 0; c < kTriangle; ++c)
        {
            u32 index = 0;
            // The third corner closes the face and also carries the list separator: "3;0,1,2;,"
            // or, for the last face, "3;0,1,2;;".
            if (!(c + 1 < kTriangle ? integer(index, ",") : integer(index, ";", listEnd(i, count))))
                return false;
            if (index >= indexLimit)
                return fail("a face index out of range");
        }
    }
    return true;
}

bool MeshText::check()
{
    static const char kHeader[] = "xof 0303txt 0032";
    const size_t headerLength = sizeof(kHeader) - 1;
    // The engine skips the rest of the header's line unread.
    if (static_cast<size_t>(end - p) <= headerLength ||
        std::memcmp(p, kHeader, headerLength) != 0 ||
        (p[headerLength] != '\n' && p[headerLength] != '\r'))
        return fail("not a text .x file of ours");
    p += headerLength;
    while (!atEnd())
    {
        std::string kind;
        if (!name(kind))
            return false;
        bool ok = false;
        if (kind == "Frame")
            ok = frame(0);
        else if (kind == "Mesh")
            ok = mesh();
        else if (kind == "AnimationSet")
            ok = animationSet();
        else
            return fail("an object the game does not use");
        if (!ok)
            return false;
    }
    if (meshes == 0)
        return fail("no mesh");
    // Done last, when every frame of the file is known, so the order of frames and their users
    // does not matter.
    for (const std::string& bone : bones)
    {
        if (frames.count(bone) == 0)
            return fail("a skin or animation names a frame that is not there");
    }
    return true;
}

bool MeshText::frame(int depth)
{
    if (depth > kMaxFrameDepth)
        return fail("frames nested too deep");
    std::string frameName, kind;
    if (!name(frameName) || !take('{'))
        return fail("a frame without a name");
    // insert() reports whether the name was new. The set covers the whole file, so a name may not
    // return even in another branch.
    if (!frames.insert(frameName).second)
        return fail("a frame name given twice");
    // The matrix must come first, ahead of child frames and meshes.
    if (!name(kind) || kind != "FrameTransformMatrix")
        return fail("a frame without its matrix");
    if (!open(false) || !matrix() || !close())
        return false;
    while (!take('}'))
    {
        if (!name(kind))
            return false;
        bool ok = false;
        if (kind == "Frame")
            ok = frame(depth + 1);
        else if (kind == "Mesh")
            ok = mesh();
        else
            return fail("an object a frame does not hold");
        if (!ok)
            return false;
    }
    return true;
}

bool MeshText::mesh()
{
    if (!open(false))
        return false;
    u32 vertices = 0;
    if (!integer(vertices, ";"))
        return false;
    // Runs before the loop so that a false count is refused at once. Zero is refused too, so later
    // parts can rely on at least one vertex.
    if (vertices == 0 || !fits(vertices, kVectorBytes))
        return fail("a vertex count the file cannot hold");
    for (u32 i = 0; i < vertices; ++i)
    {
        if (!vector(listEnd(i, vertices)))
            return false;
    }
    u32 faces = 0;
    if (!integer(faces, ";"))
        return false;
    if (faces == 0 || !fits(faces, kTriangleBytes))
        return fail("a face count the file cannot hold");
    if (!triangles(faces, vertices))
        return false;

    // Each part at most once, skin weights once a bone.
    bool seen[5] = {false, false, false, false, false};
    // The order here is the one the choice of method below goes by, and seen uses the same index:
    // a new part has to be added in all three places.
    const char* const parts[5] = {"MeshNormals", "MeshTextureCoords", "MeshVertexColors",
                                  "MeshMaterialList", "XSkinMeshHeader"};
    while (!take('}'))
    {
        std::string kind;
        if (!name(kind))
            return false;
        // Handled ahead of the table because it may repeat, and the table allows each part only
        // once.
        if (kind == "SkinWeights")
        {
            if (!skinWeights(vertices))
                return false;
            continue;
        }
        int part = 0;
        while (part < 5 && kind != parts[part])
            ++part;
        if (part == 5)
            return fail("an object a mesh does not hold");
        if (seen[part])
            return fail("a mesh part given twice");
        seen[part] = true;
        const bool ok = part == 0   ? normals(faces)
                        : part == 1 ? textureCoords(vertices)
                        : part == 2 ? vertexColours(vertices)
                        : part == 3 ? materialList(faces)
                                    : skinHeader();
        if (!ok)
            return false;
    }
    ++meshes;
    return true;
}

bool MeshText::normals(u32 faces)
{
    if (!open(false))
        return false;
    u32 count = 0;
    if (!integer(count, ";"))
        return false;
    if (count == 0 || !fits(count, kVectorBytes))
        return fail("a normal count the file cannot hold");
    for (u32 i = 0; i < count; ++i)
    {
        if (!vector(listEnd(i, count)))
            return false;
    }
    u32 normalFaces = 0;
    if (!integer(normalFaces, ";"))
        return false;
    // Must equal the mesh's own face count, which has already passed fits(). The indices that
    // follow point into the normals, not the vertices, hence count as the limit.
    if (normalFaces != faces)
        return fail("normals for a different number of faces");
    return triangles(normalFaces, count) && close();
}

bool MeshText::textureCoords(u32 vertices)
{
    if (!open(false))
        return false;
    u32 count = 0;
    if (!integer(count, ";"))
        return false;
    // Exactly one pair for each vertex; as a mesh has at least one vertex, zero is refused here as
    // well.
    if (count != vertices || !fits(count, kCoordsBytes))
        return fail("texture coordinates for a different number of vertices");
    for (u32 i = 0; i < count; ++i)
    {
        if (!real(";") || !real(";", listEnd(i, count)))
            return false;
    }
    return close();
}

bool MeshText::vertexColours(u32 vertices)
{
    if (!open(false))
        return false;
    u32 count = 0;
    if (!integer(count, ";"))
        return false;
    // Fewer colours than vertices are accepted, even none, since each entry names its own vertex.
    if (count > vertices || !fits(count, kColourBytes))
        return fail("more vertex colours than vertices");
    for (u32 i = 0; i < count; ++i)
    {
        u32 vertex = 0;
        if (!integer(vertex, ";"))
            return false;
        if (vertex >= vertices)
            return fail("a vertex colour for a vertex that is not there");
        if (!real(";") || !real(";") || !real(";") || !real(";;", listEnd(i, count)))
            return false;
    }
    return close();
}

bool MeshText::materialList(u32 faces)
{
    if (!open(false))
        return false;
    // Two counts come first: the materials, then the faces that are given one. The face indices
    // follow, and the materials themselves come last.
    u32 materials = 0, listed = 0;
    if (!integer(materials, ";"))
        return false;
    if (materials == 0 || !fits(materials, kMaterialBytes))
        return fail("a material count the file cannot hold");
    if (!integer(listed, ";"))
        return false;
    if (listed != faces || !fits(listed, kIndexBytes))
        return fail("materials for a different number of faces");
    for (u32 i = 0; i < listed; ++i)
    {
        u32 index = 0;
        if (!integer(index, listEnd(i, listed)))
            return false;
        if (index >= materials)
            return fail("a face material out of range");
    }
    // Exactly as many as counted; one more would make close() fail.
    for (u32 i = 0; i < materials; ++i)
    {
        std::string kind;
        if (!name(kind) || kind != "Material")
            return fail("fewer materials than counted");
        if (!material())
            return false;
    }
    return close();
}

bool MeshText::material()
{
    if (!open(false))
        return false;
    if (!real(";") || !real(";") || !real(";") || !real(";;")) // diffuse
        return false;
    if (!real(";")) // power
        return false;
    // Both have three channels, against four for the diffuse colour.
    for (int colour = 0; colour < 2; ++colour) // specular, emissive
    {
        if (!real(";") || !real(";") || !real(";;"))
            return false;
    }
    if (take('}'))
        return true;
    std::string kind, file;
    if (!name(kind) || kind != "TextureFilename")
        return fail("an object a material does not hold");
    // The first close() ends the texture's object, the second the material, so nothing may follow
    // the texture name.
    return open(false) && quoted(file) && close() && close();
}

bool MeshText::skinHeader()
{
    if (!open(false))
        return false;
    u32 value = 0;
    // The three numbers are only checked for form; nothing is compared with them later.
    return integer(value, ";") && integer(value, ";") && integer(value, ";") && close();
}

bool MeshText::skinWeights(u32 vertices)
{
    if (!open(false))
        return false;
    std::string bone;
    if (!quoted(bone))
        return false;
    bones.push_back(bone);
    u32 count = 0;
    if (!integer(count, ";"))
        return false;
    // Each weight needs an index and a value, at least two bytes each. The two lists follow one
    // another, all indices and then all values, so one count governs both loops.
    if (count > vertices || !fits(count, 2 * kIndexBytes))
        return fail("a weight count the file cannot hold");
    for (u32 i = 0; i < count; ++i)
    {
        u32 vertex = 0;
        if (!integer(vertex, listEnd(i, count)))
            return false;
        if (vertex >= vertices)
            return fail("a weight for a vertex that is not there");
    }
    for (u32 i = 0; i < count; ++i)
    {
        if (!real(listEnd(i, count)))
            return false;
    }
    // The bone's matrix comes after the weights, even when the count is 0.
    return matrix() && close();
}

bool MeshText::animationSet()
{
    if (!open(false))
        return false;
    // An empty set passes, while an animation inside it needs at least one key.
    while (!take('}'))
    {
        std::string kind;
        if (!name(kind) || kind != "Animation")
            return fail("an object an animation set does not hold");
        if (!animation())
            return false;
    }
    return true;
}

bool MeshText::animation()
{
    if (!open(false))
        return false;
    std::string bone;
    // The frame is given as a reference in braces, "{name}", unlike the quoted name in skin
    // weights. Both go into bones and are checked alike.
    if (!take('{') || !name(bone) || !take('}'))
        return fail("an animation without its frame");
    bones.push_back(bone);
    int keys = 0;
    while (!take('}'))
    {
        std::string kind;
        if (!name(kind) || kind != "AnimationKey")
            return fail("an object an animation does not hold");
        if (!animationKey())
            return false;
        ++keys;
    }
    return keys > 0 || fail("an animation without keys");
}

bool MeshText::animationKey()
{
    if (!open(false))
        return false;
    u32 type = 0, count = 0;
    if (!integer(type, ";"))
        return false;
    // Has to come before the table is indexed: only types 0 to 4 have an entry.
    if (type >= sizeof(kKeyValues) / sizeof(kKeyValues[0]))
        return fail("an unknown animation key type");
    const u32 values = kKeyValues[type];
    if (!integer(count, ";"))
        return false;
    // A key has a time, its number of values and the values, each at least two bytes: 4 + 4 * 2 =
    // 12 for a rotation.
    if (count == 0 || !fits(count, 2 * kIndexBytes + values * kIndexBytes))
        return fail("a key count the file cannot hold");
    u32 previous = 0;
    for (u32 i = 0; i < count; ++i)
    {
        u32 time = 0, given = 0;
        if (!integer(time, ";") || !integer(given, ";"))
            return false;
        // Times must strictly rise, so 0, 10, 10 is refused. The first key is exempt, as its time
        // may be 0, the same as the starting value of previous.
        if (i > 0 && time <= previous)
            return fail("animation keys out of order");
        // Each key repeats its number of values; it must match the type, because the loop below
        // reads by the type.
        if (given != values)
            return fail("an animation key with the wrong number of values");
        previous = time;
        // Values run with commas, the last closed by ";;" and the list end.
        for (u32 v = 0; v + 1 < values; ++v)
        {
            if (!real(","))
                return false;
        }
        if (!real(";;", listEnd(i, count)))
            return false;
    }
    return close();
}
} // namespace

bool meshTextIntact(const char* text, size_t size, const char** fault)
{
    MeshText mesh(text, size);
    const bool intact = text && mesh.check();
    // A null text fails without a reason from the checker, so a general one is given. On success
    // the caller's pointer is reset to null.
    if (fault)
        *fault = intact ? nullptr : (mesh.fault ? mesh.fault : "nothing to read");
    return intact;
}

scene::IAnimatedMesh* loadCheckedMesh(scene::ISceneManager* smgr, const io::path& file)
{
    // A mesh already in the cache is returned without opening or checking the file again.
    if (scene::IAnimatedMesh* cached = smgr->getMeshCache()->getMeshByName(file))
        return cached;
    io::IFileSystem* fs = smgr->getFileSystem();
    io::IReadFile* in = fs->createAndOpenFile(file);
    if (!in)
        return nullptr;
    std::vector<char> text;
    const long size = in->getSize();
    // An empty or oversized file leaves text empty, as does a short read below, so one test after
    // the drop covers all three.
    if (size > 0 && size <= kMaxMeshBytes)
    {
        text.resize(static_cast<size_t>(size));
        if (in->read(text.data(), static_cast<u32>(size)) != size)
            text.clear();
    }
    in->drop();
    if (text.empty() || !meshTextIntact(text.data(), text.size()))
        return nullptr;
    // The engine reads the very bytes that were checked.
    io::IReadFile* checked =
        fs->createMemoryReadFile(text.data(), static_cast<s32>(text.size()), file, false);
    // The memory file only borrows text, which therefore has to live until the engine has finished
    // reading. It carries the original file name, whose extension tells the engine which loader to
    // use.
    scene::IAnimatedMesh* mesh = smgr->getMesh(checked);
    checked->drop();
    return mesh;
}
