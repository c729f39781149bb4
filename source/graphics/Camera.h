#pragma once
/**
 * The location camera's shots and shot generators. The application creates
 * and deletes it with the other managers; shots come with the scenes, so
 * this form holds none.
 */
#include "common/ISingleton.h"

class cl_Camera : public ISingleton<cl_Camera>
{
public:
    cl_Camera() = default;
    ~cl_Camera() override = default;
};
