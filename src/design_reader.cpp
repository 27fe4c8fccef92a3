#include "design_reader.h"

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
        while (bytes.size() % encoding.unit != 0)
            bytes.push_back(0);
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

    void append(char c)
    {
        bytes.resize(bytes.size() + encoding.unit);
        set(size() - 1, c);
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
// negative length: a string of four billion characters or a crash. Such a
// text becomes "<?...>", which the reader skips like a declaration.
void defuseShortComments(DesignText& text)
{
    const size_t kShortest = 5; // "---->", the span after "<!" of an empty comment
    for (size_t at = 0; at + 1 < text.size(); ++at)
    {
        if (!text.is(at, '<') || !text.is(at + 1, '!'))
            continue;
        if (at + 2 < text.size() && text.is(at + 2, '['))
            continue; // CDATA: read by other rules
        int open = 1;
        size_t end = at + 2;
        for (; end < text.size() && end < at + 2 + kShortest && open > 0; ++end)
            open += text.is(end, '<') ? 1 : text.is(end, '>') ? -1 : 0;
        if (open == 0 && end - (at + 2) < kShortest)
            text.set(at + 1, '?');
    }
}

// A comment is scanned for the '>' that balances every '<' since its start, so
// one '>' per '<' closes even a comment that never ends.
void appendGuard(DesignText& text)
{
    size_t opened = 0;
    for (size_t at = 0; at < text.size(); ++at)
        opened += text.is(at, '<');
    text.append('\n');
    for (size_t i = 0; i <= opened; ++i)
        text.append('>');
}
} // namespace

io::IXMLReader* createDesignReader(io::IFileSystem* fs, const void* data, unsigned size)
{
    DesignText text(static_cast<const unsigned char*>(data), size);
    appendGuard(text);
    defuseShortComments(text); // a comment near the end may close inside the guard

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
