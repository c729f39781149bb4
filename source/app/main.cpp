// The program's entry point: one application, run inside a guard that shows
// an Ogre exception to the player; it takes no command-line options.
#include "app/VrelApp.h"
#include "platform/MessageBox.h"

#include <OgreException.h>

#include <dlfcn.h>
#include <exception>

namespace
{
// Holds an exception that cannot be destroyed, so that leak checkers see it is kept on purpose.
std::exception_ptr* volatile g_keptException = nullptr;

/**
 * Whether the exception was made by code that is still loaded. An exception
 * thrown by a plug-in that Ogre unloaded while the failed set-up unwound
 * keeps pointers into that plug-in: its file and type names and its
 * destructor.
 */
bool ThrowerIsLoaded(const Ogre::Exception& exception)
{
    Dl_info where;
    return exception.getFile() && dladdr(exception.getFile(), &where) != 0;
}
}

int main(int, char**)
{
    VrelApp app;
    try
    {
        app.Run();
    }
    catch (const Ogre::Exception& exception)
    {
        if (ThrowerIsLoaded(exception))
        {
            Platform::ShowMessageBox("An exception has occured!", exception.getFullDescription());
        }
        else
        {
            Platform::ShowMessageBox("An exception has occured!",
                                     exception.getDescription() + " in " + exception.getSource());
            // Its destructor went with the plug-in, so the exception object is kept, never destroyed.
            g_keptException = new std::exception_ptr(std::current_exception());
        }
    }
    return 0;
}
