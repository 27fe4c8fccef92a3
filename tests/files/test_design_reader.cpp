// The guarded reader of tree designs: in every encoding the engine's reader
// accepts, it must see the document unchanged and then the guard that stops its
// scans at the end of a damaged document.
#include "files/design_reader.h"
#include "null_device.h"
#include "scene/CTreeGenerator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace
{
enum class Encoding
{
    Utf8,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be
};

// The ASCII text in the encoding, with the byte-order mark the reader looks for
// unless it is to follow other text.
std::string encode(const std::string& text, Encoding encoding, bool mark = true)
{
    const int unit = encoding == Encoding::Utf8 ? 1
                     : encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2
                                                                                      : 4;
    const bool big = encoding == Encoding::Utf16Be || encoding == Encoding::Utf32Be;
    std::string out;
    const auto put = [&](unsigned code) {
        for (int i = 0; i < unit; ++i)
            out += static_cast<char>(code >> (8 * (big ? unit - 1 - i : i)));
    };
    if (unit > 1 && mark)
        put(0xFEFF);
    for (char c : text)
        put(static_cast<unsigned char>(c));
    return out;
}

struct Node
{
    io::EXML_NODE type;
    std::wstring text; // name of an element, content of a text
};

// The reader turns big-endian text into the order of this (little-endian)
// machine only up to the first NUL: behind it, it reads little-endian text.
std::string encodeAfterNul(const std::string& text, Encoding encoding)
{
    const Encoding seen = encoding == Encoding::Utf16Be   ? Encoding::Utf16Le
                          : encoding == Encoding::Utf32Be ? Encoding::Utf32Le
                                                          : encoding;
    return encode(text, seen, false);
}

std::vector<Node> readAll(io::IXMLReader* reader)
{
    std::vector<Node> nodes;
    while (reader && reader->read())
    {
        const wchar_t* data = reader->getNodeType() == io::EXN_TEXT ? reader->getNodeData()
                                                                     : reader->getNodeName();
        nodes.push_back({reader->getNodeType(), data ? data : L""});
    }
    return nodes;
}

// The names of the element starts and ends a guarded reader gives for a text,
// in order; the reader is dropped.
std::vector<std::wstring> elementsOf(io::IFileSystem* fs, const std::string& text)
{
    io::IXMLReader* reader = createDesignReader(fs, text.data(), unsigned(text.size()));
    std::vector<std::wstring> elements;
    for (const Node& node : readAll(reader))
        if (node.type == io::EXN_ELEMENT || node.type == io::EXN_ELEMENT_END)
            elements.push_back(node.text);
    if (reader)
        reader->drop();
    return elements;
}

class DesignReaderEncodings : public testing::TestWithParam<Encoding>
{
protected:
    NullDevice null;
};
} // namespace

TEST_P(DesignReaderEncodings, ACompleteDocumentArrivesUnchanged)
{
    const std::string text = encode("<t><b id=\"7\"/></t>", GetParam());
    io::IXMLReader* reader = createDesignReader(null.fs, text.data(), unsigned(text.size()));
    ASSERT_NE(reader, nullptr);
    std::vector<Node> nodes;
    int id = -1;
    while (reader->read())
    {
        nodes.push_back({reader->getNodeType(), reader->getNodeName()});
        if (nodes.back().text == L"b")
            id = reader->getAttributeValueAsInt(L"id");
    }
    reader->drop();

    // The guard after the last tag is text the reader never reports.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].text, L"t");
    EXPECT_EQ(nodes[1].text, L"b");
    EXPECT_EQ(id, 7);
    EXPECT_EQ(nodes[2].type, io::EXN_ELEMENT_END);
}

// Unguarded, the reader scans on past the end for a blank or a '>'; the guard
// ends the name where the document ends, also after a character cut in half.
TEST_P(DesignReaderEncodings, ADocumentCutInsideATagEndsAtTheGuard)
{
    for (const bool halfCharacter : {false, true})
    {
        std::string text = encode("<t><b", GetParam());
        if (halfCharacter && GetParam() == Encoding::Utf8)
            continue;
        if (halfCharacter)
            text += 'x';
        io::IXMLReader* reader = createDesignReader(null.fs, text.data(), unsigned(text.size()));
        const std::vector<Node> nodes = readAll(reader);
        if (reader)
            reader->drop();
        ASSERT_EQ(nodes.size(), 2u) << "half character: " << halfCharacter;
        EXPECT_EQ(nodes[1].type, io::EXN_ELEMENT);
        EXPECT_EQ(nodes[1].text.substr(0, 1), L"b");
        EXPECT_LE(nodes[1].text.size(), 2u);
    }
}

// The reader's comment length is five less than the span after "<!", and its
// CDATA text starts eight characters after the '!' even when the "]]>" ends
// sooner: shorter ones asked for a string of four billion characters or crashed
// it.
TEST_P(DesignReaderEncodings, MarkupTooShortForTheReaderIsSkipped)
{
    for (const char* comment : {"<!>", "<!->", "<!-->", "<!--->", "<!a>", "<!<>>", "<!---->",
                                "<![CDA[]]>", "<![CDA[x]]>", "<![]]]]]]>", "<![CDATA[]]>"})
    {
        const std::string text = encode(std::string("<t>") + comment + "<b/></t>", GetParam());
        EXPECT_EQ(elementsOf(null.fs, text), (std::vector<std::wstring>{L"t", L"b", L"t"})) << comment;
    }
    // At the very end a comment may only close inside the guard.
    for (const char* tail : {"<!<>", "<!", "<!-<", "<!<<<"})
    {
        const std::string text = encode(std::string("<t><b/></t>") + tail, GetParam());
        io::IXMLReader* reader = createDesignReader(null.fs, text.data(), unsigned(text.size()));
        EXPECT_GE(readAll(reader).size(), 3u) << tail;
        if (reader)
            reader->drop();
    }
}

// To the reader the first NUL ends the text, but the scans inside a tag run on
// over it: in big-endian text past a guard it had left byte-swapped, and out of
// the buffer. The tails, in the order the reader sees behind a NUL, would close
// the open tag and add an element if they were read.
TEST_P(DesignReaderEncodings, NothingAfterANulIsRead)
{
    struct Case
    {
        const char* head; // up to the NUL
        const char* tail;
        std::vector<std::wstring> elements;
    };
    const Case cases[] = {
        {"<t><b", "><c/></t>", {L"t", L"b"}},
        {"<t><b x", "=\"1\"/><c/></t>", {L"t", L"t"}}, // an unfinished attribute keeps the last name
        {"<t></t", "><c/>", {L"t", L"t\n"}}, // an end tag's name runs to its '>'
        {"<t><!-- a", " --><c/></t>", {L"t"}},
    };
    for (const Case& c : cases)
    {
        const std::string text = encode(c.head, GetParam()) +
                                 encode(std::string(1, '\0'), GetParam(), false) +
                                 encodeAfterNul(c.tail, GetParam());
        EXPECT_EQ(elementsOf(null.fs, text), c.elements) << c.head;
    }
}

TEST_P(DesignReaderEncodings, AGuardedDesignGrowsTheSameTree)
{
    const std::string design =
        "<tree><root ref=\"0\" levels=\"2\"/><branch id=\"0\"><child ref=\"1\">"
        "<count value=\"3\"/></child></branch><branch id=\"1\"></branch></tree>";
    const std::string text = encode(design, GetParam());
    io::IXMLReader* reader = createDesignReader(null.fs, text.data(), unsigned(text.size()));
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(null.smgr);
    generator->loadFromXML(reader);
    if (reader)
        reader->drop();
    scene::STreeMesh* tree = generator->generateTree(8, 1, false, 0);
    EXPECT_EQ(generator->RootIdRef, 0);
    EXPECT_EQ(generator->Levels, 2);
    // The trunk and its three children, each two rings.
    EXPECT_EQ(tree->MeshBuffer->Vertices.size(), 2u * (8 + 1) + 3u * 2 * (5 + 1));
    tree->drop();
    generator->drop();
}

INSTANTIATE_TEST_SUITE_P(Encodings, DesignReaderEncodings,
                         testing::Values(Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be,
                                         Encoding::Utf32Le, Encoding::Utf32Be));

TEST(DesignReaderFiles, MissingEmptyAndPresentFiles)
{
    NullDevice null;
    TempDir dir;
    EXPECT_EQ(createDesignReader(null.fs, dir.file("none.xml").c_str()), nullptr);

    writeFile(dir.file("empty.xml"), "");
    io::IXMLReader* empty = createDesignReader(null.fs, dir.file("empty.xml").c_str());
    EXPECT_TRUE(readAll(empty).empty());
    if (empty)
        empty->drop();

    writeFile(dir.file("cut.xml"), "<tree><branch id=\"0\"><length mi");
    io::IXMLReader* cut = createDesignReader(null.fs, dir.file("cut.xml").c_str());
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(null.smgr);
    generator->loadFromXML(cut);
    if (cut)
        cut->drop();
    EXPECT_TRUE(generator->Branches.empty()); // the branch never closed
    generator->drop();
}
