#include "design_reader.h"

#include "scene/CTreeGenerator.h"

#include <cstring>
#include <vector>

using namespace irr;

namespace
{
// The text encodings the engine's reader tells apart by their byte-order mark.
struct Encoding
{
    unsigned unit;  // bytes per character
    bool bigEndian;
};

Encoding detectEncoding(const unsigned char* data, unsigned size)
{
    const auto starts = [&](const char* mark, unsigned length) {
        return size >= length && std::memcmp(data, mark, length) == 0;
    };
    if (starts("\x00\x00\xFE\xFF", 4))
        return {4, true};
    if (starts("\xFF\xFE\x00\x00", 4))
        return {4, false};
    if (starts("\xFE\xFF", 2))
        return {2, true};
    if (starts("\xFF\xFE", 2))
        return {2, false};
    return {1, false};
}

// Far more than any tree needs; a larger file is not a design.
const long kMaxDesignBytes = 16 << 20;

// The document as the reader's code units, in its encoding.
class DesignText
{
public:
    DesignText(const unsigned char* data, unsigned size)
        : encoding(detectEncoding(data, size)), bytes(data, data + size)
    {
        // A character cut in half would shift everything added after it out of step.
        bytes.resize((bytes.size() + encoding.unit - 1) / encoding.unit * encoding.unit, 0);
    }

    size_t size() const { return bytes.size() / encoding.unit; }
    unsigned char* data() { return bytes.data(); }
    size_t byteSize() const { return bytes.size(); }

    bool is(size_t at, char c) const
    {
        for (unsigned i = 0; i < encoding.unit; ++i)
            if (bytes[at * encoding.unit + i] != byteOf(c, i))
                return false;
        return true;
    }

    void set(size_t at, char c)
    {
        for (unsigned i = 0; i < encoding.unit; ++i)
            bytes[at * encoding.unit + i] = byteOf(c, i);
    }

    void append(char c, size_t count = 1)
    {
        const size_t at = size();
        bytes.resize(bytes.size() + count * encoding.unit);
        for (size_t i = 0; i < count; ++i)
            set(at + i, c);
    }

    void truncate(size_t length) { bytes.resize(length * encoding.unit); }

    // The first c at or after from, or size(). The C library scans for the byte
    // that holds it, many times faster than a loop over the characters.
    size_t find(char c, size_t from) const
    {
        const size_t low = encoding.bigEndian ? encoding.unit - 1 : 0;
        for (size_t byte = from * encoding.unit + low; byte < bytes.size(); ++byte)
        {
            const void* hit = std::memchr(&bytes[byte], c, bytes.size() - byte);
            if (!hit)
                break;
            byte = static_cast<const unsigned char*>(hit) - bytes.data();
            if ((byte - low) % encoding.unit == 0 && is((byte - low) / encoding.unit, c))
                return (byte - low) / encoding.unit;
        }
        return size();
    }

    size_t count(char c) const
    {
        size_t found = 0;
        for (size_t at = find(c, 0); at < size(); at = find(c, at + 1))
            ++found;
        return found;
    }

private:
    unsigned char byteOf(char c, unsigned i) const
    {
        const bool low = encoding.bigEndian ? i + 1 == encoding.unit : i == 0;
        return low ? static_cast<unsigned char>(c) : 0;
    }

    Encoding encoding;
    std::vector<unsigned char> bytes;
};

// The reader takes "<!" as a comment that ends at the '>' balancing it and
// subtracts five from its length, so a shorter one ("<!>", "<!-->") has a
// negative length: a string of four billion characters or a crash.
bool isShortComment(const DesignText& text, size_t bang)
{
    const size_t kShortest = 5; // "---->", the span after "<!" of an empty comment
    int open = 1;
    size_t end = bang + 1;
    for (; end < text.size() && end < bang + 1 + kShortest && open > 0; ++end)
        open += text.is(end, '<') ? 1 : text.is(end, '>') ? -1 : 0;
    return open == 0 && end - (bang + 1) < kShortest;
}

// "<![" is CDATA to the reader, whatever follows. Its text starts eight
// characters after the '!', and ends before the first "]]>" whose '>' is there
// or later: a '>' eight or nine characters after the '!' ends it before it
// starts, a negative length again ("<![CDA[]]>").
bool isShortCData(const DesignText& text, size_t bang)
{
    const size_t kTextStart = 8;
    for (size_t end = bang + kTextStart; end <= bang + kTextStart + 1 && end < text.size(); ++end)
        if (text.is(end, '>') && text.is(end - 1, ']') && text.is(end - 2, ']'))
            return true;
    return false;
}

// Markup too short for the reader's length arithmetic becomes "<?...>", which
// it skips like a declaration.
void defuseShortMarkup(DesignText& text)
{
    for (size_t at = text.find('<', 0); at + 1 < text.size(); at = text.find('<', at + 1))
    {
        const size_t bang = at + 1;
        if (!text.is(bang, '!'))
            continue;
        const bool cdata = bang + 1 < text.size() && text.is(bang + 1, '[');
        if (cdata ? isShortCData(text, bang) : isShortComment(text, bang))
            text.set(bang, '?');
    }
}

// XML has no NUL, and to the engine's reader the first one is the end of the
// text: it reads no node after it, and it turns big-endian text into the
// machine's order only up to it, so a guard behind a NUL would keep its
// characters byte-swapped ('>' as U+3E00) and stop no scan. Only the scans
// inside a tag run on over a NUL, straight out of the buffer. So the document
// ends at its first NUL, which may also be the zero that completes a cut
// character.
void endAtFirstNul(DesignText& text)
{
    text.truncate(text.find('\0', 0));
}

// A comment is scanned for the '>' that balances every '<' since its start, so
// one '>' per '<' closes even a comment that never ends.
void appendGuard(DesignText& text)
{
    const size_t opened = text.count('<');
    text.append('\n');
    text.append('>', opened + 1);
}
} // namespace

io::IXMLReader* createDesignReader(io::IFileSystem* fs, const void* data, unsigned size)
{
    DesignText text(static_cast<const unsigned char*>(data), size);
    endAtFirstNul(text);
    appendGuard(text);
    defuseShortMarkup(text); // a comment near the end may close inside the guard

    // The reader copies the text when it is created, so the memory file may borrow it.
    io::IReadFile* file = fs->createMemoryReadFile(text.data(), static_cast<s32>(text.byteSize()),
                                                   "design.xml", false);
    io::IXMLReader* reader = fs->createXMLReader(file);
    file->drop();
    return reader;
}

io::IXMLReader* createDesignReader(io::IFileSystem* fs, const io::path& file)
{
    io::IReadFile* in = fs->createAndOpenFile(file);
    if (!in)
        return nullptr;
    const long size = in->getSize();
    if (size > kMaxDesignBytes)
    {
        in->drop();
        return nullptr;
    }
    std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
    const bool complete =
        data.empty() || in->read(data.data(), static_cast<u32>(data.size())) == s32(data.size());
    in->drop();
    if (!complete)
        return nullptr;
    return createDesignReader(fs, data.data(), static_cast<unsigned>(data.size()));
}

namespace
{
bool loadFrom(scene::CTreeGenerator* generator, io::IXMLReader* reader)
{
    if (!reader)
        return false;
    generator->loadFromXML(reader);
    reader->drop();
    return true;
}
} // namespace

bool loadDesign(scene::CTreeGenerator* generator, io::IFileSystem* fs, const io::path& file)
{
    return loadFrom(generator, createDesignReader(fs, file));
}

bool loadDesign(scene::CTreeGenerator* generator, io::IFileSystem* fs, const void* data,
                unsigned size)
{
    return loadFrom(generator, createDesignReader(fs, data, size));
}
