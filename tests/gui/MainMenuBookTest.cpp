// The main menu's book on the demo data under Xvfb: the pages' texts drawn
// into their textures before and after the book was rendered and shown on
// the leaves, the turns and their direction, and the opening zoom.
#include "MainMenuDoubles.h"

#include "common/ControllerManager.h"
#include "common/OgreTestFixture.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "gui/MainMenu.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/OverlayFrame.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
class MainMenuBookTest : public OgreTestFixture
{
protected:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return;
        ms_overlays = new Ogre::OverlaySystem();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string data = VREL_SOURCE_DIR "/data/";
        groups.createResourceGroup("INTERFACEDATA");
        for (const char* folder : {"interface", "interface/materials", "interface/textures", "fonts"})
            groups.addResourceLocation(data + folder, "FileSystem", "INTERFACEDATA");
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(data + "common", "FileSystem", "GAMEDATA");
        groups.initialiseAllResourceGroups();
    }
    static void TearDownTestSuite()
    {
        delete ms_overlays;
        ms_overlays = nullptr;
        OgreTestFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_sceneManager->addRenderQueueListener(ms_overlays);
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        m_values = std::make_unique<cl_ValueSourceManager>();
        m_controllers = std::make_unique<cl_ControllerManager>();
        m_menu = std::make_unique<cl_MainMenu>();
        m_menu->SetHost(&m_host);
        m_menu->Init(m_sceneManager);
        pugi::xml_document document;
        ASSERT_TRUE(ReadXmlFile(document, VREL_SOURCE_DIR "/data/lang/de/mainmenu.vrd"));
        m_menu->Parse(document.child("vreldata").child("mainmenu"), "GAMEDATA", false);
    }
    void TearDown() override
    {
        if (m_picture)
        {
            m_picture->getBuffer()->getRenderTarget()->removeAllViewports();
            Ogre::TextureManager::getSingleton().remove(m_picture);
        }
        m_picture.reset();
        if (m_viewport)
            GetWindow()->removeViewport(m_viewport->getZOrder());
        m_viewport = nullptr;
        if (m_menu)
        {
            m_menu->Hide();
            m_menu->DestroyCamera();
        }
        m_menu.reset();
        m_controllers.reset();
        m_values.reset();
        for (int i = 0; i < 4; ++i)
        {
            Ogre::TextureManager::getSingleton().remove(cl_MainMenu::PageTextureName(i), "INTERFACEDATA");
            Ogre::MaterialManager::getSingleton().remove(cl_MainMenu::PageMaterialName(i), "INTERFACEDATA");
        }
        if (m_sceneManager)
            m_sceneManager->removeRenderQueueListener(ms_overlays);
        OgreTestFixture::TearDown();
    }

    /** Shows the book and gives the window to its camera. */
    void ShowBook(const Ogre::String& page)
    {
        m_menu->Show(page);
        if (!m_viewport)
            m_viewport = GetWindow()->addViewport(m_menu->GetCamera(), 10);
    }

    /** A frame of the book in a 320 x 256 picture (the window's shape); its pixels, 0xRRGGBB. */
    std::vector<uint32_t> Picture()
    {
        if (!m_picture)
        {
            m_picture = Ogre::TextureManager::getSingleton().createManual(
                "book-test-picture", "General", Ogre::TEX_TYPE_2D, kPictureWidth, kPictureHeight, 0,
                Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
            Ogre::RenderTarget* target = m_picture->getBuffer()->getRenderTarget();
            target->setAutoUpdated(false);
            target->addViewport(m_menu->GetCamera())->setOverlaysEnabled(false);
        }
        // The frame number moves on, so the leaves take their animations' poses.
        GetRoot()->renderOneFrame();
        m_picture->getBuffer()->getRenderTarget()->update();
        std::vector<Ogre::uint8> bytes(kPictureWidth * kPictureHeight * 4);
        m_picture->getBuffer()->blitToMemory(
            Ogre::PixelBox(kPictureWidth, kPictureHeight, 1, Ogre::PF_BYTE_RGBA, bytes.data()));
        std::vector<uint32_t> pixels(kPictureWidth * kPictureHeight);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(bytes[i * 4]) << 16 | uint32_t(bytes[i * 4 + 1]) << 8 | bytes[i * 4 + 2];
        return pixels;
    }
    /** A rectangle of the picture in fractions of its size: left, top, right, bottom. */
    using st_Box = std::array<float, 4>;
    /** Inside the open book's paper at rest: where the left-hand and the right-hand page's texts go. */
    static constexpr st_Box kLeftPage{0.2f, 0.3f, 0.45f, 0.6f};
    static constexpr st_Box kRightPage{0.55f, 0.25f, 0.8f, 0.7f};

    /** Pixels of the picture within the box as dark as the pages' ink; the paper is far lighter. */
    static int InkPixels(const std::vector<uint32_t>& pixels, const st_Box& box)
    {
        int ink = 0;
        for (int y = int(box[1] * kPictureHeight); y < int(box[3] * kPictureHeight); ++y)
        {
            for (int x = int(box[0] * kPictureWidth); x < int(box[2] * kPictureWidth); ++x)
            {
                const uint32_t pixel = pixels[y * kPictureWidth + x];
                ink += ((pixel >> 16) & 0xff) < 90 && ((pixel >> 8) & 0xff) < 70 ? 1 : 0;
            }
        }
        return ink;
    }
    /** The time of the animation on the entity, -1 when it is not enabled. */
    static float TurnTime(const Ogre::Entity* entity, const char* animation)
    {
        const Ogre::AnimationStateSet* states = entity ? entity->getAllAnimationStates() : nullptr;
        if (!states || !states->hasAnimationState(animation))
            return -1.0f;
        const Ogre::AnimationState* state = states->getAnimationState(animation);
        return state->getEnabled() ? state->getTimePosition() : -1.0f;
    }

    /** The texels of page texture i with any alpha. */
    static int InkedTexels(int texture)
    {
        Ogre::TexturePtr pageTexture =
            Ogre::TextureManager::getSingleton().getByName(cl_MainMenu::PageTextureName(texture), "INTERFACEDATA");
        const int size = int(pageTexture->getWidth());
        std::vector<Ogre::uint8> pixels(size * size * 4);
        Ogre::PixelBox box(size, size, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        pageTexture->getBuffer()->blitToMemory(box);
        int inked = 0;
        for (int i = 0; i < size * size; ++i)
            inked += pixels[i * 4 + 3] > 0 ? 1 : 0;
        return inked;
    }

    static inline Ogre::OverlaySystem* ms_overlays = nullptr;
    std::unique_ptr<cl_ValueSourceManager> m_values;
    std::unique_ptr<cl_ControllerManager> m_controllers;
    cl_MenuHostDouble m_host;
    std::unique_ptr<cl_MainMenu> m_menu;
    Ogre::Viewport* m_viewport = nullptr;
    Ogre::TexturePtr m_picture;
    static constexpr int kPictureWidth = 320;
    static constexpr int kPictureHeight = 256;
};

// The pages' texts are drawn into the page textures whether or not the book
// was rendered before, and they show on the open leaves: the leaves are
// skinned, and their texture coordinates survive the skinning.
TEST_F(MainMenuBookTest, PageTextsShowOnTheLeavesBeforeAndAfterTheBookWasRendered)
{
    // The open book with its main pages drawn empty: bare paper where the texts go.
    const MenuPage left = m_menu->GetPage("MainPage_left"), right = m_menu->GetPage("MainPage");
    m_menu->GetPage("MainPage_left").clear();
    m_menu->GetPage("MainPage").clear();
    ShowBook("");
    Picture();
    m_menu->MouseReleased(0);
    for (int i = 0; i < 20; ++i)
        m_menu->Update(0.1f);
    const std::vector<uint32_t> bare = Picture();
    EXPECT_EQ(InkPixels(bare, kLeftPage), 0);
    EXPECT_EQ(InkPixels(bare, kRightPage), 0);
    m_menu->Hide();

    m_menu->GetPage("MainPage_left") = left;
    m_menu->GetPage("MainPage") = right;
    ShowBook("");
    Picture();
    m_menu->MouseReleased(0); // the first click opens the main page
    for (int i = 0; i < 20; ++i)
        m_menu->Update(0.1f); // past the turn and the zoom
    EXPECT_GT(InkedTexels(0), 1000) << "the left-hand page drawn after the closed book was rendered";
    EXPECT_GT(InkedTexels(1), 1000) << "the right-hand page";
    const std::vector<uint32_t> open = Picture();
    EXPECT_GT(InkPixels(open, kLeftPage), 40) << "the left-hand page's title";
    EXPECT_GT(InkPixels(open, kRightPage), 100) << "the right-hand page's entries";

    // A page opened after that: its pair shows on the next leaves, and the pages stay inked.
    m_menu->OpenPage("Preferences");
    for (int i = 0; i < 20; ++i)
        m_menu->Update(0.1f);
    EXPECT_GT(InkedTexels(2), 1000);
    EXPECT_GT(InkedTexels(3), 1000);
    EXPECT_GT(InkPixels(Picture(), kRightPage), 100) << "the preferences' entries";

    // "last" closes that pair: its textures are drawn empty, so nothing of it shows through the leaf
    // turned back over it.
    m_menu->OpenPage("last");
    for (int i = 0; i < 20; ++i)
        m_menu->Update(0.1f);
    EXPECT_EQ(InkedTexels(2), 0);
    EXPECT_EQ(InkedTexels(3), 0);
    EXPECT_GT(InkedTexels(1), 1000) << "the main page again";
}

// The first pair turns the cover with "blaettern_seite1", a later one the
// first leaf with "blaettern_seite2", both forward from 0; "last" plays the
// second backwards from its end, and a turn ends where its animation ends.
TEST_F(MainMenuBookTest, PagesTurnForwardAndLastTurnsBack)
{
    ShowBook("");
    const std::vector<Ogre::Entity*>& leaves = m_menu->GetPageEntities();
    ASSERT_EQ(leaves.size(), 5u);
    for (const Ogre::Entity* leaf : leaves)
        ASSERT_NE(leaf, nullptr);
    EXPECT_FLOAT_EQ(TurnTime(leaves[0], "blaettern_seite1"), 0.0f) << "the closed book holds the cover's start";
    EXPECT_TRUE(m_menu->GetFlipAnimations().empty());

    struct st_Step
    {
        const char* page;
        float seconds;
        const char* animation;
        float time; // on the cover for "blaettern_seite1", on the first leaf ("_page3") for "blaettern_seite2"
        bool forward;
    };
    const st_Step steps[] = {
        {"MainPage", 0.25f, "blaettern_seite1", 0.25f, true},
        {"MainPage", 2.0f, "blaettern_seite1", 1.0f, true}, // the page that is shown: nothing new turns
        {"Preferences", 0.25f, "blaettern_seite2", 0.25f, true},
        {"last", 0.25f, "blaettern_seite2", 0.75f, false},
        {"last", 2.0f, "blaettern_seite2", 0.0f, false}, // one pair left: the sound only, the turn stays back
    };
    for (const st_Step& step : steps)
    {
        SCOPED_TRACE(step.page);
        m_menu->OpenPage(step.page);
        m_menu->Update(step.seconds);
        EXPECT_EQ(m_menu->IsFlipForward(), step.forward);
        const Ogre::Entity* turned = std::string(step.animation) == "blaettern_seite1" ? leaves[0] : leaves[2];
        EXPECT_NEAR(TurnTime(turned, step.animation), step.time, 1e-4f);
    }
    EXPECT_EQ(m_menu->GetHistory(), (std::vector<Ogre::String>{"MainPage_left", "MainPage"}));
}

// The first click opens the main page and zooms from 0.79 to 0.5 in a second,
// eased in and out: a quarter of the way at a quarter of the time, 0.645 at
// half of it, and it stays at its end.
TEST_F(MainMenuBookTest, TheOpeningZoomEasesFromTheClosedBookToTheOpenOne)
{
    ShowBook("");
    EXPECT_FLOAT_EQ(m_menu->GetZoom(), 0.79f);
    m_menu->MouseReleased(0);
    // Elapsed 0.25, 0.5, 0.75 and 0.99 s, then past the end.
    const std::pair<float, float> steps[] = {
        {0.25f, 0.75375f}, {0.25f, 0.645f}, {0.25f, 0.53625f}, {0.24f, 0.500058f}, {0.5f, 0.500058f}};
    for (const auto& step : steps)
    {
        m_menu->Update(step.first);
        EXPECT_NEAR(m_menu->GetZoom(), step.second, 1e-4f);
    }
    EXPECT_FLOAT_EQ(m_menu->GetZoomDuration(), 0.0f) << "the zoom ended";
}
} // namespace
