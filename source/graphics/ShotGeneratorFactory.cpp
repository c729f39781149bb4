/*
 * Compares the element's type with fixed, case-sensitive strings and passes the same element to
 * the matching constructor, which reads its own settings from it.
 */
#include "graphics/ShotGeneratorFactory.h"

#include "graphics/MixedShotGenerator.h"
#include "graphics/MultiShotGenerator.h"
#include "graphics/PanShotGenerator.h"
#include "graphics/RectangleShotGenerator.h"
#include "graphics/ShakingShotGenerator.h"
#include "graphics/SplineShotGenerator.h"

#include <cstring>

std::unique_ptr<cl_ShotGenerator> CreateShotGenerator(pugi::xml_node activator, cl_Scene* scene)
{
    // pugixml yields an empty string for a missing attribute, so strcmp gets a valid pointer and
    // an untyped element ends at the null return.
    const char* type = activator.attribute("type").value();
    if (std::strcmp(type, "mixed") == 0)
        return std::make_unique<cl_MixedShotGenerator>(activator);
    // The scene is needed here alone, to look up the helper nodes.
    if (std::strcmp(type, "spline") == 0)
        return std::make_unique<cl_SplineShotGenerator>(activator, scene);
    if (std::strcmp(type, "rectangle") == 0)
        return std::make_unique<cl_RectangleShotGenerator>(activator);
    if (std::strcmp(type, "multi") == 0)
        return std::make_unique<cl_MultiShotGenerator>(activator);
    // Two spellings of one kind; false makes the generator read zshakesrc too.
    if (std::strcmp(type, "shake") == 0 || std::strcmp(type, "shake3d") == 0)
        return std::make_unique<cl_ShakingShotGenerator>(activator, false);
    if (std::strcmp(type, "shake2d") == 0)
        return std::make_unique<cl_ShakingShotGenerator>(activator, true);
    if (std::strcmp(type, "pan") == 0)
        return std::make_unique<cl_PanShotGenerator>(activator);
    return nullptr;
}
