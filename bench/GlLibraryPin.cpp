// Keeps the GL library loaded for the whole benchmark program.
//
// Every Ogre root that a benchmark makes and ends (the shared root, the
// windowless worlds, the game started in the process) loads RenderSystem_GL
// and, through it, libGL with libglvnd's dispatch, Mesa's GLX library and its
// API table, whose thread-locals live in the static TLS block; ending the
// root unloads them all again. The dynamic loader does not give all of that
// room back: 16 bytes of the 1,680 spare ones stay lost with each root. After
// about a hundred roots Mesa's GLX library no longer loads ("cannot allocate
// memory in static TLS block"), libglvnd has no GLX vendor for the display,
// and every later window fails with "Unexpected failure to determine a
// GLXFBConfig". Loaded once here, before any root, the stack takes its room
// once and every root finds it loaded.
#include <dlfcn.h>

#include <cstdio>

namespace
{
struct st_GlLibraryPin
{
    st_GlLibraryPin()
    {
        if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_NODELETE))
            std::fprintf(stderr, "WARNING: libGL.so.1 could not be kept loaded: %s\n", dlerror());
    }
};

const st_GlLibraryPin pin;
} // namespace
