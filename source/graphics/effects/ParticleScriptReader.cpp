/*
 * Turns script text into particle-system templates in three passes: Tokenise splits it into words
 * and braces with their line numbers, Parse builds a tree of statements from them, and the Read
 * methods walk that tree down from system to technique to emitter and affector. Objects are
 * created and filled on the way down, so a statement that fails costs only itself and whatever
 * block it opens. Parse stores the origin first, because Warn and ReadSystem use it later.
 */
#include "graphics/effects/ParticleScriptReader.h"

#include "common/Logger.h"
#include "graphics/effects/ParticleAffector.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleEmitterFactory.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreStringConverter.h>

#include <vector>

// One statement: its words, the line it starts on and, for a block, the statements inside. Parse
// puts at least one word into a node before storing it, and Key() relies on that because front()
// of an empty vector is undefined.
struct cl_ParticleScriptReader::st_Node
{
    std::vector<Ogre::String> words;
    int line = 0;
    bool block = false;
    std::vector<st_Node> children;

    const Ogre::String& Key() const { return words.front(); }
    std::vector<Ogre::String> Values() const { return {words.begin() + 1, words.end()}; }
};

namespace
{
struct st_Token
{
    Ogre::String text;
    int line = 0;
};

// Braces are tokens of their own even without spaces around them, so "quota 50}" gives "quota",
// "50" and "}". Line numbers start at 1 and matter beyond the log: Parse uses them to tell where a
// statement ends.
std::vector<st_Token> Tokenise(const std::string& text)
{
    std::vector<st_Token> tokens;
    int line = 1;
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '\n')
        {
            ++line;
            ++i;
        }
        else if (c == ' ' || c == '\t' || c == '\r')
            ++i;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            // Stops in front of the line break, so that the next pass counts the line.
            while (i < text.size() && text[i] != '\n')
                ++i;
        }
        else if (c == '{' || c == '}')
        {
            tokens.push_back({Ogre::String(1, c), line});
            ++i;
        }
        else
        {
            const size_t start = i;
            // A word also ends at "//", while a single slash stays part of it: "fx/smoke//old"
            // gives the word "fx/smoke". The cast is needed because isspace is undefined for
            // negative char values, which bytes above 127 can have.
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '{' &&
                   text[i] != '}' && !(text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/'))
                ++i;
            tokens.push_back({text.substr(start, i - start), line});
        }
    }
    return tokens;
}

bool ParseFloat(const Ogre::String& word, float& value)
{
    return Ogre::StringConverter::parse(word, value);
}

// Reads count numbers starting at index first. Further words are accepted, so callers that want an
// exact number check the size themselves. On failure out may already hold the first few numbers.
bool ParseFloats(const std::vector<Ogre::String>& values, size_t first, float* out, size_t count)
{
    if (values.size() < first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ParseFloat(values[first + i], out[i]))
            return false;
    return true;
}

// Takes exactly "true" or "false" in lower case; with another word the value stays untouched.
bool ParseBool(const Ogre::String& word, bool& value)
{
    if (word == "true" || word == "false")
    {
        value = word == "true";
        return true;
    }
    return false;
}

bool ParseDynamic(const std::vector<Ogre::String>& values, cl_DynamicAttribute& attribute)
{
    return cl_DynamicAttribute::Parse(values, attribute);
}
} // namespace

int cl_ParticleScriptReader::Parse(const std::string& text, const Ogre::String& origin)
{
    m_origin = origin;
    const std::vector<st_Token> tokens = Tokenise(text);
    // Statements are the words of one line; a brace after one opens its block.
    std::vector<st_Node> root;
    // The stack of statement lists being filled, innermost last. The pointers stay valid because
    // only the innermost list grows: a list that holds an open block gets no new element, and so
    // cannot reallocate, until that block is popped.
    std::vector<std::vector<st_Node>*> open{&root};
    size_t i = 0;
    while (i < tokens.size())
    {
        const st_Token& token = tokens[i];
        if (token.text == "}")
        {
            // The root list is never popped, so open.back() exists even after surplus closing
            // braces.
            if (open.size() > 1)
                open.pop_back();
            else
                LOG_W("Particle script '%s' line %i: '}' without '{'.", origin.c_str(), token.line);
            ++i;
            continue;
        }
        st_Node node;
        node.line = token.line;
        if (token.text == "{")
        {
            LOG_W("Particle script '%s' line %i: a block without a name is skipped.", origin.c_str(), token.line);
            // The brace stands in as the key, so the contents are still parsed and the braces stay
            // paired. The Read methods know no such key and drop the block with a warning.
            node.words.push_back("{");
        }
        else
        {
            // Takes at least one word, as the current token is no brace here. The brace that opens
            // the block may stand on the same line or a later one, since only words are compared
            // by line.
            while (i < tokens.size() && tokens[i].line == node.line && tokens[i].text != "{" && tokens[i].text != "}")
                node.words.push_back(tokens[i++].text);
            if (i >= tokens.size() || tokens[i].text != "{")
            {
                open.back()->push_back(std::move(node));
                continue;
            }
        }
        ++i; // the "{"
        node.block = true;
        open.back()->push_back(std::move(node));
        // The address is taken from the stored node, not from the local one that was just moved
        // from.
        open.push_back(&open.back()->back().children);
    }
    // This is only a warning: the unclosed blocks are already in the tree and are read like the
    // others.
    if (open.size() > 1)
        LOG_W("Particle script '%s': a block is not closed at the end.", origin.c_str());

    int made = 0;
    for (const st_Node& node : root)
    {
        if (node.block && node.Key() == "system" && node.words.size() == 2)
        {
            const size_t before = m_manager.GetNumTemplates();
            ReadSystem(node);
            // Counts by how much the manager's set of templates grew, so a system block that added
            // none is not reported as made.
            made += static_cast<int>(m_manager.GetNumTemplates() - before);
        }
        else
            Warn(node, "expected 'system <name> { ... }'");
    }
    return made;
}

void cl_ParticleScriptReader::Warn(const st_Node& node, const char* what) const
{
    const Ogre::String words = node.words.empty() ? "" : node.words.front();
    LOG_W("Particle script '%s' line %i ('%s'): %s; skipped.", m_origin.c_str(), node.line, words.c_str(), what);
}

void cl_ParticleScriptReader::ReadSystem(const st_Node& node)
{
    cl_ParticleSystem* system = m_manager.CreateTemplate(node.words[1]);
    if (!system)
        return;
    system->SetOrigin(m_origin);
    for (const st_Node& child : node.children)
    {
        const std::vector<Ogre::String> values = child.Values();
        float v[3];
        if (child.block && child.Key() == "technique" && child.words.size() <= 2)
        {
            auto* technique = new cl_ParticleTechnique();
            if (child.words.size() == 2)
                technique->SetName(child.words[1]);
            // The technique joins the system before its block is read, so a bad line inside loses
            // that line and not the technique.
            system->AddTechnique(technique);
            // The size check comes on top of ParseFloats, which would let "fast_forward 2 0.1 7"
            // pass by ignoring the 7.
            ReadTechnique(child, technique);
        }
        else if (!child.block && child.Key() == "fast_forward" && ParseFloats(values, 0, v, 2) && values.size() == 2)
            system->SetFastForward(v[0], v[1]);
        else if (!child.block && child.Key() == "scale" && ParseFloats(values, 0, v, 3) && values.size() == 3)
            system->SetScale(Ogre::Vector3(v[0], v[1], v[2]));
        else
            Warn(child, "not a system property");
    }
}

void cl_ParticleScriptReader::ReadTechnique(const st_Node& node, cl_ParticleTechnique* technique)
{
    for (const st_Node& child : node.children)
    {
        const Ogre::String& key = child.Key();
        const std::vector<Ogre::String> values = child.Values();
        float v = 0.0f;
        bool on = false;
        // Blocks are dealt with first, so the branches after them see plain statements only and
        // "quota 50 { }" is refused.
        if (child.block && key == "emitter")
            ReadEmitter(child, technique);
        else if (child.block && key == "affector")
            ReadAffector(child, technique);
        else if (child.block)
            Warn(child, "not a technique block");
        else if (key == "quota" && values.size() == 1 && ParseFloat(values[0], v) && v >= 0.0f)
            technique->SetQuota(static_cast<size_t>(v));
        else if (key == "material" && values.size() == 1)
            technique->SetMaterialName(values[0]);
        else if (key == "default_particle_width" && values.size() == 1 && ParseFloat(values[0], v))
            technique->SetDefaultSize(v, technique->GetDefaultHeight());
        else if (key == "default_particle_height" && values.size() == 1 && ParseFloat(values[0], v))
            technique->SetDefaultSize(technique->GetDefaultWidth(), v);
        else if (key == "enabled" && values.size() == 1 && ParseBool(values[0], on))
            technique->SetEnabled(on);
        else if (key == "renderer" && values.size() == 1 && values[0] == "Billboard")
            continue; // the one renderer there is
        else
            Warn(child, "not a technique property");
    }
}

void cl_ParticleScriptReader::ReadEmitter(const st_Node& node, cl_ParticleTechnique* technique)
{
    if (node.words.size() < 2 || node.words.size() > 3)
    {
        Warn(node, "expected 'emitter <type> [<name>]'");
        return;
    }
    // The factory is kept beyond the creation because it also reads the properties that belong to
    // its type alone.
    cl_ParticleEmitterFactory* factory = m_manager.GetEmitterFactory(node.words[1]);
    cl_ParticleEmitter* emitter = factory ? factory->CreateEmitter() : nullptr;
    if (!emitter)
    {
        Warn(node, "unknown emitter type");
        return;
    }
    if (node.words.size() == 3)
        emitter->SetName(node.words[2]);
    technique->AddEmitter(emitter);
    for (const st_Node& child : node.children)
    {
        // Common properties come first, so a type cannot redefine one whose value parses. A common
        // key with a bad value is still offered to the factory before the warning.
        if (child.block)
            Warn(child, "an emitter holds no blocks");
        else if (!ReadEmitterProperty(child, emitter) &&
                 !factory->TranslateChildProperty(emitter, child.Key(), child.Values()))
            Warn(child, "not a property of this emitter");
    }
}

// Returns true when the property was taken. An unknown key, a wrong number of values and an
// unreadable value all give false, and the caller decides what to do next.
bool cl_ParticleScriptReader::ReadEmitterProperty(const st_Node& node, cl_ParticleEmitter* emitter)
{
    const Ogre::String& key = node.Key();
    const std::vector<Ogre::String> values = node.Values();
    // Alpha starts at 1 and is overwritten only by a fourth value: "colour 1 0.5 0" gives (1, 0.5,
    // 0, 1).
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool on = false;
    if (key == "emission_rate")
        return ParseDynamic(values, emitter->EmissionRate());
    if (key == "angle")
        return ParseDynamic(values, emitter->Angle());
    if (key == "time_to_live")
        return ParseDynamic(values, emitter->TimeToLive());
    if (key == "velocity")
        return ParseDynamic(values, emitter->Velocity());
    if ((key == "position" || key == "direction") && values.size() == 3 && ParseFloats(values, 0, v, 3))
    {
        if (key == "position")
            emitter->SetPosition(Ogre::Vector3(v[0], v[1], v[2]));
        else
            emitter->SetDirection(Ogre::Vector3(v[0], v[1], v[2]));
        return true;
    }
    if (key == "colour" && (values.size() == 3 || values.size() == 4) && ParseFloats(values, 0, v, values.size()))
    {
        emitter->SetColour(Ogre::ColourValue(v[0], v[1], v[2], v[3]));
        return true;
    }
    if (key == "particle_width" || key == "particle_height" || key == "all_particle_dimensions")
    {
        // Read into a local first, because the setters also switch the width, height and square
        // flags; a bad value leaves the emitter's size as it was. The last size line wins, so
        // particle_height after all_particle_dimensions replaces just the height.
        cl_DynamicAttribute size;
        if (!ParseDynamic(values, size))
            return false;
        if (key == "particle_width")
            emitter->SetParticleWidth(size);
        else if (key == "particle_height")
            emitter->SetParticleHeight(size);
        else
            emitter->SetParticleDimensions(size);
        return true;
    }
    if ((key == "enabled" || key == "auto_direction") && values.size() == 1 && ParseBool(values[0], on))
    {
        if (key == "enabled")
            emitter->SetEnabled(on);
        else
            emitter->SetAutoDirection(on);
        return true;
    }
    return false;
}

// Works like ReadEmitter, but without a factory: the affector itself takes its type's properties
// through SetProperty. Only "enabled" is handled here, and with a value other than true or false
// it goes to SetProperty as well.
void cl_ParticleScriptReader::ReadAffector(const st_Node& node, cl_ParticleTechnique* technique)
{
    if (node.words.size() < 2 || node.words.size() > 3)
    {
        Warn(node, "expected 'affector <type> [<name>]'");
        return;
    }
    cl_ParticleAffector* affector = m_manager.CreateAffector(node.words[1]);
    if (!affector)
    {
        Warn(node, "unknown affector type");
        return;
    }
    if (node.words.size() == 3)
        affector->SetName(node.words[2]);
    technique->AddAffector(affector);
    for (const st_Node& child : node.children)
    {
        bool on = false;
        if (!child.block && child.Key() == "enabled" && child.words.size() == 2 && ParseBool(child.words[1], on))
            affector->SetEnabled(on);
        else if (child.block || !affector->SetProperty(child.Key(), child.Values()))
            Warn(child, "not a property of this affector");
    }
}
