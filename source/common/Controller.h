#pragma once
/**
 * A small per-scene behaviour held by name in the controller manager: a light
 * following a value source, a node following a bone, a script run every
 * frame. Deleting a controller takes it out of its manager.
 */
class cl_ControllerManager;

class cl_Controller
{
public:
    cl_Controller() = default;
    virtual ~cl_Controller();
    cl_Controller(const cl_Controller&) = delete;
    cl_Controller& operator=(const cl_Controller&) = delete;

    cl_ControllerManager* GetManager() const { return m_manager; }

private:
    friend class cl_ControllerManager;
    cl_ControllerManager* m_manager = nullptr;
};
