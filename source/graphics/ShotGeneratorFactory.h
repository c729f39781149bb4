#pragma once
/**
 * Makes the shot generator of a scene's "shotactivator" element by its
 * "type"; the scene loader registers the result with the camera.
 */
#include "graphics/ShotGenerator.h"

#include <pugixml.hpp>

#include <memory>

class cl_Scene;

/** Null for a type that is not known (skipped without a message). */
std::unique_ptr<cl_ShotGenerator> CreateShotGenerator(pugi::xml_node activator, cl_Scene* scene);
