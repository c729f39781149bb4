#pragma once
/**
 * The sound definitions read from "sounds.xml", by sound id. The set-up
 * hands it the file's "sounds" element. This form keeps no definitions yet.
 */
namespace pugi
{
class xml_node;
}

class cl_SoundPool
{
public:
    cl_SoundPool() = default;
    virtual ~cl_SoundPool() = default;

    /** Reads the definitions below the element (none given: nothing to read); false when none was read. */
    virtual bool LoadFromXml(const pugi::xml_node& sounds);
};
