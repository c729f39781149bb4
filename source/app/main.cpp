// The program's entry point: one application, run inside a guard that shows
// an Ogre exception to the player; it takes no command-line options.
#include "app/VrelApp.h"
#include "platform/MessageBox.h"

#include <OgreException.h>

int main(int, char**)
{
    VrelApp app;
    try
    {
        app.Run();
    }
    catch (const Ogre::Exception& exception)
    {
        Platform::ShowMessageBox("An exception has occured!", exception.getFullDescription());
    }
    return 0;
}
