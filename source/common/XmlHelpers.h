#pragma once
/**
 * The one way the program reads and writes XML (pugixml underneath): loading
 * a file or a text with the size and nesting limits and an exact error
 * position, writing a document, and the null-safe reads every loader needs.
 * Every loader, the game state, the preferences and the save games use it.
 */
#include <pugixml.hpp>

#include <cstddef>
#include <string>

/** Nesting deeper than this is refused, in reading and in writing; the program's files need about 20. */
constexpr unsigned kXmlDepthLimit = 1000;
/** Files larger than this are not read. */
constexpr std::size_t kXmlFileSizeLimit = std::size_t(256) << 20;

/**
 * Options for reading: CDATA, entities, line ends made LF. Text is kept as
 * written (no folding of blanks; attribute values keep their line breaks);
 * text nodes of nothing but white space are dropped.
 */
constexpr unsigned kXmlReadOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;
/** For a document that is written back: comments, declaration, processing instructions and DOCTYPE stay. */
constexpr unsigned kXmlKeepOptions = kXmlReadOptions | pugi::parse_comments | pugi::parse_pi |
                                     pugi::parse_declaration | pugi::parse_doctype;

enum class e_XmlStatus : int
{
    Ok,
    Missing,     ///< no such file
    NotRegular,  ///< a folder or a device: never opened
    TooLarge,    ///< more than kXmlFileSizeLimit bytes
    ReadFailed,  ///< the file could not be opened or read (or written, for a save)
    ParseError,  ///< not well-formed or nested too deep: row, column and description say where and why
};

/** What a load or a save found. Row and column count from 1 (0 when there is no position). */
struct st_XmlResult
{
    e_XmlStatus status = e_XmlStatus::Ok;
    int row = 0;
    int column = 0;
    std::size_t offset = 0; ///< byte offset of the error in the text
    std::string description;

    bool IsOk() const { return status == e_XmlStatus::Ok; }
    explicit operator bool() const { return IsOk(); }
};

/** A failed result of the status with the description and no position. */
st_XmlResult XmlFailure(e_XmlStatus status, const std::string& description);
/** TooLarge, saying the limit: for text past kXmlFileSizeLimit bytes. */
st_XmlResult XmlTooLarge();

// ---- Reading --------------------------------------------------------------------------

/**
 * Parses size bytes of UTF-8 text (a BOM is skipped) into the document,
 * which is emptied first. A parse error or nesting deeper than
 * kXmlDepthLimit gives ParseError with the position of the first fault; the
 * document then holds what could be read, never an element deeper than the
 * limit. The text is copied.
 */
st_XmlResult ParseXml(pugi::xml_document& document, const char* text, std::size_t size,
                      unsigned options);
st_XmlResult ParseXml(pugi::xml_document& document, const std::string& text,
                      unsigned options = kXmlReadOptions);

/** Reads a regular file of at most kXmlFileSizeLimit bytes and parses it (ParseXml); logs nothing. */
st_XmlResult ReadXmlFile(pugi::xml_document& document, const std::string& path,
                         unsigned options = kXmlReadOptions);

/**
 * ReadXmlFile, logging why a file is not loaded: a parse error as "A parse
 * error occured in '%s' in row %i col %i: %s", any other failure with the
 * file's name; a missing file only when reportMissing.
 */
bool LoadXmlFile(pugi::xml_document& document, const std::string& path, bool reportMissing = true,
                 unsigned options = kXmlReadOptions);

/** Logs a failure of ReadXmlFile other than a parse error (which callers word themselves); nothing for Ok. */
void LogXmlFileFailure(const std::string& path, const st_XmlResult& result, bool reportMissing = true);

/**
 * The line (from 1) of an element or attribute's node in the text it was
 * parsed from by ParseXml or ReadXmlFile, for messages about its content;
 * 0 for a node made in code or when the document is older than the last
 * 256 parsed (or than the last 4 million lines).
 */
int XmlRow(const pugi::xml_node& node);

/** Names the file a parsed document came from, for XmlWhere (ReadXmlFile names its own). */
void XmlNameDocument(const pugi::xml_document& document, const std::string& file);

/** "element 'name' of 'file' (line n)" for warnings; the file and the line when known. */
std::string XmlWhere(const pugi::xml_node& node);

/** Row and column (from 1; a column counts characters, not bytes) of a byte offset in the text. */
void XmlPosition(const char* text, std::size_t size, std::size_t offset, int& row, int& column);

// ---- Writing --------------------------------------------------------------------------

/**
 * Writes the document to the file, indented by four spaces, through a
 * temporary file that replaces the old one only when complete. Refused
 * (ParseError, nothing written) when it nests deeper than kXmlDepthLimit;
 * ReadFailed when the file cannot be written. A declaration is written only
 * when the document has one. Logs nothing.
 */
st_XmlResult SaveXmlFile(const pugi::xml_document& document, const std::string& path);

/** The node and everything below it as text: without indents and line breaks when raw, else as a file holds it. */
std::string XmlToString(const pugi::xml_node& node, bool raw = true);

/** Deepest element nesting below the node (an element directly below it is 1); stops counting past limit. */
unsigned XmlDepth(const pugi::xml_node& node, unsigned limit = kXmlDepthLimit);

// ---- Null-safe reads ------------------------------------------------------------------

/** The attribute's value, or fallback when the node or the attribute is missing. */
const char* XmlAttribute(const pugi::xml_node& node, const char* name, const char* fallback = "");
/** The attribute's value read as the start of a decimal integer (clamped to int); fallback when missing or no number. */
int XmlAttributeInt(const pugi::xml_node& node, const char* name, int fallback = 0);
/**
 * The attribute's value read as the start of a decimal number; fallback when
 * missing or no number, and (with a warning naming the file, element and
 * value) when it is "nan", "inf" or past the type's range.
 */
float XmlAttributeFloat(const pugi::xml_node& node, const char* name, float fallback = 0.0f);
double XmlAttributeDouble(const pugi::xml_node& node, const char* name, double fallback = 0.0);
/** "true" or "false" in any case; anything else (or nothing) gives fallback. */
bool XmlAttributeBool(const pugi::xml_node& node, const char* name, bool fallback = false);

/** The first text (or CDATA) directly inside the node, or fallback when it has none. */
const char* XmlText(const pugi::xml_node& node, const char* fallback = "");
/** XmlText of the first child element of that name. */
const char* XmlChildText(const pugi::xml_node& parent, const char* name, const char* fallback = "");

/** The first child (or next sibling) that is an element, of the name when one is given. */
pugi::xml_node XmlFirstElement(const pugi::xml_node& parent, const char* name = nullptr);
pugi::xml_node XmlNextElement(const pugi::xml_node& node, const char* name = nullptr);

// ---- Writing values -------------------------------------------------------------------

/** Appends a child element of that name. */
pugi::xml_node XmlAppendElement(pugi::xml_node parent, const char* name);
/** Sets the attribute, appending it after the others when the node has none of that name. */
void XmlSetAttribute(pugi::xml_node node, const char* name, const std::string& value);
/**
 * Appends the text as the node's content, so that reading it back gives the
 * same bytes: in CDATA when blanks at an end, a run of blanks or nothing but
 * white space would look like formatting, otherwise as text. Nothing for an
 * empty text.
 */
void XmlAppendText(pugi::xml_node node, const std::string& text);
/** Gives the node's first text child (text or CDATA) the text, in its place, by the rule of XmlAppendText; appends one when it has none. */
void XmlSetText(pugi::xml_node node, const std::string& text);

/**
 * True for a name that both the writer and the reader take as the same
 * element name: a letter, '_', ':' or a byte from 0x80 on first, then also
 * digits, '-' and '.'. Control bytes, 0x7F and blanks never.
 */
bool IsXmlName(const std::string& name);
