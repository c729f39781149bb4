// A compositor effect on the location camera's view: disabled until
// switched on, with the read-back pixels to show it.
#include "EffectRender.h"

#include "graphics/effects/CompositorEffect.h"

#include <OgreCompositorInstance.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

TEST_F(EffectRenderTest, ACompositorChangesThePixelsOnlyWhileActive)
{
    m_screen->getBuffer()->getRenderTarget()->getViewport(0)->setBackgroundColour(Ogre::ColourValue::White);
    Load(R"(<effects>
        <effect id="dusk" type="compositor" enabled="false"><template>Vrel/Dusk</template></effect>
        <effect id="none" type="compositor"/>
      </effects>)");
    auto* dusk = dynamic_cast<cl_CompositorEffect*>(m_effects->GetEffect("dusk"));
    ASSERT_NE(dusk, nullptr);
    ASSERT_NE(dusk->GetInstance(), nullptr);
    EXPECT_EQ(dusk->GetViewport(), m_camera->getViewport());
    EXPECT_FALSE(dusk->GetInstance()->getEnabled());
    EXPECT_TRUE(m_effects->GetEffect("none")->IsActive()) << "without a template it does nothing";
    Render();
    const Ogre::Vector3 middle = m_camera->getRealPosition() + m_camera->getRealDirection() * 100.0f;
    EXPECT_GT(At(middle).b, 0.9f);

    m_effects->GetEffect("dusk")->SetActive(true);
    Render();
    const Ogre::ColourValue tinted = At(middle);
    EXPECT_GT(tinted.r, 0.9f);
    EXPECT_NEAR(tinted.b, 0.3f, 0.05f);

    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(Ogre::CompositorManager::getSingleton().hasCompositorChain(m_camera->getViewport()) &&
                 Ogre::CompositorManager::getSingleton().getCompositorChain(m_camera->getViewport())
                     ->getCompositor("Vrel/Dusk"));
}

// The window shows another camera (a movie) and the location's viewport goes
// with its compositor chain: the effect forgets both, and unloading it later
// touches nothing that is gone.
TEST_F(EffectRenderTest, ACompositorWhoseViewportWentIsForgotten)
{
    Load(R"(<effects><effect id="dusk" type="compositor"><template>Vrel/Dusk</template></effect></effects>)");
    auto* dusk = dynamic_cast<cl_CompositorEffect*>(m_effects->GetEffect("dusk"));
    ASSERT_NE(dusk, nullptr);
    ASSERT_NE(dusk->GetInstance(), nullptr);
    Ogre::RenderTarget* target = m_screen->getBuffer()->getRenderTarget();
    target->removeAllViewports();
    EXPECT_EQ(dusk->GetViewport(), nullptr);
    EXPECT_EQ(dusk->GetInstance(), nullptr);
    target->addViewport(m_camera);
    dusk->SetActive(false);
    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(Ogre::CompositorManager::getSingleton().hasCompositorChain(m_camera->getViewport()));
}

// A camera keeps the pointer to the last viewport that showed it. While
// another camera fills the window (a movie during a load) the location's
// compositor finds no viewport and is left out, instead of going on one that
// is gone.
TEST_F(EffectRenderTest, WhileTheLocationCameraIsNotShownACompositorIsLeftOut)
{
    Ogre::RenderTarget* target = m_screen->getBuffer()->getRenderTarget();
    target->removeAllViewports();
    Load(R"(<effects><effect id="dusk" type="compositor"><template>Vrel/Dusk</template></effect></effects>)");
    auto* dusk = dynamic_cast<cl_CompositorEffect*>(m_effects->GetEffect("dusk"));
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(dusk->GetViewport(), nullptr);
    EXPECT_EQ(dusk->GetInstance(), nullptr);
    target->addViewport(m_camera);
    m_effects->UnloadEffects(m_document.first_child());
}

// The main menu or a movie holds the window while the location loads: the
// compositor goes on the window's viewport and waits there, disabled, until
// that viewport shows the location's camera, and it keeps to the viewport
// through the later changes of camera.
TEST_F(EffectRenderTest, ACompositorLoadedBehindAnotherSceneWaitsInTheWindowsViewport)
{
    m_screen->getBuffer()->getRenderTarget()->removeAllViewports();
    Ogre::SceneManager* menu = GetRoot()->createSceneManager();
    Ogre::Camera* menuCamera = menu->createCamera("MenuCam");
    Ogre::Viewport* window = GetWindow()->addViewport(menuCamera);
    Load(R"(<effects><effect id="dusk" type="compositor"><template>Vrel/Dusk</template></effect></effects>)");
    auto* dusk = dynamic_cast<cl_CompositorEffect*>(m_effects->GetEffect("dusk"));
    ASSERT_NE(dusk, nullptr);
    ASSERT_NE(dusk->GetInstance(), nullptr);
    EXPECT_EQ(dusk->GetViewport(), window);
    dusk->SetActive(true);
    EXPECT_FALSE(dusk->GetInstance()->getEnabled()) << "the menu's camera is shown";

    struct st_Step
    {
        Ogre::Camera* camera;
        bool active;
        bool enabled;
    };
    const st_Step steps[] = {
        {m_camera, true, true}, {menuCamera, true, false}, {m_camera, true, true}, {m_camera, false, false},
        {menuCamera, false, false}, {menuCamera, true, false}, {m_camera, true, true},
    };
    for (const st_Step& step : steps)
    {
        window->setCamera(step.camera);
        dusk->SetActive(step.active);
        EXPECT_EQ(dusk->GetInstance()->getEnabled(), step.enabled)
            << step.camera->getName() << (step.active ? " active" : " inactive");
    }
    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(Ogre::CompositorManager::getSingleton().hasCompositorChain(window) &&
                 Ogre::CompositorManager::getSingleton().getCompositorChain(window)->getCompositor("Vrel/Dusk"));
    GetWindow()->removeViewport(window->getZOrder());
    GetRoot()->destroySceneManager(menu);
}
