#pragma once
/**
 * A headless Ogre for one fuzz input: a root without a render system, the
 * default hardware buffers, the demo's common and first-chapter folders as
 * the "General" group, and a scene with its "_game" node. Ogre lives for one
 * input only, since the replaying test program may start roots of its own.
 */
#include <memory>
#include <string>

namespace Ogre
{
class DefaultHardwareBufferManager;
class LogManager;
class Root;
class SceneManager;
} // namespace Ogre

class cl_FuzzOgre
{
public:
    /** Logs to the named file, which Ogre keeps quiet. */
    explicit cl_FuzzOgre(const std::string& logName);
    ~cl_FuzzOgre();
    cl_FuzzOgre(const cl_FuzzOgre&) = delete;
    cl_FuzzOgre& operator=(const cl_FuzzOgre&) = delete;

    Ogre::SceneManager* GetScene() const { return m_scene; }

private:
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
    Ogre::SceneManager* m_scene = nullptr;
};
