// Reflection and refraction effects rendered: names and defaults, the
// shader constants, bad data, and what a mirror shows by visibility flags.
#include "EffectRender.h"

#include "graphics/effects/ParticleEffect.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ReflectionEffect.h"
#include "graphics/effects/RefractionEffect.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>

#include <cmath>

namespace
{
// Tests put coloured objects around a flat surface on the node "pond", load a reflection or
// refraction effect from XML, render a frame and read pixels back. Which objects a view draws is
// decided by visibility flags, so a test can tell what came through the mirror, through the water
// or straight to the camera.
class SurfaceEffectsTest : public EffectRenderTest
{
protected:
    void SetUp() override
    {
        EffectRenderTest::SetUp();
        // The mesh manager outlives a single test and refuses a second mesh of the same name, so
        // the plane is made once. It is a square of 600 units facing up, reaching 300 units from
        // its centre to each side.
        if (!Ogre::MeshManager::getSingleton().getByName("TestMirror.mesh", "General"))
            Ogre::MeshManager::getSingleton().createPlane("TestMirror.mesh", "General",
                                                          Ogre::Plane(Ogre::Vector3::UNIT_Y, 0.0f), 600, 600, 1, 1,
                                                          true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Z);
        // The effects find their surface's place by this name in their parent element; the entity
        // made there is called "pond_Ent" after it.
        m_sceneManager->getSceneNode("_game")->createChildSceneNode("pond");
    }

    // Reads the value that would be sent to the fragment program of the first pass. The name has
    // to be one the shader declares, since the definition is used without a check. Of a single
    // float, such as "distortion", just x has a meaning.
    static Ogre::Vector4 Constant(const Ogre::MaterialPtr& material, const char* name)
    {
        const Ogre::GpuProgramParametersSharedPtr params =
            material->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
        const Ogre::GpuConstantDefinition* definition = params->_findNamedConstantDefinition(name);
        const float* values = params->getFloatPointer(definition->physicalIndex);
        return Ogre::Vector4(values[0], values[1], values[2], values[3]);
    }

    /** A red cube of 40 units at the point; drawn in reflections unless flags say otherwise. */
    void RedCube(const Ogre::Vector3& at, uint32_t flags = 0xFFFFFFFF)
    {
        Ogre::Entity* cube = m_sceneManager->createEntity(Ogre::SceneManager::PT_CUBE);
        cube->setMaterialName("Test/Red");
        // An object is drawn in a view when its flags and the view's visibility mask share a bit.
        // Flags of 1 keep the cube in the main view but out of the reflection and refraction
        // pictures.
        cube->setVisibilityFlags(flags);
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(at);
        // Ogre's prefab cube has sides of 100 units, so a scale of 0.4 gives the 40 units.
        node->setScale(0.4f, 0.4f, 0.4f);
        node->attachObject(cube);
    }

    // Compares red with green instead of asking for pure red, so a shaded cube still counts. Blue
    // is ignored, which lets a cube tinted blue to (0.65, 0, 0.35) be found too.
    static bool IsRed(const Ogre::ColourValue& colour) { return colour.r > 0.3f && colour.r > 2.0f * colour.g; }

    /**
     * A box of 3000 units around the whole scene in an unlit colour seen from
     * inside, drawn only in the views whose visibility mask meets the flags.
     */
    void Surround(const Ogre::ColourValue& colour, uint32_t flags)
    {
        // The colour is part of the name, so each colour gets its own material, and a later call
        // with the same colour finds it again instead of creating a duplicate.
        const Ogre::String name = "Test/Inside/" + Ogre::StringConverter::toString(colour);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, "General");
        if (!material)
        {
            material = Ogre::MaterialManager::getSingleton().create(name, "General");
            material->setLightingEnabled(false);
            // The camera is inside the box and sees the back of its faces, which normal culling
            // would remove.
            material->setCullingMode(Ogre::CULL_NONE);
            // The texture unit puts out the fixed colour and ignores what came before it, so a
            // pixel of the box has exactly the colour that the test asked for.
            material->getTechnique(0)->getPass(0)->createTextureUnitState()->setColourOperationEx(
                Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, colour);
        }
        Ogre::Entity* box = m_sceneManager->createEntity(Ogre::SceneManager::PT_CUBE);
        box->setMaterial(material);
        box->setVisibilityFlags(flags);
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode();
        node->setScale(30.0f, 30.0f, 30.0f);
        node->attachObject(box);
    }

    /** Where the view shows red: the centre of those pixels and, as z, how many there are. */
    Ogre::Vector3 RedPixels() const
    {
        // x and y add up the pixel centres while z counts the pixels, so one vector carries all
        // that the mean needs.
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (IsRed(Pixel(x, y)))
                    sum += Ogre::Vector3(x + 0.5f, y + 0.5f, 1.0f);
        // Without a red pixel the zero vector is returned and nothing is divided by zero. Callers
        // have to check z before they use the centre.
        return sum.z > 0.0f ? Ogre::Vector3(sum.x / sum.z, sum.y / sum.z, sum.z) : sum;
    }

    /** A refraction surface "water" on the node "pond" with the element's further children. */
    void LoadWater(const Ogre::String& children)
    {
        // The text is kept in a member, so what is handed to Load as a plain pointer lives on
        // after this method returns.
        m_water = "<effects><effect id=\"water\" type=\"refraction\"><parent>pond</parent>"
                  "<mesh>TestMirror.mesh</mesh>" + children + "</effect></effects>";
        Load(m_water.c_str());
        auto* water = dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("water"));
        // A failed assertion here leaves this helper and not the calling test. The log is printed
        // with it because the effects report there why a surface was not made.
        ASSERT_TRUE(water && water->GetEntity()) << ::testing::PrintToString(m_log.Lines());
    }

    static ::testing::AssertionResult Near(const Ogre::ColourValue& seen, const Ogre::ColourValue& wanted)
    {
        // In 8-bit colour 0.06 is about 15 steps, enough for rounding and filtering. Alpha is not
        // compared.
        const float tolerance = 0.06f;
        if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
            std::abs(seen.b - wanted.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "seen " << seen << ", wanted " << wanted;
    }

    std::string m_water;
};

// Red cubes below the water: one for every view, one (flag 1 only) not for refractions.
const Ogre::Vector3 BELOW(100.0f, -50.0f, -150.0f);
// The mirror image of BELOW at the other side of x = 0: seen from a camera on that plane, both
// cubes lie equally deep and equally far from the middle.
const Ogre::Vector3 BELOW_UNMARKED(-100.0f, -50.0f, -150.0f);
// A point of the water's surface with nothing below it.
const Ogre::Vector3 BESIDE(-120.0f, 0.0f, 120.0f);
} // namespace

// The two effects differ in what they leave out. "lake" has no parent, tint or specular colour and
// shows the defaults; "pool" sets these, some of them badly, and has no reflection.
TEST_F(SurfaceEffectsTest, RefractionNamesDefaultsAndTextureUnits)
{
    Load(R"(<effects>
        <effect id="lake" type="refraction"><mesh>TestMirror.mesh</mesh><reflection/></effect>
        <effect id="pool" type="refraction"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <tint>0.1 0.2 0.3</tint><spec>oops</spec><renderqueue>60</renderqueue>
          <psparam name="distortion">0.5</psparam><psparam name="noSuchConstant">1</psparam>
          <vsparam name="waveScale">x</vsparam></effect>
      </effects>)");
    // The missing parent is looked up as an empty name, reported once, and the surface then goes
    // to the node "_game". That is why the entity below is called "_game_Ent".
    EXPECT_EQ(m_log.Count("SceneNode '' could not be found."), 1);
    auto* lake = dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("lake"));
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(lake->GetEntity(), nullptr);
    EXPECT_EQ(lake->GetEntity()->getName(), "_game_Ent");
    EXPECT_EQ(lake->GetReflectionTextureName(), "lake_Reflection");
    EXPECT_EQ(lake->GetRefractionTextureName(), "lake_Refraction");
    for (const char* name : {"lake_Reflection", "lake_Refraction"})
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(name, Ogre::RGN_DEFAULT);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->getWidth(), 512u);
        EXPECT_EQ(texture->getHeight(), 512u);
    }
    Ogre::MaterialPtr lakeMaterial = Ogre::MaterialManager::getSingleton().getByName("lake_mtrl", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(lakeMaterial);
    // With a reflection its texture takes unit 1 and the refraction unit 2. Without one, as in
    // "pool" below, the refraction moves up to unit 1, so the unit numbers depend on the element.
    EXPECT_EQ(lakeMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(1)->getTextureName(), "lake_Reflection");
    EXPECT_EQ(lakeMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(2)->getTextureName(), "lake_Refraction");
    // Without a tint element all four numbers are 0, while a given tint gets 1 as its fourth
    // number, as "pool" shows with (0.1, 0.2, 0.3, 1).
    EXPECT_EQ(Constant(lakeMaterial, "tintColour"), Ogre::Vector4(0, 0, 0, 0));
    EXPECT_EQ(Constant(lakeMaterial, "specColour"), Ogre::Vector4(1, 1, 1, 1));
    EXPECT_EQ(lake->GetEntity()->getRenderQueueGroup(), 50);
    // Query flags of 0 match no mask, so scene queries that filter by mask pass over the water.
    EXPECT_EQ(lake->GetEntity()->getQueryFlags(), 0u);

    auto* pool = dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("pool"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetEntity()->getName(), "pond_Ent");
    EXPECT_EQ(pool->GetReflectionTextureName(), "");
    Ogre::MaterialPtr poolMaterial = Ogre::MaterialManager::getSingleton().getByName("pool_mtrl", Ogre::RGN_DEFAULT);
    EXPECT_EQ(poolMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(1)->getTextureName(), "pool_Refraction");
    EXPECT_EQ(Constant(poolMaterial, "tintColour"), Ogre::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Constant(poolMaterial, "specColour"), Ogre::Vector4(0, 0, 0, 1)) << "no vector counts as zero";
    EXPECT_FLOAT_EQ(Constant(poolMaterial, "distortion").x, 0.5f);
    EXPECT_EQ(m_log.Count("'noSuchConstant'"), 1) << "a name the shader lacks is skipped with a warning";
    EXPECT_EQ(pool->GetEntity()->getRenderQueueGroup(), 60);

    // Unloading has to remove the textures, material and entity as well: they are registered by
    // name, and leftovers would stand in the way of loading the same effects again.
    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("lake_Reflection", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().getByName("pool_mtrl", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(m_sceneManager->hasEntity("pond_Ent"));
}

TEST_F(SurfaceEffectsTest, BadSurfacesAreLoggedAndLeftEmpty)
{
    // The order of the elements matters. The two with a missing mesh come first and must not
    // occupy the node "pond"; then "first" takes it, and "second" finds it taken.
    Load(R"(<effects>
        <effect id="nomesh" type="refraction"><parent>pond</parent><mesh>missing.mesh</mesh></effect>
        <effect id="glass" type="reflection"><parent>pond</parent><mesh>missing.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="first" type="reflection"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="second" type="refraction"><parent>pond</parent><mesh>TestMirror.mesh</mesh></effect>
      </effects>)");
    EXPECT_EQ(m_log.Count("Refraction 'nomesh' has no surface"), 1);
    EXPECT_EQ(m_log.Count("Reflection 'glass' has no surface"), 1);
    // The effect itself exists and can be found by its id; it just has no entity. Code that uses a
    // surface effect has to expect null here.
    EXPECT_EQ(dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("glass"))->GetEntity(), nullptr);
    auto* first = dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("first"));
    ASSERT_NE(first->GetEntity(), nullptr) << ::testing::PrintToString(m_log.Lines());
    EXPECT_EQ(first->GetEntity()->getName(), "pond_Ent");
    // A reflection names its texture after the parent node, whereas a refraction uses the effect's
    // id. Its render queue without a renderqueue element is 79, against 50 for a refraction.
    EXPECT_EQ(first->GetTextureName(), "pond_RflTex");
    EXPECT_EQ(first->GetEntity()->getRenderQueueGroup(), 79);
    // Both surfaces would give their entity the name "pond_Ent", so the later one is refused and
    // the earlier one stays as it is.
    EXPECT_EQ(m_log.Count("Refraction 'second' is refused"), 1);
    EXPECT_EQ(dynamic_cast<cl_RefractionEffect*>(m_effects->GetEffect("second"))->GetEntity(), nullptr);
    // The list also holds effects without a surface; unloading them together with "first" must
    // work and leave nothing behind on the node.
    m_effects->UnloadEffects(m_document.first_child());
    EXPECT_FALSE(m_sceneManager->hasEntity("pond_Ent"));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("pond_RflTex", Ogre::RGN_DEFAULT));
}

TEST_F(SurfaceEffectsTest, TheMirrorShowsWhatIsMarkedForReflections)
{
    // Particles with velocity 0 stay where they are emitted, and a life of 100 s outlasts the
    // test, so the cloud is a steady red spot at its node.
    ms_particles->ParseScript("system Test/RedCloud\n{\n technique\n {\n  material Test/Red\n"
                              "  default_particle_width 40\n  default_particle_height 40\n"
                              "  emitter Point\n  {\n   emission_rate 100\n   time_to_live 100\n   velocity 0\n"
                              "  }\n }\n}\n",
                              "cloud.vparticle");
    m_sceneManager->getSceneNode("_game")->createChildSceneNode("cloudSpot", Ogre::Vector3(120, 60, 0));
    RedCube(Ogre::Vector3(0, 60, 0));
    // The same cube at the other side, but with flag 1 alone, so the mirror should leave it out.
    RedCube(Ogre::Vector3(-120, 60, 0), 1);
    Load(R"(<effects>
        <effect id="puddle" type="reflection"><parent>pond</parent><mesh>TestMirror.mesh</mesh>
          <texture>puddle.png</texture></effect>
        <effect id="cloud" type="particle" reflection="true"><template>Test/RedCloud</template>
          <parent>cloudSpot</parent></effect>
      </effects>)");
    ASSERT_NE(dynamic_cast<cl_ReflectionEffect*>(m_effects->GetEffect("puddle"))->GetEntity(), nullptr);
    auto* cloud = dynamic_cast<cl_ParticleEffect*>(m_effects->GetEffect("cloud"));
    ASSERT_NE(cloud, nullptr);
    // Half a second at 100 particles a second gives about 50. The effects and the particle systems
    // have separate updates, so both are called in each step.
    for (int i = 0; i < 5; ++i)
    {
        m_effects->Update(0.1f);
        ms_particles->Update(0.1f);
    }
    ASSERT_GT(cloud->GetParticleSystem()->GetNumParticles(), 0u);

    // From here the line to (0, -60, 0) meets the plane y = 0 at z = 100, well inside the mirror's
    // 300 units. What is seen at that point is therefore the mirror's picture of the cube at y =
    // 60.
    Look(Ogre::Vector3(0, 150, 350), Ogre::Vector3(0, 0, 0));
    Render();
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(0, -60, 0)))) << At(Ogre::Vector3(0, -60, 0));
    EXPECT_FALSE(IsRed(At(Ogre::Vector3(-120, -60, 0)))) << "visibility flag 1 only stays out of the mirror";
    // The counterpart to the check before it: the cube is really in the scene, so its absence from
    // the mirror is due to its flags.
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(-120, 60, 0)))) << "it is seen directly";
    EXPECT_TRUE(IsRed(At(Ogre::Vector3(120, -60, 0)))) << "the particles marked for reflections are mirrored";
}

TEST_F(SurfaceEffectsTest, TheWaterShowsWhatLiesBelowItWhereItLies)
{
    RedCube(BELOW);
    RedCube(BELOW_UNMARKED, 1);
    // A distortion of 0 switches the ripples off, so the picture can be compared with the cube's
    // true place to within a few pixels.
    LoadWater("<psparam name=\"distortion\">0</psparam>");
    Look(Ogre::Vector3(0, 350, 250), Ogre::Vector3(0, 0, 0));
    Render();

    // The surface covers both cubes in the view: what shows of them comes through the refraction.
    const Ogre::Vector3 red = RedPixels();
    // Where the cube's centre would appear with no water in the way. The refraction has to show it
    // at this very place, so the centre of the red pixels is compared with it.
    const Ogre::Vector2 cube = ScreenPosition(BELOW);
    ASSERT_GT(red.z, 20.0f) << "the cube below the water shows through it";
    EXPECT_NEAR(red.x, cube.x, 3.0f) << "where the cube lies, not mirrored";
    EXPECT_NEAR(red.y, cube.y, 3.0f) << "where the cube lies, not mirrored";
    EXPECT_FALSE(IsRed(At(BELOW_UNMARKED))) << "an object not marked for refractions stays hidden below the water";
    // The refraction picture is black where no object was drawn, and without a tint the water adds
    // nothing of its own.
    EXPECT_TRUE(Near(At(BESIDE), Ogre::ColourValue::Black)) << "nothing below, nothing seen";
}

TEST_F(SurfaceEffectsTest, TheWaterIsTintedAndDistortedAsItsConstantsSay)
{
    // The cube and the camera stay the same for all cases; just the water is loaded anew.
    RedCube(BELOW);
    Look(Ogre::Vector3(0, 350, 250), Ogre::Vector3(0, 0, 0));
    // The ripple texture's red and green average 0.78: a distortion d moves every look-up by
    // about 0.28 d of the view to the right and down, so the picture below moves up and left.
    struct st_Case
    {
        // The tint is mixed in with a weight of 0.35: red (1, 0, 0) under blue water becomes
        // (0.65, 0, 0.35), and black becomes (0, 0, 0.35). The spec colour multiplies the picture,
        // so a red of 0.5 halves the cube's. The last case has neither and shows the shift alone.
        const char* children;
        Ogre::ColourValue cube;   // where the cube lies
        Ogre::ColourValue beside; // where nothing lies below the water
        float shift;              // of the cube's picture, in pixels to the left and up
    } cases[] = {
        {"<psparam name=\"distortion\">0</psparam>", Ogre::ColourValue(1, 0, 0), Ogre::ColourValue(0, 0, 0), 0.0f},
        {"<tint>0 0 1</tint><psparam name=\"distortion\">0</psparam>", Ogre::ColourValue(0.65f, 0, 0.35f),
         Ogre::ColourValue(0, 0, 0.35f), 0.0f},
        {"<spec>0.5 1 1</spec><psparam name=\"distortion\">0</psparam>", Ogre::ColourValue(0.5f, 0, 0),
         Ogre::ColourValue(0, 0, 0), 0.0f},
        {"<psparam name=\"distortion\">0.4</psparam>", Ogre::ColourValue(1, 0, 0), Ogre::ColourValue(0, 0, 0),
         0.28f * 0.4f * SIZE},
    };
    // Taken once before the loop, as neither the camera nor the cube moves between the cases.
    const Ogre::Vector2 cube = ScreenPosition(BELOW);
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        LoadWater(c.children);
        Render();
        const Ogre::Vector3 red = RedPixels();
        ASSERT_GT(red.z, 20.0f);
        // Pixel rows count downwards, so a positive difference means left in x and up in y. For a
        // distortion of 0.4 both should be 0.28 * 0.4 = 0.112 of the view's size.
        EXPECT_NEAR(cube.x - red.x, c.shift, 4.0f);
        EXPECT_NEAR(cube.y - red.y, c.shift, 4.0f);
        // The colour is read at the centre of the red pixels found and not at the cube's own
        // place, because the distortion moves the picture away from there.
        EXPECT_TRUE(Near(Pixel(static_cast<int>(red.x), static_cast<int>(red.y)), c.cube));
        EXPECT_TRUE(Near(At(BESIDE), c.beside));
        // The node "pond" must be free again before the next case, or its water would be refused.
        m_effects->UnloadEffects(m_document.first_child());
    }
}

TEST_F(SurfaceEffectsTest, TheFresnelWaterMirrorsMoreTheFlatterItIsSeen)
{
    // All that the water mirrors is red, all that lies below it green; the view itself shows neither.
    Surround(Ogre::ColourValue::Red, 2);
    // The two boxes share no flag: the reflection picture draws the one with flag 2, the
    // refraction picture the one with flag 4. Each picture is thus filled with a single colour.
    Surround(Ogre::ColourValue::Green, 4);
    // The main view keeps flag 1, so it draws the water but neither box. Red or green in it can
    // come from the water alone.
    m_screen->getBuffer()->getRenderTarget()->getViewport(0)->setVisibilityMask(1);
    LoadWater("<reflection/>");
    // Below any possible share, so the first angle passes the comparison and the later ones are
    // measured against the angle before.
    float previous = -1.0f;
    // Seen from 300 units at these angles above the surface.
    for (float elevation : {85.0f, 30.0f, 10.0f, 4.0f})
    {
        SCOPED_TRACE(elevation);
        const float angle = Ogre::Degree(elevation).valueRadians();
        // The camera moves on a circle of 300 units around the surface's centre: at 30 degrees it
        // stands 150 units up and about 260 away. The distance stays equal, so the angle is all
        // that changes.
        Look(Ogre::Vector3(0.0f, 300.0f * std::sin(angle), 300.0f * std::cos(angle)), Ogre::Vector3::ZERO);
        Render();
        const Ogre::ColourValue seen = At(Ogre::Vector3::ZERO);
        // When the shares of mirror and depth add up to one, so do red and green. A lower sum
        // would mean that something else, such as black background, is part of the colour.
        ASSERT_GT(seen.r + seen.g, 0.9f) << seen << ": the surface shows a mix of the two";
        // The mirror's share of the colour: red 0.2 and green 0.8 give 0.2. Dividing by the sum
        // evens out small losses in brightness.
        const float mirrored = seen.r / (seen.r + seen.g);
        EXPECT_GT(mirrored, previous) << seen;
        // The rising order alone would also hold for a tiny change, so the steepest and the
        // flattest view get limits of their own.
        if (elevation > 80.0f)
        {
            EXPECT_LT(mirrored, 0.3f) << seen << ": looking down, mostly what lies below";
        }
        if (elevation < 5.0f)
        {
            EXPECT_GT(mirrored, 0.6f) << seen << ": at a grazing angle, mostly the mirror";
        }
        previous = mirrored;
    }
}
