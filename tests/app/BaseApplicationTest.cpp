/*
 * Checks that the statistics update fills its overlay captions one after another and ends at the
 * first element it cannot find. A minimal application supplies the window and overlay system, and
 * its input handlers do nothing but return true.
 */
#include "app/BaseApplication.h"
#include "common/OgreTestFixture.h"

#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

namespace
{
/** The render frame alone, drawing into the test window, with its own overlays. */
class cl_StatsFrame : public BaseApplication
{
public:
    // The overlay system creates Ogre's overlay manager, so a frame must be constructed before a
    // test asks for that singleton.
    explicit cl_StatsFrame(Ogre::RenderWindow* window)
    {
        m_window = window;
        m_overlaySystem = new Ogre::OverlaySystem();
    }
    // The window belongs to the test suite.
    ~cl_StatsFrame() override { m_window = nullptr; }
    bool keyPressed(const OIS::KeyEvent&) override { return true; }
    bool keyReleased(const OIS::KeyEvent&) override { return true; }
    bool mouseMoved(const OIS::MouseEvent&) override { return true; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
};

Ogre::String Caption(const Ogre::OverlayElement* element)
{
    return element->getCaption();
}
}

using BaseApplicationTest = OgreTestFixture;

TEST_F(BaseApplicationTest, StatsCaptionsAreSetInOrderUntilAnElementIsMissing)
{
    cl_StatsFrame frame(GetWindow());
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* average = overlays.createOverlayElement("TextArea", "Core/AverageFps");
    Ogre::OverlayElement* current = overlays.createOverlayElement("TextArea", "Core/CurrFps");
    // "Core/BestFps" is missing.
    Ogre::OverlayElement* triangles = overlays.createOverlayElement("TextArea", "Core/NumTris");

    frame.UpdateStats();
    // A find result of 0 means the caption begins with the label, so the check holds whatever
    // number follows it.
    EXPECT_EQ(Caption(average).find("Average FPS: "), 0u) << Caption(average);
    EXPECT_EQ(Caption(current).find("Current FPS: "), 0u) << Caption(current);
    // The triangle element exists, so its empty caption shows that the update stopped early and
    // did not merely skip the gap.
    EXPECT_EQ(Caption(triangles), "") << "the update ended at the missing element";
}
