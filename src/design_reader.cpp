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

bool isCharacter(const std::vector<unsigned char>& text, size_t at, char c, const Encoding& encoding)
{
    for (unsigned i = 0; i < encoding.unit; ++i)
    {
        const bool low = encoding.bigEndian ? i + 1 == encoding.unit : i == 0;
        if (text[at + i] != (low ? static_cast<unsigned char>(c) : 0))
            return false;
    }
    return true;
}

size_t countCharacter(const std::vector<unsigned char>& text, char c, const Encoding& encoding)
{
    size_t count = 0;
    for (size_t at = 0; at + encoding.unit <= text.size(); at += encoding.unit)
        if (isCharacter(text, at, c, encoding))
            ++count;
    return count;
}

void appendCharacter(std::vector<unsigned char>& text, char c, const Encoding& encoding)
{
    for (unsigned i = 0; i < encoding.unit; ++i)
    {
        const bool low = encoding.bigEndian ? i + 1 == encoding.unit : i == 0;
        text.push_back(low ? static_cast<unsigned char>(c) : 0);
    }
}
} // namespace

io::IXMLReader* createDesignReader(io::IFileSystem* fs, const void* data, unsigned size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const Encoding encoding = detectEncoding(bytes, size);
    std::vector<unsigned char> text(bytes, bytes + size);
    // A character cut in half would shift the guard out of step.
    while (text.size() % encoding.unit != 0)
        text.push_back(0);
    // A comment is scanned for the '>' that balances every '<' since its start, so
    // one '>' per '<' closes even a comment that never ends.
    const size_t opened = countCharacter(text, '<', encoding);
    appendCharacter(text, '\n', encoding);
    for (size_t i = 0; i <= opened; ++i)
        appendCharacter(text, '>', encoding);

    // The reader copies the text when it is created, so the memory file may borrow it.
    io::IReadFile* file = fs->createMemoryReadFile(text.data(), static_cast<s32>(text.size()),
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
