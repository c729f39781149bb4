#pragma once
/**
 * A tracking shot for a zoomed backdrop: it looks at the tracked object's
 * image on the backdrop, moved towards the picture's centre by the zoom, so
 * the zoomed view pans across the picture without leaving it.
 */
#include "graphics/TrackingShotGenerator.h"

class cl_RectangleShotGenerator : public cl_TrackingShotGenerator
{
public:
    explicit cl_RectangleShotGenerator(pugi::xml_node element);
    st_Shot ComputeShot() override;

private:
    float m_zoom = 1.0f;
};
