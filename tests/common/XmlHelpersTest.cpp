/*
 * Tests the XML helpers: parsing with row and column of a fault, reading and saving files, lookups
 * with defaults, and the check of element names. Texts are parsed from memory or written to a
 * temporary folder, and the result is judged by status, position, document content and captured
 * log lines. Two limits run through the tests, one for the file size and one for the nesting
 * depth, and the depth limit holds for reading and saving alike. The saving tests read their own
 * output back, so writer and reader are checked against each other.
 */
#include "common/XmlHelpers.h"

#include "common/TempFolder.h"
#include "support/LogCapture.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Nested(2, "x") gives "<a><a>x</a></a>". An opening tag takes three characters, so the one
// numbered k starts at column 3 * (k - 1) + 1, which the depth tests use for the expected column.
std::string Nested(int depth, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Opened in binary mode so that line ends are compared as they are in the file.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(XmlParse, ErrorsCarryTheRowAndCharacterColumnOfTheFault)
{
    struct st_Case
    {
        const char* label;
        std::string text;
        int row;
        int column;
    };
    // Rows and columns count from 1. In "\xC3\x96\xC3\x96<b></c>" the two umlauts take columns 1
    // and 2, "<b>" 3 to 5 and "</" 6 and 7, so the wrong name is at 8; counted in bytes it would
    // be 10. For a cut attribute value the column is that of the value's first character, for an
    // element left open it is that of the last character in the text.
    const st_Case cases[] = {
        {"cut inside an element's text", "<texts>\n  <t>\xC3", 2, 6},
        {"cut inside an attribute value", "<texts>\n<t v=\"\xC3\x96\xC3", 2, 7},
        {"cut inside a name", "<a>\n<\xC3", 2, 2},
        {"columns count characters", "<a>\n\xC3\x96\xC3\x96<b></c>", 2, 8},
        {"CR LF is one line end", "<a>\r\n\r\n <b></a>", 3, 7},
        {"a lone CR is a line end", "<a>\r<b></a>", 2, 6},
        {"an element never closed", "<a><b/>", 1, 7},
        {"nothing at all", "", 1, 1},
        {"a malformed declaration", "<?xml version=\"1.0\" <a/>", 1, 24},
    };
    for (const st_Case& c : cases)
    {
        pugi::xml_document document;
        const st_XmlResult result = ParseXml(document, c.text, kXmlKeepOptions);
        EXPECT_EQ(result.status, e_XmlStatus::ParseError) << c.label;
        EXPECT_EQ(result.row, c.row) << c.label;
        EXPECT_EQ(result.column, c.column) << c.label;
        EXPECT_FALSE(result.description.empty()) << c.label;
    }
}

TEST(XmlParse, AcceptsWhatTheProgramsFilesHold)
{
    pugi::xml_document document;
    // A BOM, several top-level elements (pool files), CR LF line ends, entities.
    const std::string text = "\xEF\xBB\xBF<asset id=\"a\" v=\"x\r\ny\">&amp; &#x41;&foo; &lt;\r\n</asset>"
                             "<asset id=\"b\"> two  blanks <![CDATA[ raw & ]]></asset>";
    ASSERT_TRUE(ParseXml(document, text));
    // With several elements at the top level, the search starts at the document itself and goes on
    // from sibling to sibling.
    const pugi::xml_node first = XmlFirstElement(document, "asset");
    // CR LF has become a single LF; it is not turned into a blank.
    EXPECT_STREQ(XmlAttribute(first, "v"), "x\ny") << "line breaks in attributes stay";
    EXPECT_STREQ(XmlText(first), "& A&foo; <\n") << "an unknown entity stays as written";
    const pugi::xml_node second = XmlNextElement(first, "asset");
    EXPECT_STREQ(XmlAttribute(second, "id"), "b");
    EXPECT_STREQ(XmlText(second), " two  blanks ") << "blanks are not folded";
    // The CDATA part is a node of its own, which is why XmlText above ends before it.
    EXPECT_STREQ(second.last_child().value(), " raw & ");
}

TEST(XmlParse, NestingBeyondTheLimitIsAParseErrorAtTheDeepElement)
{
    pugi::xml_document document;
    // Exactly at the limit is allowed, and the text inside the deepest element does not count as a
    // level.
    EXPECT_TRUE(ParseXml(document, Nested(kXmlDepthLimit, "text")));

    const std::string tooDeep = "<r>\n" + Nested(kXmlDepthLimit, "<b/>") + "</r>";
    st_XmlResult result = ParseXml(document, tooDeep);
    EXPECT_EQ(result.status, e_XmlStatus::ParseError);
    EXPECT_EQ(result.row, 2);
    // "<r>" is level 1, so the 1000th "<a>" is level 1001 and the first one too deep. It starts at
    // 3 * 999 + 1 = 2998 in its row.
    EXPECT_EQ(result.column, 3 * (kXmlDepthLimit - 1) + 1) << "the <a> at level 1001";
    EXPECT_NE(result.description.find("1000"), std::string::npos) << result.description;
    EXPECT_EQ(XmlDepth(document), kXmlDepthLimit) << "nothing deeper is left for a caller";

    // Well-formed and 60,000 deep: refused without touching the stack.
    result = ParseXml(document, Nested(60000));
    EXPECT_EQ(result.status, e_XmlStatus::ParseError);
    // Without an outer element the 1001st "<a>" is the first one too deep, at column 3001.
    EXPECT_EQ(result.column, 3 * kXmlDepthLimit + 1);

    // Cut short as well: the depth fault comes first in the text and is the one reported.
    std::string cut(60000 * 3, ' ');
    // Blanks and tag are both three characters long, so nothing is shifted and the text becomes
    // 60,000 opening tags without an end.
    for (size_t i = 0; i < cut.size(); i += 3)
        cut.replace(i, 3, "<a>");
    result = ParseXml(document, cut);
    EXPECT_EQ(result.column, 3 * kXmlDepthLimit + 1);
}

TEST(XmlFile, LoadsOnlyRegularFilesWithinTheSizeLimitAndLogsWhy)
{
    cl_TempFolder temp;
    cl_LogCapture log;
    pugi::xml_document document;

    EXPECT_TRUE(LoadXmlFile(document, temp.Write("good.xml", "<config><a>1</a></config>")));
    EXPECT_STREQ(XmlChildText(document.first_child(), "a"), "1");
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(LoadXmlFile(document, temp.Write("cut.xml", "<config>\n<a>1</a")));
    // After a parse error the part before the fault remains in the document, here the element "a".
    EXPECT_FALSE(document.first_child().first_child().empty()) << "what was read stays";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("A parse error occured in '" + temp.Path("cut.xml") +
                                  "' in row 2 col 7: "),
              std::string::npos)
        << log.Lines()[0];

    struct st_Case
    {
        std::string path;
        e_XmlStatus status;
    };
    const std::string large = temp.Write("large.xml", "<a/>");
    // One byte over the limit, the smallest size that has to be refused.
    boost::filesystem::resize_file(large, kXmlFileSizeLimit + 1); // sparse: costs no disk
    boost::filesystem::create_directories(temp.Path("folder.xml"));
    // "/dev/zero" delivers zero bytes without end, so it must be refused by its kind before
    // anything is read from it.
    const st_Case cases[] = {{temp.Path("missing.xml"), e_XmlStatus::Missing},
                             {temp.Path("folder.xml"), e_XmlStatus::NotRegular},
                             {"/dev/zero", e_XmlStatus::NotRegular},
                             {large, e_XmlStatus::TooLarge}};
    for (const st_Case& c : cases)
    {
        log.Clear();
        EXPECT_EQ(ReadXmlFile(document, c.path).status, c.status) << c.path;
        EXPECT_TRUE(log.Lines().empty()) << "reading alone logs nothing";
        EXPECT_FALSE(LoadXmlFile(document, c.path)) << c.path;
        ASSERT_EQ(log.Lines().size(), 1u) << c.path;
        EXPECT_NE(log.Lines()[0].find("'" + c.path + "' is not loaded: "), std::string::npos)
            << log.Lines()[0];
        // The document still held the rest of "cut.xml" when the loop began, so an empty one
        // proves that a refused file clears it.
        EXPECT_FALSE(document.first_child());
    }
    log.Clear();
    // The last argument turns off the log line for a missing file; the result is false all the
    // same.
    EXPECT_FALSE(LoadXmlFile(document, temp.Path("missing.xml"), false));
    EXPECT_TRUE(log.Lines().empty()) << "a missing file may be expected";
}

TEST(XmlFile, ALargeFileJustBelowTheLimitStillLoads)
{
    cl_TempFolder temp;
    // 50 MB of text in one element, as a big text table holds.
    std::string text = "<t>";
    text.append(50u << 20, 'x');
    text += "</t>";
    pugi::xml_document document;
    ASSERT_TRUE(ReadXmlFile(document, temp.Write("big.xml", text)));
    // XmlText gives the first text, so the full length also shows that the 52,428,800 characters
    // were not spread over several nodes.
    EXPECT_EQ(std::strlen(XmlText(document.first_child())), 50u << 20);
}

TEST(XmlValues, NullSafeReadsWithDefaults)
{
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, "<e i1=\"12\" i2=\" 7x\" i3=\"x\" i4=\"\" i5=\"99999999999\" "
                                   "i6=\"-3\" f1=\"2.5\" f2=\"1e3m\" f3=\"-\" b1=\"TRUE\" "
                                   "b2=\"false\" b3=\"yes\" b4=\"1\"><!--c--><![CDATA[ x ]]>"
                                   "<child>inner</child><empty/></e>"));
    const pugi::xml_node e = document.first_child();
    const pugi::xml_node none;

    // A number is read as far as it goes: " 7x" gives 7. Without any digit the default -1 comes
    // back, and a value too large for an int ends at INT_MAX.
    const std::pair<const char*, int> ints[] = {{"i1", 12}, {"i2", 7},       {"i3", -1},
                                                {"i4", -1}, {"i5", INT_MAX}, {"i6", -3},
                                                {"no", -1}};
    for (const auto& c : ints)
        EXPECT_EQ(XmlAttributeInt(e, c.first, -1), c.second) << c.first;
    EXPECT_EQ(XmlAttributeInt(none, "i1", 5), 5);

    // "1e3m" is read up to the "m" and gives 1000; a lone "-" is no number and gives the default.
    const std::pair<const char*, float> floats[] = {{"f1", 2.5f}, {"f2", 1000.0f}, {"f3", -1.0f},
                                                    {"i3", -1.0f}, {"no", -1.0f}};
    for (const auto& c : floats)
        EXPECT_FLOAT_EQ(XmlAttributeFloat(e, c.first, -1.0f), c.second) << c.first;

    // The default is true, so a row expecting true says that the value is not taken for false;
    // "false" is the one value here that turns the result.
    const std::pair<const char*, bool> bools[] = {{"b1", true}, {"b2", false}, {"b3", true},
                                                  {"b4", true}, {"no", true}};
    for (const auto& c : bools)
        EXPECT_EQ(XmlAttributeBool(e, c.first, true), c.second) << c.first;
    EXPECT_FALSE(XmlAttributeBool(e, "b2", true));

    EXPECT_STREQ(XmlAttribute(e, "i1"), "12");
    EXPECT_STREQ(XmlAttribute(e, "no"), "");
    EXPECT_FALSE(XmlAttribute(none, "i1", nullptr));
    EXPECT_STREQ(XmlText(e), " x ") << "the first text after a comment, CDATA included";
    EXPECT_STREQ(XmlChildText(e, "child"), "inner");
    // An element that is there but has no text gives the default, just like a missing one.
    EXPECT_STREQ(XmlChildText(e, "empty", "d"), "d");
    EXPECT_STREQ(XmlChildText(e, "missing", "d"), "d");
    EXPECT_STREQ(XmlChildText(none, "child", "d"), "d");
    EXPECT_STREQ(XmlFirstElement(e).name(), "child") << "comments and text are passed over";
    EXPECT_STREQ(XmlNextElement(XmlFirstElement(e)).name(), "empty");
    EXPECT_TRUE(XmlFirstElement(none).empty());
}

TEST(XmlNames, TheCheckAgreesWithWhatTheReaderTakesBack)
{
    // Every byte as the first and as a later character of a name: a name the
    // check accepts is written and read back unchanged, one it refuses would not be.
    for (int byte = 1; byte < 256; ++byte)
    {
        // The byte under test is the last one in both names, which the check on name.back() relies
        // on. Zero is left out of the loop because it would end the name at c_str().
        for (const std::string& name : {std::string(1, char(byte)), "a" + std::string(1, char(byte))})
        {
            if (static_cast<unsigned char>(name.back()) >= 0x80)
                continue; // a lone byte from 0x80 on is no UTF-8; covered below
            pugi::xml_document written;
            written.append_child(name.c_str());
            pugi::xml_document read;
            // Parsing alone is not enough: the name "a " would be written as "<a />", which is
            // well-formed but reads back as "a". Hence the comparison with the original name.
            const bool readsBack = ParseXml(read, XmlToString(written)).IsOk() &&
                                   name == read.first_child().name();
            EXPECT_EQ(IsXmlName(name), readsBack) << "byte " << byte << " in '" << name << "'";
        }
    }
    // Digits, "-" and "." are refused as the first character but accepted later in a name, whereas
    // "_" and ":" may also come first.
    const std::pair<const char*, bool> cases[] = {
        {"", false},         {"a\x7F", false},    {"\x7F", false}, {"\xC3\xA4ra", true},
        {"_x", true},        {":ns", true},        {"a.b-c:1", true}, {"1a", false},
        {"-a", false},       {"a b", false},       {"a\tb", false},  {".a", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsXmlName(c.first), c.second) << c.first;
}

TEST(XmlSave, TextsComeBackByteForByte)
{
    cl_TempFolder temp;
    // The hard cases are blanks alone, which a reader may drop, and carriage returns: the reader
    // turns CR LF into LF, so a CR has to be written in escaped form to survive. "&#x41;" must
    // come back as these six characters and not as "A".
    const std::string texts[] = {"plain",   "  leading", "trailing  ", "a  run",   "   ",
                                 "\n\t ",   "line\nbreak", "cr\rhere", "\r\n",     " ]]> ",
                                 "]]>",     "& < > \" '", "&#x41;",  "\xC3\x96l", "-1.5e+300"};
    pugi::xml_document document;
    pugi::xml_node root = XmlAppendElement(document, "texts");
    for (const std::string& text : texts)
        XmlAppendText(XmlAppendElement(root, "t"), text);
    XmlAppendElement(root, "t"); // the empty text
    root.append_attribute("cr").set_value("a\rb\nc\td");

    const std::string path = temp.Path("texts.xml");
    ASSERT_TRUE(SaveXmlFile(document, path));
    pugi::xml_document read;
    ASSERT_TRUE(ReadXmlFile(read, path));
    pugi::xml_node t = XmlFirstElement(read.first_child(), "t");
    for (const std::string& text : texts)
    {
        EXPECT_EQ(XmlText(t), text);
        t = XmlNextElement(t, "t");
    }
    // After the loop t is the element without text appended last, and an empty text reads as the
    // default.
    EXPECT_STREQ(XmlText(t, "none"), "none");
    // Line breaks and tabs in attribute values have to survive in the same way as in texts.
    EXPECT_STREQ(XmlAttribute(read.first_child(), "cr"), "a\rb\nc\td");
}

TEST(XmlSave, WritesTheFileAsBeforeAndRefusesTooDeepADocument)
{
    cl_TempFolder temp;
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, "<?xml version=\"1.0\" ?><!-- kept --><config><a>1</a><b x=\"1\"/>"
                                   "</config>",
                         kXmlKeepOptions));
    const std::string path = temp.Path("config.xml");
    ASSERT_TRUE(SaveXmlFile(document, path));
    // The declaration and the comment are in the output because kXmlKeepOptions kept them while
    // parsing. The writer sets its own line breaks, four blanks of indentation and a blank before
    // "/>".
    EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\"?>\n<!-- kept -->\n<config>\n    <a>1</a>\n"
                             "    <b x=\"1\" />\n</config>\n");
    // No file with the ending ".writing" may remain next to the target after a successful save.
    EXPECT_FALSE(boost::filesystem::exists(path + ".writing"));

    document.reset();
    XmlAppendElement(document, "plain");
    ASSERT_TRUE(SaveXmlFile(document, temp.Path("plain.xml")));
    EXPECT_EQ(ReadAll(temp.Path("plain.xml")), "<plain />\n") << "no declaration of its own";

    pugi::xml_node node = document.first_child();
    // "plain" is level 1 and 1000 more go below it, which makes 1001 levels, one more than a
    // reader would accept.
    for (unsigned i = 0; i < kXmlDepthLimit; ++i)
        node = XmlAppendElement(node, "n");
    const st_XmlResult refused = SaveXmlFile(document, path);
    EXPECT_EQ(refused.status, e_XmlStatus::ParseError);
    // The refusal must come before the target is touched, so the path still holds the document
    // saved first.
    EXPECT_NE(ReadAll(path).find("<!-- kept -->"), std::string::npos) << "the old file stays";

    pugi::xml_document small;
    XmlAppendElement(small, "s");
    // The status for a failed read also reports a file that cannot be written, here because its
    // folder does not exist.
    EXPECT_EQ(SaveXmlFile(small, temp.Path("no/such/folder/x.xml")).status,
              e_XmlStatus::ReadFailed);
    // As a string the element comes without indentation, line end or the blank before "/>".
    EXPECT_EQ(XmlToString(small), "<s/>");
}

TEST(XmlParse, TheSmallestCompleteDocumentOneLevelTooDeepIsStillRefused)
{
    // 1001 levels in the fewest bytes: 1000 "<a>...</a>" around one "<a/>".
    std::string text;
    // The text has 1000 * 3 + 4 + 1000 * 4 = 7004 bytes. A shortcut that spares short texts the
    // depth check must still check one of this length.
    for (unsigned i = 0; i < kXmlDepthLimit; ++i)
        text += "<a>";
    text += "<a/>";
    for (unsigned i = 0; i < kXmlDepthLimit; ++i)
        text += "</a>";
    pugi::xml_document document;
    const st_XmlResult result = ParseXml(document, text);
    EXPECT_EQ(result.status, e_XmlStatus::ParseError);
    EXPECT_EQ(XmlDepth(document), kXmlDepthLimit);

    // One level less parses.
    EXPECT_TRUE(ParseXml(document, text.substr(3, text.size() - 7)));
}
