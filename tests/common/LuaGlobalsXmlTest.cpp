/*
 * Saves the Lua table _globals to XML, loads it back and checks that values, kinds and keys
 * survive. The fixture turns the table into text and text into the table again, and RoundTrip
 * joins both steps with a deep comparison done in Lua. Other tests look at the written elements
 * directly, or load hand-written and older input that the present writer did not make. Several
 * also check that the Lua stack is empty afterwards, since a value left behind would pile up with
 * each save or load.
 */
#include "LuaTestFixture.h"

#include "common/XmlHelpers.h"

namespace
{
// Lua helpers: a deep copy and a deep comparison that also compares the kinds.
const char* const kDeepHelpers =
    "function deepcopy(t) local c = {} for k, v in pairs(t) do"
    "  c[k] = type(v) == 'table' and deepcopy(v) or v end return c end\n"
    "function deepequal(a, b, path) path = path or '_globals'\n"
    "  for k, v in pairs(a) do local w = b[k]\n"
    "    if type(v) ~= type(w) then error(path .. '.' .. tostring(k) .. ': ' .. type(v) .. ' became ' .. type(w)) end\n"
    "    if type(v) == 'table' then deepequal(v, w, path .. '.' .. tostring(k))\n"
    "    elseif v ~= w then error(path .. '.' .. tostring(k) .. ': ' .. string.format('%q', tostring(v)) ..\n"
    "      ' became ' .. string.format('%q', tostring(w))) end end\n"
    "  for k in pairs(b) do if a[k] == nil then error(path .. '.' .. tostring(k) .. ' appeared') end end\n"
    "end\n";

class LuaGlobalsXmlTest : public LuaTest
{
protected:
    // The helpers become global Lua functions outside _globals, so they are not part of what is
    // saved. The base class is built first, so the Lua state is ready here.
    LuaGlobalsXmlTest() { Run(kDeepHelpers); }

    /** Writes _globals below a "databinding" element and gives the document's text. */
    std::string Save()
    {
        // A pugixml node is only a handle into its document, so the document has to stay alive
        // until the text is made.
        pugi::xml_document databindingDocument;
        pugi::xml_node databinding = databindingDocument.append_child("databinding");
        m_lua.GlobalsToXml(databinding);
        return XmlToString(databinding);
    }

    /** Reads _globals back from the text, as a loaded save game does. */
    void Load(const std::string& text)
    {
        pugi::xml_document document;
        const st_XmlResult parsed = ParseXml(document, text);
        ASSERT_TRUE(parsed) << parsed.description << "\n" << text;
        m_lua.GlobalsFromXml(XmlFirstElement(document));
    }

    /** Saves, loads and checks that _globals came back as it was. */
    std::string RoundTrip()
    {
        // A deep copy, not a second reference: if saving or loading changed the old tables in
        // place, a reference would change with them and still compare equal. The copy follows
        // every nested table without looking for cycles, so this method is not for a _globals that
        // contains itself.
        Run("saved = deepcopy(_globals)");
        const std::string text = Save();
        Load(text);
        // On the first difference deepequal raises an error with the path of the entry, which
        // makes ExecuteString return false. Numbers are compared exactly, so a value rounded on
        // its way through the text fails.
        EXPECT_TRUE(m_lua.ExecuteString("deepequal(saved, _globals)")) << text;
        EXPECT_EQ(lua_gettop(State()), 0);
        return text;
    }
};

TEST_F(LuaGlobalsXmlTest, WritesTheElementFormat)
{
    Run("_globals = {a = 1, b = 'x', c = true, d = {}, [2] = 0.5}");
    pugi::xml_document databindingDocument;
    pugi::xml_node databinding = databindingDocument.append_child("databinding");
    m_lua.GlobalsToXml(databinding);
    pugi::xml_node globals = XmlFirstElement(databinding, "_globals");
    ASSERT_TRUE(globals);
    EXPECT_STREQ(XmlAttribute(globals, "V", nullptr), "T");

    struct st_Expected
    {
        const char* name;
        const char* keyKind;
        const char* valueKind;
        const char* text;
    };
    const st_Expected expected[] = {{"a", "S", "N", "1"},
                                    {"b", "S", "S", "x"},
                                    {"c", "S", "B", "true"},
                                    {"d", "S", "T", nullptr},
                                    {"n2.000000", "N", "N", "0.5"}};
    for (const st_Expected& entry : expected)
    {
        SCOPED_TRACE(entry.name);
        pugi::xml_node element = XmlFirstElement(globals, entry.name);
        ASSERT_TRUE(element);
        EXPECT_EQ(std::string(XmlAttribute(element, "I", nullptr)), entry.keyKind);
        EXPECT_EQ(std::string(XmlAttribute(element, "V", nullptr)), entry.valueKind);
        EXPECT_EQ(element.first_attribute().name(), std::string("I"));
        if (entry.text)
            EXPECT_STREQ(XmlText(element, nullptr), entry.text);
        else
            EXPECT_FALSE(element.first_child());
    }
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LuaGlobalsXmlTest, SavingAndLoadingKeepsEveryValueAndItsKind)
{
    // Values that a careless writer or reader would change: a string that looks like a number, a
    // fraction without a finite decimal form, strings of nothing but blanks, and carriage returns,
    // which an XML parser turns into line feeds unless they are escaped. The reference string must
    // come back letter for letter and not as the characters it would stand for.
    Run("_globals = {a = 1, b = 'x', c = true, no = false, d = {}, [2] = 0.5,\n"
        "  difficulty = 2, five = '5', decimal = '0.25', empty = '', negative = -7,\n"
        "  third = 1 / 3, pi = math.pi, tiny = 1e-300, huge = 2^60, precise = 123456.7890123,\n"
        "  spaced = '  two  spaces ', blank = ' ', lines = 'a\\nb\\tc', markup = '<&>\"\\'',\n"
        "  cdataEnd = ']]> x', umlaut = '\\195\\164',\n"
        "  blanks = '   ', newline = '\\n', cr = 'a\\rb', crlf = '\\r\\n', crEdge = ' x\\r ',\n"
        "  reference = '&#x41; &amp;', stray = 'fish & chips', tab = '\\t',\n"
        "  mg_mastermind = {tries = 3, colours = {'red', 'green', {nested = true}}},\n"
        "  [1] = 'one', [-3] = 'minus', [1e6] = {deep = {deeper = {'bottom'}}}}");
    const std::string text = RoundTrip();
    Run("assert(type(_globals.five) == 'string' and _globals.five == '5')\n"
        "assert(_globals.empty == '' and _globals.third == 1 / 3)");
    // The text is what old readers understand too: plain "N", "S", "B" and "T" elements.
    EXPECT_NE(text.find("<five I=\"S\" V=\"S\">5</five>"), std::string::npos) << text;
    // An empty string has no content, just like an empty table; only V tells them apart.
    EXPECT_NE(text.find("<empty I=\"S\" V=\"S\"/>"), std::string::npos) << text;
}

TEST_F(LuaGlobalsXmlTest, NumberKeysComeBackExactlyAndTheOldFormStillReads)
{
    // Six decimals in the element name are too few for some of these keys: 0.1234567 would round
    // to n0.123457, and 1e-07 to n0.000000, the name of key 0. The round trip still demands each
    // key exactly, so the name alone cannot be what restores them.
    Run("_globals = {[0.1234567] = 'a', [1e-07] = 'b', [0] = 'c', [-2.5] = 'd', [1 / 3] = 'e', [3] = 'f'}");
    const std::string text = RoundTrip();
    EXPECT_NE(text.find("<n3.000000 I=\"N\""), std::string::npos) << "whole keys keep their names\n" << text;
    EXPECT_NE(text.find("<n0.000000 I=\"N\""), std::string::npos) << text;

    // Here the name is the only source of the key: n0.500000 must give 0.5 and n-2.000000 must
    // give -2.
    Load("<databinding><_globals I=\"S\" V=\"T\"><n0.500000 I=\"N\" V=\"S\">half</n0.500000>"
         "<n-2.000000 I=\"N\" V=\"N\">7</n-2.000000></_globals></databinding>");
    Run("assert(_globals[0.5] == 'half' and _globals[-2] == 7)");
}

TEST_F(LuaGlobalsXmlTest, ASecondRoundTripGivesTheSameText)
{
    // The whole texts are compared, so the entries must also come in the same order, which Lua's
    // pairs does not promise for a rebuilt table.
    Run("_globals = {a = 1.5, s = 'text', t = {1, 2, {x = 'y'}}, e = ''}");
    const std::string first = Save();
    Load(first);
    EXPECT_EQ(Save(), first);
}

TEST_F(LuaGlobalsXmlTest, EntriesWithoutSavedFormAreLeftOutAndTheRestSurvives)
{
    Run("_globals = {keep = 1, f = print, co = coroutine.create(function() end),\n"
        "  [true] = 'boolean key', ['two words'] = 1, ['1st'] = 2, [''] = 3}\n"
        "_globals.self = _globals\n"
        "_globals.inner = {up = _globals, fine = 'yes'}");
    // Save and Load are called directly, because deepcopy in RoundTrip would run without end
    // through _globals.self.
    const std::string text = Save();
    // Eight entries are left out, seven in _globals and one in inner, yet five lines are expected:
    // not each omission has a line of its own.
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::LuaTableToXml>"), 5) << text;
    m_log.Clear();
    Load(text);
    Run("local n = 0 for k in pairs(_globals) do n = n + 1 end\n"
        "assert(n == 2 and _globals.keep == 1 and _globals.inner.fine == 'yes' and _globals.inner.up == nil)");
}

TEST_F(LuaGlobalsXmlTest, OldFilesLoadWithTheirNumbersAndSkipBrokenEntries)
{
    pugi::xml_document document;
    ASSERT_TRUE(ReadXmlFile(document, std::string(VREL_TEST_DATA) + "/databinding_old.xml"));
    m_lua.GlobalsFromXml(XmlFirstElement(document));
    EXPECT_TRUE(m_log.Lines().empty());
    // The ten keys counted at the end are just those checked before it, so a broken entry that
    // slipped in would raise the count. The ratio stays 0.333333 as written in the file and is not
    // taken for 1 / 3.
    Run("local g = _globals\n"
        "assert(g.difficulty == 2 and g.name == 'Ansgar' and g.code == 5 and g.ratio == 0.333333)\n"
        "assert(g.visited == true and g.locked == false)\n"
        "assert(g[1] == 10 and g[2.5] == 'half')\n"
        "local m = g.mg_mastermind\n"
        "assert(m.tries == 4 and m[1].colour == 'red' and next(m.done) == nil)\n"
        "assert(g.nestedOtherKind.x == 1)\n"
        "local n = 0 for k in pairs(g) do n = n + 1 end assert(n == 10, n)");
    EXPECT_EQ(m_lua.GetDifficulty(), 2);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaGlobalsXmlTest, LoadingReplacesGlobalsEvenWithoutAGlobalsElement)
{
    Run("_globals = {old = 1}");
    pugi::xml_document databindingDocument;
    pugi::xml_node databinding = databindingDocument.append_child("databinding");
    m_lua.GlobalsFromXml(databinding);
    Run("assert(type(_globals) == 'table' and next(_globals) == nil)");

    // With no table there beforehand, and a null node to read from, loading has to create _globals
    // itself.
    Run("_globals = nil");
    m_lua.GlobalsFromXml(pugi::xml_node());
    Run("assert(type(_globals) == 'table')");
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaGlobalsXmlTest, NothingIsWrittenWhenGlobalsIsNoTable)
{
    Run("_globals = 'not a table'");
    pugi::xml_document databindingDocument;
    pugi::xml_node databinding = databindingDocument.append_child("databinding");
    m_lua.GlobalsToXml(databinding);
    // Not even an empty _globals element may appear, and the next line shows that this case is
    // passed over without a log line.
    EXPECT_FALSE(databinding.first_child());
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_EQ(lua_gettop(State()), 0);
}
} // namespace
