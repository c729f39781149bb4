#pragma once
/**
 * One action of a visual state: shows or hides parts, switches controls,
 * patches, effects, triggers or lights, or runs scripts. A visual-state
 * holder owns its elements and activates them when the state is entered.
 */
#include <pugixml.hpp>

class cl_VisualStateHolder;

class IVisualStateElement
{
public:
    virtual ~IVisualStateElement() = default;
    virtual void Activate(cl_VisualStateHolder* holder) = 0;
    /** Leaving a state undoes nothing. */
    virtual void Deactivate(cl_VisualStateHolder* holder) {}
    /** Reads one child of the element's kind; false when it cannot be used. */
    virtual bool ReadEntry(pugi::xml_node entry) = 0;
};
