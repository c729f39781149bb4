/*
 * Wraps pugixml so that loaders get checked documents, exact error positions and reads that
 * tolerate missing nodes. A file passes through ReadXmlFile into ParseXml, which parses, records
 * where each line starts and cuts out elements nested past the limit; failures come back as
 * st_XmlResult values, and only LoadXmlFile, LogXmlFileFailure and the finite-number reads log.
 * The line tables are state shared by all documents under one mutex, and XmlRow and XmlWhere look
 * nodes up there later. Saving applies the same nesting limit and goes through a temporary file.
 * The text writers choose between plain text and CDATA so that the reader gets the same content
 * back.
 */
#include "common/XmlHelpers.h"

#include "common/Logger.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <strings.h>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
/** The node after this one in document order, below top, without going into node's own children. */
pugi::xml_node NextOutside(pugi::xml_node node, const pugi::xml_node& top, unsigned& depth)
{
    // Climbs until an ancestor has a next sibling, lowering depth once per level. The test against
    // top comes first, so the walk cannot leave the subtree for a sibling of top. The node must
    // lie below top.
    while (node != top && !node.next_sibling())
    {
        node = node.parent();
        --depth;
    }
    return node == top ? pugi::xml_node() : node.next_sibling();
}

/**
 * Walks the tree below top in document order without recursion (the tree may
 * be as deep as the text is long). For an element deeper than limit, visit
 * is called and its children are passed over; visit may remove it. Returns
 * the deepest level seen, at most limit + 1.
 */
template <typename Visit>
unsigned WalkBelow(const pugi::xml_node& top, unsigned limit, Visit visit)
{
    unsigned deepest = 0;
    unsigned depth = 1;
    // A null top has no first child, so the walk ends at once and gives 0.
    pugi::xml_node node = top.first_child();
    while (node)
    {
        // Text, comments and other nodes that are not elements neither count as a level nor have
        // children to enter.
        if (node.type() != pugi::node_element)
        {
            node = NextOutside(node, top, depth);
            continue;
        }
        if (depth > deepest)
            deepest = depth;
        if (depth > limit)
        {
            unsigned nextDepth = depth;
            // The successor and its depth are worked out before visit runs, because visit may
            // remove the node and its links would then be gone.
            const pugi::xml_node next = NextOutside(node, top, nextDepth);
            // A visit that gives false ends the whole walk; deepest is then limit + 1, since it
            // was raised just above.
            if (!visit(node))
                return deepest;
            node = next;
            depth = nextDepth;
            continue;
        }
        if (node.first_child())
        {
            node = node.first_child();
            ++depth;
        }
        else
        {
            node = NextOutside(node, top, depth);
        }
    }
    return deepest;
}

/** Whether the text holds more than limit '<' characters. */
bool MoreOpeningsThan(const char* text, std::size_t size, unsigned limit)
{
    const char* const end = text + size;
    unsigned count = 0;
    for (const char* at = text; at < end; ++at)
    {
        // memchr jumps from one '<' to the next, and the loop's ++at steps past the one found.
        // Openings in comments or CDATA count too, so the result can only be too high, which costs
        // the caller a walk but misses nothing.
        at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
        if (!at)
            return false;
        if (++count > limit)
            return true;
    }
    return false;
}

// The first element in document order that lies below the limit, or a null node when there is
// none. The visitor stops the walk at its first call, so found is set at most once.
pugi::xml_node FirstTooDeep(const pugi::xml_node& top, unsigned limit)
{
    pugi::xml_node found;
    WalkBelow(top, limit, [&](const pugi::xml_node& node) {
        found = node;
        return false;
    });
    return found;
}

/**
 * Text of the writer goes to a file or a string. A CR byte can only come
 * from text content here (attributes escape their own, and documents read
 * with line-end conversion hold none in CDATA or comments): it is written as
 * a character reference, or the reader would turn it into LF.
 */
class cl_CrEscapingWriter : public pugi::xml_writer
{
public:
    // Exactly one of the two targets is set, by the constructor chosen; Put decides by m_text. The
    // file or string stays the caller's and must outlive the writer.
    explicit cl_CrEscapingWriter(std::FILE* file) : m_file(file) {}
    explicit cl_CrEscapingWriter(std::string* text) : m_text(text) {}

    // Copies the stretches between CR bytes and puts a reference in place of each CR: "a\rb"
    // becomes "a&#13;b". pugixml may hand the output over in several pieces; as a CR is a single
    // byte, no piece border can split it.
    void write(const void* data, size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
        const char* end = bytes + size;
        while (bytes < end)
        {
            const char* cr = static_cast<const char*>(std::memchr(bytes, '\r', end - bytes));
            const char* stop = cr ? cr : end;
            Put(bytes, stop - bytes);
            if (!cr)
                break;
            Put("&#13;", 5);
            bytes = cr + 1;
        }
    }
    bool Failed() const { return m_failed; }

private:
    void Put(const char* bytes, size_t size)
    {
        if (size == 0)
            return;
        if (m_text)
            m_text->append(bytes, size);
        else if (std::fwrite(bytes, 1, size, m_file) != size)
            m_failed = true;
    }

    std::FILE* m_file = nullptr;
    std::string* m_text = nullptr;
    // Stays set once a write has come up short, because pugixml's writer interface has no way to
    // return an error; SaveXmlFile asks for it after the save.
    bool m_failed = false;
};

/**
 * Where the lines of recently parsed documents start, so that a loader can
 * name the line of a node after the text is gone. Keyed by the document's
 * root; a parse of the same document replaces its entry.
 */
class cl_LineTables
{
public:
    void Record(const void* document, const char* text, std::size_t size)
    {
        // Holds the offset just after each LF, in ascending order; the first line has no entry.
        // For "<a>\n<b/>" it is {4}. The scan runs before the lock is taken, so a large text does
        // not hold up other threads.
        std::vector<uint32_t> starts;
        starts.reserve(size / 32 + 1);
        const char* const end = text + size;
        for (const char* at = text; at && at < end;)
        {
            at = static_cast<const char*>(std::memchr(at, '\n', end - at));
            if (at)
                starts.push_back(static_cast<uint32_t>(++at - text));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Removing the old entry first keeps at most one table per document and takes its lines
        // off m_entries. The new entry starts without a file name, so naming has to follow the
        // parse.
        Forget(document);
        m_entries += starts.size();
        m_tables.push_front({document, std::move(starts), std::string()});
        // New tables go in front, so the oldest are dropped from the back. The size test in the
        // second condition keeps the newest table even when it alone has more than kMostEntries
        // lines.
        while (m_tables.size() > kMostTables || (m_entries > kMostEntries && m_tables.size() > 1))
        {
            m_entries -= m_tables.back().starts.size();
            m_tables.pop_back();
        }
    }
    int RowOf(const void* document, std::size_t offset)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const st_Table& table : m_tables)
        {
            // The number of line starts at or before the offset, plus one for the first line. With
            // starts {4}, offset 5 gives row 2 and offset 1 gives row 1.
            if (table.document == document)
                return 1 + static_cast<int>(std::upper_bound(table.starts.begin(),
                                                             table.starts.end(), offset) -
                                            table.starts.begin());
        }
        return 0;
    }

    void Name(const void* document, const std::string& file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (st_Table& table : m_tables)
        {
            if (table.document == document)
            {
                table.file = file;
                return;
            }
        }
    }
    std::string FileOf(const void* document)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const st_Table& table : m_tables)
        {
            if (table.document == document)
                return table.file;
        }
        return std::string();
    }

private:
    struct st_Table
    {
        // Only compared, never followed, so an entry may outlive its document. If a later document
        // gets the same address, its parse replaces the entry.
        const void* document;
        std::vector<uint32_t> starts;
        std::string file; // the file the text came from, when the reader named it
    };
    // Takes no lock itself: the caller must hold m_mutex, which is not recursive.
    void Forget(const void* document)
    {
        for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        {
            if (it->document == document)
            {
                m_entries -= it->starts.size();
                m_tables.erase(it);
                return;
            }
        }
    }
    static constexpr std::size_t kMostTables = 256;
    static constexpr std::size_t kMostEntries = std::size_t(1) << 22;
    std::mutex m_mutex;
    // The sum of starts.size() over all tables; each insertion and removal has to adjust it, or
    // the limit in Record would act at the wrong size.
    std::size_t m_entries = 0;
    std::list<st_Table> m_tables;
};

// Created at the first call, so a parse during static initialisation elsewhere finds it ready.
cl_LineTables& LineTables()
{
    static cl_LineTables tables;
    return tables;
}

// format_no_declaration only keeps pugixml from adding a declaration of its own; one that is a
// node of the document is still written.
constexpr unsigned kWriteFlags = pugi::format_indent | pugi::format_no_declaration;

} // namespace

st_XmlResult XmlFailure(e_XmlStatus status, const std::string& description)
{
    st_XmlResult result;
    result.status = status;
    result.description = description;
    return result;
}

st_XmlResult XmlTooLarge()
{
    return XmlFailure(e_XmlStatus::TooLarge,
                      "it is larger than " + std::to_string(kXmlFileSizeLimit >> 20) + " MB");
}

void XmlPosition(const char* text, std::size_t size, std::size_t offset, int& row, int& column)
{
    // An offset past the text counts as its end, so the loop never reads beyond size.
    if (offset > size)
        offset = size;
    row = 1;
    column = 1;
    for (std::size_t i = 0; i < offset; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // CR LF is one line end, counted at its LF; a CR without LF counts by itself. In "a\r\nb"
        // offset 3, the 'b', is row 2, column 1.
        if (c == '\n' || (c == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
        {
            ++row;
            column = 1;
        }
        else if (c != '\r' && (c & 0xC0) != 0x80)
        {
            ++column; // a UTF-8 continuation byte belongs to the character before it
        }
    }
}

st_XmlResult ParseXml(pugi::xml_document& document, const char* text, std::size_t size,
                      unsigned options)
{
    st_XmlResult result;
    // The encoding is given, not detected, so pugixml's copy keeps the byte offsets of the text.
    // Rows, columns and offset_debug all depend on that.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text, size, options, pugi::encoding_utf8);
    // Recorded after a failed parse as well, because the nodes read up to the error can still be
    // asked for their line.
    LineTables().Record(document.internal_object(), text, size);
    std::size_t errorOffset = parsed ? size : static_cast<std::size_t>(parsed.offset);

    // A level takes at least three bytes ("<a>"); in a complete document each level around
    // another also ends ("</a>"), so n levels take 7 n - 3 bytes at the least ("<a/>" inside).
    // Every level opens with a '<', too. Text that cannot nest too deep by these counts needs
    // no walk of the whole tree.
    const bool mayNestTooDeep = parsed ? (size + 3) / 7 > kXmlDepthLimit : size / 3 > kXmlDepthLimit;
    // With a limit of 1000, a complete text needs at least 7004 bytes for 1001 levels and a broken
    // one 3003. The count of '<' then spares large but flat files the tree walk.
    if (mayNestTooDeep && MoreOpeningsThan(text, size, kXmlDepthLimit))
    {
        pugi::xml_node deep = FirstTooDeep(document, kXmlDepthLimit);
        if (deep)
        {
            // offset_debug points at the element's name, so one less is its '<': in "<a><b/>" the
            // name b is at 4 and its '<' at 3.
            const std::ptrdiff_t at = deep.offset_debug();
            const std::size_t deepOffset = at > 0 ? static_cast<std::size_t>(at - 1) : 0;
            if (!parsed || deepOffset <= errorOffset)
            {
                // Leave nothing that deep for a caller that goes on with what was read.
                WalkBelow(document, kXmlDepthLimit, [](pugi::xml_node node) {
                    node.parent().remove_child(node);
                    return true;
                });
                result.status = e_XmlStatus::ParseError;
                result.offset = deepOffset;
                result.description = "Elements nested deeper than " +
                                     std::to_string(kXmlDepthLimit) + " levels";
                XmlPosition(text, size, deepOffset, result.row, result.column);
                return result;
            }
        }
    }
    if (!parsed)
    {
        result.status = e_XmlStatus::ParseError;
        result.offset = errorOffset;
        result.description = parsed.description();
        XmlPosition(text, size, errorOffset, result.row, result.column);
    }
    return result;
}

// Has to be called after ParseXml, whose record it completes; without a record for the document it
// does nothing, and the next parse of the same document clears the name.
void XmlNameDocument(const pugi::xml_document& document, const std::string& file)
{
    LineTables().Name(document.internal_object(), file);
}

std::string XmlWhere(const pugi::xml_node& node)
{
    std::string where = "element '" + std::string(node.name()) + "'";
    const std::string file = LineTables().FileOf(node.root().internal_object());
    const int row = XmlRow(node);
    if (!file.empty())
        where += " of '" + file + "'";
    if (row > 0)
        where += " (line " + std::to_string(row) + ")";
    return where;
}

// Gives 0 when pugixml knows no offset for the node, as for one made in code, or when its
// document's line table has been dropped.
int XmlRow(const pugi::xml_node& node)
{
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
        return 0;
    return LineTables().RowOf(node.root().internal_object(), static_cast<std::size_t>(offset));
}

st_XmlResult ParseXml(pugi::xml_document& document, const std::string& text, unsigned options)
{
    return ParseXml(document, text.data(), text.size(), options);
}

st_XmlResult ReadXmlFile(pugi::xml_document& document, const std::string& path, unsigned options)
{
    // Emptied before any check, so that a failure that returns early does not leave the caller
    // with the previous content.
    document.reset();
    boost::system::error_code error;
    // The error-code form does not throw. The type is checked before opening because fopen on a
    // pipe, for example, could wait for a writer.
    const fs::file_status status = fs::status(fs::path(path), error);
    if (!fs::exists(status))
        return XmlFailure(e_XmlStatus::Missing, "the file does not exist");
    if (!fs::is_regular_file(status))
        return XmlFailure(e_XmlStatus::NotRegular, "it is no regular file");
    const boost::uintmax_t size = fs::file_size(fs::path(path), error);
    if (error)
        return XmlFailure(e_XmlStatus::ReadFailed, error.message());
    if (size > kXmlFileSizeLimit)
        return XmlTooLarge();

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return XmlFailure(e_XmlStatus::ReadFailed, std::strerror(errno));
    std::vector<char> text(static_cast<std::size_t>(size));
    const std::size_t read = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file);
    // Has to be asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return XmlFailure(e_XmlStatus::ReadFailed, "reading the file failed");
    // A file that shrank while it was read is parsed as far as it goes.
    const st_XmlResult parsed = ParseXml(document, text.data(), read, options);
    // Done even after a parse error, so that warnings about the part that was read can name the
    // file.
    XmlNameDocument(document, path);
    return parsed;
}

void LogXmlFileFailure(const std::string& path, const st_XmlResult& result, bool reportMissing)
{
    switch (result.status)
    {
    case e_XmlStatus::Ok:
        return;
    case e_XmlStatus::Missing:
        if (reportMissing)
            LOG_E("The file '%s' is not loaded: %s.", path.c_str(), result.description.c_str());
        return;
    case e_XmlStatus::ParseError:
        LOG_E("A parse error occured in '%s' in row %i col %i: %s", path.c_str(), result.row,
              result.column, result.description.c_str());
        return;
    // Covers NotRegular, TooLarge and ReadFailed, which have no position in the text to report.
    default:
        LOG_E("The file '%s' is not loaded: %s.", path.c_str(), result.description.c_str());
        return;
    }
}

bool LoadXmlFile(pugi::xml_document& document, const std::string& path, bool reportMissing,
                 unsigned options)
{
    const st_XmlResult result = ReadXmlFile(document, path, options);
    LogXmlFileFailure(path, result, reportMissing);
    // False does not mean an empty document: after a parse error it holds what could be read.
    return result.IsOk();
}

unsigned XmlDepth(const pugi::xml_node& node, unsigned limit)
{
    // Stops at the first element past the limit, so a result of limit + 1 means "deeper than
    // limit" and not the true depth.
    return WalkBelow(node, limit, [](const pugi::xml_node&) { return false; });
}

st_XmlResult SaveXmlFile(const pugi::xml_document& document, const std::string& path)
{
    // ParseXml would refuse such a file, so it is turned down before the old one is touched.
    if (FirstTooDeep(document, kXmlDepthLimit))
        return XmlFailure(e_XmlStatus::ParseError,
                          "Elements nested deeper than " + std::to_string(kXmlDepthLimit) + " levels");
    // Lies beside the target, so the rename stays within one folder and need not copy between file
    // systems.
    const std::string temporary = path + ".writing";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return XmlFailure(e_XmlStatus::ReadFailed, std::strerror(errno));
    cl_CrEscapingWriter writer(file);
    document.save(writer, "    ", kWriteFlags, pugi::encoding_utf8);
    // Output is buffered, so a full disk may show only at the flush or at the close below; a
    // rename without these checks could replace a good file with a cut one.
    const bool failed = writer.Failed() || std::fflush(file) != 0 || std::ferror(file) != 0;
    // Closed on success and failure alike, before the file is removed or renamed.
    const bool closeFailed = std::fclose(file) != 0;
    boost::system::error_code error;
    if (failed || closeFailed)
    {
        fs::remove(fs::path(temporary), error);
        return XmlFailure(e_XmlStatus::ReadFailed, "writing the file failed");
    }
    fs::rename(fs::path(temporary), fs::path(path), error);
    if (error)
    {
        boost::system::error_code ignored;
        // A separate error code is used so that the clean-up does not overwrite the rename's
        // error, which is returned next.
        fs::remove(fs::path(temporary), ignored);
        return XmlFailure(e_XmlStatus::ReadFailed, error.message());
    }
    return st_XmlResult();
}

std::string XmlToString(const pugi::xml_node& node, bool raw)
{
    std::string text;
    cl_CrEscapingWriter writer(&text);
    node.print(writer, raw ? "" : "    ", raw ? pugi::format_raw | pugi::format_no_declaration
                                              : kWriteFlags,
               pugi::encoding_utf8);
    return text;
}

const char* XmlAttribute(const pugi::xml_node& node, const char* name, const char* fallback)
{
    // The returned text belongs to the document and lasts only until the attribute or document
    // changes. A null fallback lets the typed reads below tell a missing attribute from an empty
    // one.
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? attribute.value() : fallback;
}

int XmlAttributeInt(const pugi::xml_node& node, const char* name, int fallback)
{
    const char* text = XmlAttribute(node, name, nullptr);
    if (!text)
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // No digits were read, as for "" or "abc". Trailing characters are accepted: "12px" gives 12.
    if (end == text)
        return fallback;
    // Where long is wider than int, "3000000000" gets through strtol and is clamped here; where it
    // is not, strtol has already clamped it.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace
{
/** The number at the start of the attribute's text; fallback when there is none or it is not finite (warned). */
template <typename T> T FiniteAttribute(const pugi::xml_node& node, const char* name, T fallback)
{
    const char* text = XmlAttribute(node, name, nullptr);
    if (!text)
        return fallback;
    char* end = nullptr;
    // Read as double for both types and checked after the cast to T: "1e39" is finite as a double
    // but not as a float, so only the float read rejects it. Trailing characters are ignored,
    // "1.5s" giving 1.5.
    const double value = std::strtod(text, &end);
    if (end == text)
        return fallback;
    // "nan", "inf" and numbers past the type's range: no renderer or clock takes them.
    if (!std::isfinite(static_cast<T>(value)))
    {
        LOG_W("The %s: \"%s\" is '%s', which is no finite number; %g is kept.", XmlWhere(node).c_str(), name, text,
              static_cast<double>(fallback));
        return fallback;
    }
    return static_cast<T>(value);
}
} // namespace

double XmlAttributeDouble(const pugi::xml_node& node, const char* name, double fallback)
{
    return FiniteAttribute<double>(node, name, fallback);
}

float XmlAttributeFloat(const pugi::xml_node& node, const char* name, float fallback)
{
    return FiniteAttribute<float>(node, name, fallback);
}

bool XmlAttributeBool(const pugi::xml_node& node, const char* name, bool fallback)
{
    const char* text = XmlAttribute(node, name, nullptr);
    if (!text)
        return fallback;
    // The whole value must match, so "1", "yes" or "true " with a blank gives the fallback.
    if (strcasecmp(text, "true") == 0)
        return true;
    if (strcasecmp(text, "false") == 0)
        return false;
    return fallback;
}

const char* XmlText(const pugi::xml_node& node, const char* fallback)
{
    // Looks at direct children only and does not join pieces: for "a<b/>c" the result is "a". The
    // pointer is into the document.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return child.value();
    }
    return fallback;
}

const char* XmlChildText(const pugi::xml_node& parent, const char* name, const char* fallback)
{
    // Only the first child of that name counts; if it has no text the result is the fallback, even
    // when a later one has some.
    const pugi::xml_node child = XmlFirstElement(parent, name);
    return child ? XmlText(child, fallback) : fallback;
}

pugi::xml_node XmlFirstElement(const pugi::xml_node& parent, const char* name)
{
    pugi::xml_node child = parent.first_child();
    // Text and comments are passed over; a null name accepts any element. A null parent has no
    // children and gives a null node, which callers can pass on to the other reads.
    while (child && (child.type() != pugi::node_element || (name && std::strcmp(child.name(), name))))
        child = child.next_sibling();
    return child;
}

pugi::xml_node XmlNextElement(const pugi::xml_node& node, const char* name)
{
    // Loops over children pass the same name here as to XmlFirstElement; a null result ends them.
    pugi::xml_node next = node.next_sibling();
    while (next && (next.type() != pugi::node_element || (name && std::strcmp(next.name(), name))))
        next = next.next_sibling();
    return next;
}

pugi::xml_node XmlAppendElement(pugi::xml_node parent, const char* name)
{
    pugi::xml_node element = parent.append_child(pugi::node_element);
    element.set_name(name);
    return element;
}

void XmlSetAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    // pugixml copies the value up to its first NUL byte, so the string need not outlive the call.
    attribute.set_value(value.c_str());
}

namespace
{
pugi::xml_node_type TextNodeTypeFor(const std::string& text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Stays true for an empty text, so the test below does not reach front() and back(), which
    // need at least one character.
    bool onlySpace = true;
    for (char c : text)
        onlySpace = onlySpace && isSpace(c);
    // CDATA cannot hold its own end nor a CR (the reader makes CR an LF);
    // plain text keeps both, the CR written as a reference.
    const bool cdataSafe = text.find("]]>") == std::string::npos &&
                           text.find('\r') == std::string::npos;
    // The reader drops plain text made only of white space, so that has to be CDATA. "a b" stays
    // plain, "a  b" becomes CDATA, and " ]]>" stays plain because CDATA cannot hold it.
    const bool looksLikeLayout = onlySpace || text.front() == ' ' || text.back() == ' ' ||
                                 text.find("  ") != std::string::npos;
    return cdataSafe && looksLikeLayout ? pugi::node_cdata : pugi::node_pcdata;
}
} // namespace

void XmlAppendText(pugi::xml_node node, const std::string& text)
{
    if (!text.empty())
        node.append_child(TextNodeTypeFor(text)).set_value(text.c_str());
}

void XmlSetText(pugi::xml_node node, const std::string& text)
{
    pugi::xml_node old = node.first_child();
    while (old && old.type() != pugi::node_pcdata && old.type() != pugi::node_cdata)
        old = old.next_sibling();
    if (!old)
        return XmlAppendText(node, text);
    // A new node is made instead of changing the old value, since the new text may need the other
    // node type. Inserting before removing keeps the place: "a<b/>c" set to "x" gives "x<b/>c". An
    // empty text just removes the old node.
    if (!text.empty())
        node.insert_child_before(TextNodeTypeFor(text), old).set_value(text.c_str());
    node.remove_child(old);
}

bool IsXmlName(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Where char is signed, bytes from 0x80 on would be negative and fail the range test, so
        // UTF-8 letters would be refused without the cast.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                           c == ':' || c >= 0x80;
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Digits, '-' and '.' count only after the first byte: "a1" is accepted, "1a" is not.
        if (!start && !(other && i > 0))
            return false;
    }
    return true;
}
