// The exported-scene import of one fixture location (data/import): what each
// prefix of an entity makes, light masks and quality rules, helpers, cameras,
// fog and shadows per quality level, and the bad input it must survive.
#include "SceneWorld.h"

#include "assets/SceneAsset.h"
#include "graphics/Backdrop.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreAny.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// The trailing slash matters: ReadFixture appends a bare file name to this path. The same string
// is registered in SetUp as a resource location, so fixture texts and Ogre resources come from one
// directory.
const std::string kImportData = std::string(VREL_TEST_DATA) + "/import/";

// Returns the text of a fixture without its XML declaration. A file that can't be opened gives an
// empty string, not an error, so a wrong name only shows later in the expectations.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(kImportData + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    // Everything up to and including the first "?>" is dropped; the 2 is the length of that mark.
    // For example `<?xml version="1.0"?><scene/>` becomes `<scene/>`, and a text without a
    // declaration is returned whole.
    const size_t declaration = text.find("?>");
    return declaration == std::string::npos ? text : text.substr(declaration + 2);
}

// The saved state that SetUp starts the world with. The chest and the puppet refer to helpers by
// location name, while the atmosphere item names a parent, "nowhere", that must stay unknown:
// LoadLogsInOrderAndReportsBadInput counts the line it causes.
const std::string kDocument =
    "<gamestate><items/><scenes><scene idref=\"scenes_import\">"
    "<sceneobject itemref=\"items_chest\" locationref=\"positions_chest\"/>"
    "<puppet characterref=\"anna\" locationref=\"sp_default\"/>"
    "<atmoobject itemref=\"items_fly\" parent=\"nowhere\"/>"
    "</scene></scenes><topics/><currentcharacter characterid=\"anna\"/></gamestate>";

// Prepares resources, saved state and scene sections, but leaves the entry to the test, which
// picks the quality level and may supply its own sections through Enter.
class SceneImportTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // The group has to exist before the location, meshes and material below are put into it.
        // The hand-made meshes share it with the files of the fixture directory, so all of them
        // are found under "GAMEDATA".
        Groups().createResourceGroup("GAMEDATA", false);
        Groups().addResourceLocation(kImportData, "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, 0.0f);
        // Flat 10 by 10 planes take the place of mesh files, since most checks concern names,
        // flags and lists, not geometry. No "missing.mesh" is made on purpose: the entity
        // 'ao_broken' must fail to load.
        for (const char* mesh : {"box.mesh", "ground.mesh"})
            Ogre::MeshManager::getSingleton().createPlane(mesh, "GAMEDATA", plane, 10.0f, 10.0f, 1, 1, true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Z);
        // A walkable square with vertices of its own, as navigation meshes need.
        Ogre::ManualObject* walk = m_ogre->createManualObject("walk");
        walk->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, "GAMEDATA");
        // The corners run counter-clockwise seen from above, so the face points up like the
        // normals given: (0,0,100) x (100,0,100) has a positive y. Reversing the order would turn
        // the walkable side down.
        for (const Ogre::Vector3& corner : {Ogre::Vector3(-50, 0, -50), Ogre::Vector3(-50, 0, 50),
                                            Ogre::Vector3(50, 0, 50), Ogre::Vector3(50, 0, -50)})
        {
            walk->position(corner);
            walk->normal(Ogre::Vector3::UNIT_Y);
        }
        // The indices refer to the four corners in the order they were added; quad() makes two
        // triangles of them.
        walk->quad(0, 1, 2, 3);
        walk->end();
        walk->convertToMesh("walk.mesh", "GAMEDATA");
        // The mesh made by convertToMesh stands on its own, so the helper object can go and leaves
        // nothing named "walk" in the scene manager.
        m_ogre->destroyManualObject(walk);
        // The ground's own material; the receivers and casters as the render set-up gives them.
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        // "cobbles.png" is the texture the classification test later looks for in the receiver
        // material of "smx_ground".
        materials.create("GroundMat", "GAMEDATA")->getTechnique(0)->getPass(0)->createTextureUnitState("cobbles.png");
        // The material is set on the mesh before an entity is built from it, because a sub-entity
        // takes its material from the sub-mesh when it is created.
        Ogre::MeshManager::getSingleton().getByName("ground.mesh", "GAMEDATA")->getSubMesh(0)->setMaterialName("GroundMat");
        AddShadowMaterialStandIns("GAMEDATA");

        // The saved state started below refers to this scene and this character, so both assets
        // are put in their pools first.
        m_world->WritePool("scenes", world::Asset("scenes_import"));
        m_world->WritePool("characters", world::Asset("anna"));
        m_world->Start(kDocument);
        ParseSections(ReadFixture("import_scene.xml"));
    }

    /** Enters the fixture scene at the quality level; the log holds only what the entry wrote. */
    cl_Scene* Enter(int quality, const std::string& sections = "")
    {
        // Sections given here take the place of the ones SetUp parsed, and they stay: a later call
        // without sections enters the replaced scene again.
        if (!sections.empty())
            ParseSections(sections);
        // The level must be set before the switch, since constraints, shadow lights and shadow
        // texture sizes are decided while the scene loads.
        m_scenes->SetQualityLevel(quality);
        // Clearing just before the switch makes the exact counts in the tests independent of what
        // SetUp and the parsing logged.
        m_world->m_log.Clear();
        m_scenes->SwitchScene("scenes_import", "default", true, true);
        return m_scenes->GetCurrentScene();
    }

    // Asks hasEntity first because Ogre throws for an unknown name. With nullptr as the answer, a
    // test can state that something must be absent.
    Ogre::Entity* Entity(const std::string& name) const
    {
        return m_ogre->hasEntity(name) ? m_ogre->getEntity(name) : nullptr;
    }
    Ogre::Light* Light(const std::string& name) const { return m_ogre->hasLight(name) ? m_ogre->getLight(name) : nullptr; }

    // Compares addresses, not names. A null item is found only if the list itself holds a null, so
    // a lookup that failed also checks that no empty entry was filed.
    template <typename T>
    static bool Contains(const std::vector<T*>& list, const T* item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};
} // namespace

TEST_F(SceneImportTest, EntitiesAreClassifiedByTheirNamePrefix)
{
    cl_Scene* scene = Enter(2);
    ASSERT_NE(scene, nullptr);

    Ogre::Entity* chest = Entity("co_chest");
    ASSERT_NE(chest, nullptr);
    // The click object is not drawn, yet keeps its query flag, so it can still be found by scene
    // queries with mask 1.
    EXPECT_FALSE(chest->getVisible());
    EXPECT_EQ(chest->getQueryFlags(), 1u);
    EXPECT_EQ(chest->getSubEntity(0)->getMaterialName(), "clickObjectMat");
    EXPECT_TRUE(Contains(scene->GetClickEntities(), chest));
    // The click node of the location holds the item's click object (from the click-object table).
    EXPECT_EQ(chest->getParentSceneNode(), m_ogre->getSceneNode("co_positions_chest"));
    // The item id travels with the entity as an Ogre::String. any_cast needs exactly that type and
    // throws for another one, a std::string of a different type or a char pointer included.
    EXPECT_EQ(Ogre::any_cast<Ogre::String>(chest->getUserObjectBindings().getUserAny()), "items_chest");
    EXPECT_EQ(scene->FindHelper("positions_chest")->getPosition(), Ogre::Vector3(9, 9, 9)) << "an included helper stays";

    Ogre::Entity* floor = Entity("cm_floor");
    ASSERT_NE(floor, nullptr);
    // "cm_" entities differ from "co_" ones in their query flag, 4 instead of 1, but their node
    // carries the same "co_positions_" prefix: "cm_floor" hangs below "co_positions_floor".
    EXPECT_EQ(floor->getQueryFlags(), 4u);
    EXPECT_EQ(floor->getParentSceneNode()->getName(), "co_positions_floor");
    EXPECT_NE(scene->FindHelper("positions_floor"), nullptr);

    // At most one of the two flags is set in a row; with neither set, no entity of that name may
    // exist.
    struct st_Case
    {
        const char* name;
        bool plain;
        bool receiver;
    };
    const st_Case cases[] = {
        {"Box01", true, false},      // "Box" is quality-dependent
        {"box01", false, false},     // "box" is a position marker: no entity
        {"ao_crate", true, false},   // the second constraint (level 2) lets it in
        {"ao_never", false, false},  // min 2, max 1 excludes at every level
        {"smx_ground", false, true}, // "smx_" is the new receiver, not "sm_"
    };
    // Both lists are checked for each name, so an entity filed in the wrong list, or in two, is
    // noticed. For an absent entity the expected value becomes false through the null pointer.
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ogre::Entity* entity = Entity(c.name);
        EXPECT_EQ(entity != nullptr, c.plain || c.receiver);
        EXPECT_EQ(Contains(scene->GetPlainEntities(), entity), c.plain && entity);
        EXPECT_EQ(Contains(scene->GetShadowReceivers(), entity), c.receiver && entity);
    }
    // Bits 0 to 30 are set and bit 31 is clear. Ogre lights an object only where its mask and the
    // light's mask share a bit, so "Box01" is lit by ordinary lights and not by the shadow light
    // with 0x80000000. The receiver below is the exact opposite.
    EXPECT_EQ(Entity("Box01")->getLightMask(), 0x7FFFFFFFu);
    EXPECT_EQ(Entity("Box01")->getQueryFlags(), 8u);
    EXPECT_EQ(Entity("Box01")->getParentSceneNode()->getName(), "positions_Box01");
    // Node names are case-sensitive: "positions_box01" comes from the marker and "positions_Box01"
    // from the entity, and both exist side by side.
    EXPECT_EQ(m_ogre->getSceneNode("positions_box01")->getPosition(), Ogre::Vector3(1, 2, 3));

    Ogre::Entity* ground = Entity("smx_ground");
    EXPECT_EQ(ground->getLightMask(), 0x80000000u);
    EXPECT_EQ(ground->getRenderQueueGroup(), 61) << "the properties come after the class settings";
    EXPECT_EQ(ground->getSubEntity(0)->getMaterialName(), "Vrel/DepthShadowMapEx/Receiver");
    // The receiver material replaces the ground's own, so the original texture has to be carried
    // over into the second unit of its second pass; otherwise the ground would lose its look.
    EXPECT_EQ(ground->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(1)->getTextureUnitState(1)->getTextureName(),
              "cobbles.png");
    // 50 is Ogre's main render queue, the one an entity has when nothing is set.
    EXPECT_EQ(Entity("ao_queue")->getRenderQueueGroup(), 50) << "a render queue that is no number";
}

TEST_F(SceneImportTest, NavigationMeshIsFiledUnderItsMeshAndBecomesActive)
{
    cl_Scene* scene = Enter(2);
    EXPECT_EQ(scene->GetNavmeshNames(), std::vector<Ogre::String>{"walk.mesh"}) << "not under \"nm_walk\"";
    EXPECT_FALSE(m_ogre->hasEntity("nm_walk"));
    EXPECT_EQ(scene->GetActiveNavmeshName(), "walk.mesh") << "the first by name, recorded in the asset";
    cl_Navmesh* navmesh = scene->GetActiveNavmesh();
    ASSERT_NE(navmesh, nullptr);
    // The character manager must hold the very same object as the scene, not merely an equal one.
    EXPECT_EQ(m_characters->GetNavMesh(), navmesh);
    EXPECT_TRUE(navmesh->IsRimEnabled());
    EXPECT_FLOAT_EQ(navmesh->GetRimWidth(), 12.5f);
    EXPECT_EQ(navmesh->GetRegions().count("well"), 1u) << "the region lands at the first entry";

    m_scenes->UnloadCurrentScene();
    // Unloading has to clear the character manager's pointer too, or characters would go on using
    // the navigation mesh of a scene that is gone.
    EXPECT_EQ(m_characters->GetNavMesh(), nullptr);
}

TEST_F(SceneImportTest, LightsGetMasksInDocumentOrderAndTheirSettings)
{
    Enter(2);
    // Ordinary lights take one bit each in document order, and a shadow light uses bit 31 without
    // consuming one: lamp gets bit 0 (1), slx_sun gets 0x80000000, and torch gets bit 1 (2), not
    // bit 2.
    EXPECT_EQ(Light("lamp")->getLightMask(), 1u);
    EXPECT_EQ(Light("slx_sun")->getLightMask(), 0x80000000u);
    EXPECT_EQ(Light("torch")->getLightMask(), 2u);

    EXPECT_EQ(Light("lamp")->getType(), Ogre::Light::LT_POINT);
    EXPECT_TRUE(Light("lamp")->getVisible()) << "\"on\" is read without regard to case";
    EXPECT_EQ(Light("lamp")->getDiffuseColour(), Ogre::ColourValue(1, 0.5f, 0.25f));
    EXPECT_TRUE(Light("slx_sun")->getCastShadows());
    EXPECT_EQ(Light("slx_sun")->getType(), Ogre::Light::LT_DIRECTIONAL);
    Ogre::Light* torch = Light("torch");
    EXPECT_FALSE(torch->getVisible()) << "no \"on\": switched off";
    EXPECT_EQ(torch->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FLOAT_EQ(torch->getSpotlightInnerAngle().valueDegrees(), 30.0f);
    EXPECT_FLOAT_EQ(torch->getSpotlightOuterAngle().valueDegrees(), 60.0f);
    // The light carries the file name of its texture as an Ogre::String, in the same way a click
    // object carries its item id.
    EXPECT_EQ(Ogre::any_cast<Ogre::String>(torch->getUserObjectBindings().getUserAny()), "cookie.png");
    // The direction of the spotlight comes from tracking the target's node, so it follows when
    // either node moves.
    EXPECT_EQ(torch->getParentSceneNode()->getAutoTrackTarget(), m_ogre->getSceneNode("torch_target"));
    EXPECT_EQ(m_ogre->getAmbientLight(), Ogre::ColourValue(0.2f, 0.3f, 0.4f));
}

TEST_F(SceneImportTest, ShadowTexturesFollowTheQualityLevel)
{
    struct st_Case
    {
        int quality;
        int size;
        int count;
        bool shadows;
    };
    // Level 0 still reports a texture size but asks for no textures, and it is the count of 0 that
    // goes with the technique being off. From level 1 to level 2 both size and count double.
    const st_Case cases[] = {{0, 1024, 0, false}, {1, 1024, 2, true}, {2, 2048, 4, true}};
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        Enter(c.quality);
        EXPECT_EQ(m_scenes->GetSceneLoader().GetShadowTextureSize(), c.size);
        EXPECT_EQ(m_scenes->GetSceneLoader().GetShadowTextureCount(), c.count);
        EXPECT_EQ(m_ogre->getShadowTechnique(),
                  c.shadows ? Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED : Ogre::SHADOWTYPE_NONE);
        // The shadow light needs shadows: none at level 0.
        EXPECT_EQ(Light("slx_sun") != nullptr, c.quality > 0);
        // Unloading after each round makes the next level build its lights and shadow settings
        // from nothing.
        m_scenes->UnloadCurrentScene();
    }
}

TEST_F(SceneImportTest, ShadowsSwitchedOffHideTheReceivers)
{
    cl_Scene* scene = Enter(2);
    Ogre::Entity* ground = Entity("smx_ground");
    scene->SetShadowsEnabled(0);
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    EXPECT_FALSE(ground->getVisible());
    // Tried while shadows are off, so a version that took every non-zero mode as "on" would show
    // the ground again and fail here.
    scene->SetShadowsEnabled(7);
    EXPECT_FALSE(ground->getVisible()) << "other modes change nothing";
    scene->SetShadowsEnabled(1);
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    EXPECT_TRUE(ground->getVisible());

    // A load that set no shadows up stays without, whatever the mode.
    Enter(0);
    // The scene is fetched anew because the pointers above belong to the earlier entry. Level 0
    // loads without shadow textures, so mode 1 has nothing to switch back on, and the receiver
    // stays visible.
    m_scenes->GetCurrentScene()->SetShadowsEnabled(1);
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    EXPECT_TRUE(Entity("smx_ground")->getVisible());
}

TEST_F(SceneImportTest, ShadowLightsAreRationedByQuality)
{
    // Only the second light has a constraint, and its range 0 to 5 covers each level tested. The
    // first and third depend on the ration alone.
    const std::string scene = R"xml(<scene assetref="scenes_import"><osmdata><lights>
        <light name="shadowlight_first"/><light name="shadowlight_second"/><light name="shadowlight_third"/>
        </lights><shadowTechnique tex_size="512" tex_count="2"/></osmdata>
        <quality><constraint name="shadowlight_second" min="0" max="5"/></quality></scene>)xml";
    struct st_Case
    {
        int quality;
        const char* present;
    };
    // At level 1 one shadow light, unless a constraint decides; level 0 allows none without one.
    const st_Case cases[] = {{0, "second"}, {1, "first second"}, {2, "first second third"}};
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        Enter(c.quality, scene);
        // The names found are joined with spaces in a fixed order, so a single comparison proves
        // both which lights exist and which don't.
        std::string present;
        for (const char* name : {"first", "second", "third"})
            if (Light(std::string("shadowlight_") + name))
                present += (present.empty() ? "" : " ") + std::string(name);
        EXPECT_EQ(present, c.present);
        m_scenes->UnloadCurrentScene();
    }
}

TEST_F(SceneImportTest, HelpersCamerasFogAndEnvironment)
{
    cl_Scene* scene = Enter(2);
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    // Compared with a tolerance, since the rotation is read from decimal text and won't match the
    // computed quaternion bit for bit.
    EXPECT_TRUE(scene->FindHelper("sp_default")->getOrientation().equals(turned, Ogre::Degree(0.01f)));
    EXPECT_EQ(scene->FindHelper("plain")->getOrientation(), Ogre::Quaternion::IDENTITY);
    // The later definition of a doubled helper wins, and the log says so once. The message must be
    // matched in the spelling the log uses.
    EXPECT_EQ(scene->FindHelper("twice")->getPosition(), Ogre::Vector3(2, 0, 0));
    EXPECT_EQ(m_world->m_log.Count("Helper 'twice' allready existed and was overridden!"), 1);
    EXPECT_EQ(scene->FindHelper("child")->getParent(), scene->FindHelper("plain"));
    // "SceneRoot" is the name under which the scene hands out Ogre's node "_game"; it is not a
    // node name of its own.
    EXPECT_EQ(scene->GetSceneNode("SceneRoot"), m_ogre->getSceneNode("_game"));
    // The interaction node of a character is found by putting "op_" before the character's name.
    EXPECT_EQ(scene->GetInteractionNode("anna"), scene->FindHelper("op_anna"));

    const cl_Backdrop* main = scene->FindBackdrop("default");
    ASSERT_TRUE(main && main->HasCamera());
    EXPECT_EQ(main->GetCameraRecord().target, Ogre::Vector3(0, 0, 0)) << "100 below the camera";
    EXPECT_EQ(scene->FindBackdrop("side")->GetCameraRecord().target, Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(scene->FindBackdrop("side")->IsHorizontal());
    EXPECT_FLOAT_EQ(main->GetNearClipDistance(), 5.0f) << "text that is no number keeps the default";
    EXPECT_FLOAT_EQ(main->GetFarClipDistance(), 900.0f);
    EXPECT_TRUE(main->IsActive());

    EXPECT_EQ(m_ogre->getFogMode(), Ogre::FOG_LINEAR) << "the includer's fog wins";
    EXPECT_FLOAT_EQ(m_ogre->getFogEnd(), 500.0f);

    EXPECT_EQ(scene->GetEnvironmentKind(), cl_Scene::ENVIRONMENT_NARROW);
    EXPECT_FLOAT_EQ(scene->GetNavmeshRim(), 12.5f);
    EXPECT_EQ(scene->GetSurface(), 3);
    // Unlike a light's "on", this value is compared with regard to case, so "TRUE" counts as not
    // running.
    EXPECT_FLOAT_EQ(scene->GetRunning(), 0.0f) << "\"TRUE\" is not \"true\"";
    EXPECT_TRUE(scene->HasEdgeExit());
    EXPECT_EQ(scene->GetEdgeExitTarget(), "scenes_other");
    // at() throws if no "default" shot was stored, which fails the test instead of quietly adding
    // an empty entry as operator[] would.
    EXPECT_EQ(m_shots->GetShots().at("default").zoom, 1.0f);
    EXPECT_EQ(m_shots->GetShots().at("default").rotation, 15.0f);
}

TEST_F(SceneImportTest, EmptySceneLoadsWithDefaults)
{
    cl_Scene* scene = Enter(1, R"xml(<scene assetref="scenes_import"><environment type="wide" running=""/></scene>)xml");
    EXPECT_EQ(scene->GetEnvironmentKind(), cl_Scene::ENVIRONMENT_OPEN);
    // An empty attribute keeps the default of 1, whereas a text other than "true", as in the
    // fixture scene, gives 0.
    EXPECT_FLOAT_EQ(scene->GetRunning(), 1.0f);
    // Without a backdrop element the pointer is null although the current name is still "default",
    // so a name alone doesn't prove that a backdrop exists.
    EXPECT_EQ(scene->GetBackdrop(), nullptr);
    EXPECT_EQ(scene->GetCurrentBackdropName(), "default");
    EXPECT_EQ(m_world->m_log.Count("Loading Scene took"), 1);
}

TEST_F(SceneImportTest, LoadLogsInOrderAndReportsBadInput)
{
    Enter(2);
    const std::vector<std::string>& lines = m_world->m_log.Lines();
    // Gives the index of the first line that contains the text, or -1 if there is none, so that
    // the order of two messages can be compared as numbers.
    auto position = [&lines](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    // Needed before the comparison below: a missing line has position -1, which is less than any
    // index and would pass as "earlier".
    EXPECT_GE(position("Adding Sceneobject items_chest took"), 0);
    EXPECT_LT(position("Adding Sceneobject items_chest took"), position("Loading Scene took"));
    EXPECT_LT(position("Adding Puppet anna took"), position("Loading Scene took"));
    EXPECT_GT(position("probe init"), position("Loading Scene took")) << "the init script runs last";
    EXPECT_LT(position("probe backdrop on"), position("Loading Scene took"));

    EXPECT_EQ(m_world->m_log.Count("Backdrop contains unknown childs!"), 1) << "once for <foo/>";
    EXPECT_EQ(m_world->m_log.Count("probe never"), 0);
    // The included file includes itself. The reader must notice this, log it once and go on, or it
    // would never come to an end.
    EXPECT_EQ(m_world->m_log.Count("Scene include 'import_include.xml' in 'import_include.xml' is already being read"), 1);
    EXPECT_EQ(m_world->m_log.Count("Entity 'ao_broken' (mesh 'missing.mesh') skipped"), 1);
    EXPECT_EQ(m_world->m_log.Count("'nowhere'"), 1) << "the atmosphere item of a damaged save is skipped";
    EXPECT_EQ(m_world->m_log.Count("Failed to add item 'items_chest'!"), 1);
    // The fixture pairs an "slx_" light with an "smx_" receiver, which belong together; the
    // warning is provoked in MixedShadowTechniquesLoadWithoutShadows.
    EXPECT_EQ(m_world->m_log.Count("Mix of old and new"), 0);
}

TEST_F(SceneImportTest, MixedShadowTechniquesLoadWithoutShadows)
{
    Enter(2, R"xml(<scene assetref="scenes_import"><osmdata><entities>
        <entity name="smx_new" filename="ground.mesh"/></entities><lights><light name="shadowlight_old"/></lights>
        <shadowTechnique tex_size="512" tex_count="2"/></osmdata></scene>)xml");
    // A new receiver ("smx_") meets an old light ("shadowlight_"). The load goes on, but shadows
    // stay off even at level 2 with shadow textures requested.
    EXPECT_EQ(m_world->m_log.Count("Mix of old and new shadow technique not supported!"), 1);
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
}

TEST_F(SceneImportTest, FortyLightsLeaveTheShadowBitToShadowLights)
{
    std::string lights;
    for (int i = 0; i < 40; ++i)
        lights += "<light name=\"lamp" + std::to_string(i) + "\"/>";
    Enter(2, "<scene assetref=\"scenes_import\"><osmdata><lights>" + lights + "</lights></osmdata></scene>");
    // The lights are numbered from 0, so lamp30 is the 31st and takes bit 30: 1 << 30 is
    // 0x40000000. The next bit would be 0x80000000, which is kept for shadow lights.
    EXPECT_EQ(Light("lamp30")->getLightMask(), 0x40000000u);
    for (int i = 31; i < 40; ++i)
        EXPECT_EQ(Light("lamp" + std::to_string(i)), nullptr) << i;
    // One line for each light left out: lamp31 to lamp39 are 9.
    EXPECT_EQ(m_world->m_log.Count("only 31 ordinary lights get a light mask bit"), 9);
}

TEST_F(SceneImportTest, NamesOgreRefusesAreLoggedAndTheImportGoesOn)
{
    cl_Scene* scene = Enter(2, R"xml(<scene assetref="scenes_import"><osmdata>
        <entities><entity name="ao_twin" filename="box.mesh"/><entity name="ao_twin" filename="ground.mesh"/>
                  <entity name="ao_after" filename="box.mesh"/></entities>
        <lights><light name="twin"/><light name="twin"/><light name="after"/></lights></osmdata></scene>)xml");
    // Ogre throws when a name is used twice. The mesh named in the message shows that the second
    // entity was refused and the first one kept.
    EXPECT_EQ(m_world->m_log.Count("Entity 'ao_twin' (mesh 'ground.mesh') skipped:"), 1);
    EXPECT_EQ(m_world->m_log.Count("Light 'twin' skipped:"), 1);
    EXPECT_NE(Entity("ao_after"), nullptr);
    // Only "ao_twin" and "ao_after" are filed; a refused entity must not leave an entry in the
    // list. The same holds for the lights below.
    EXPECT_EQ(scene->GetPlainEntities().size(), 2u);
    EXPECT_EQ(scene->GetLights().size(), 2u);
    // Bits are handed out before the light is created: the first twin has 1, the refused one used
    // up 2, and "after" gets 4.
    EXPECT_EQ(Light("after")->getLightMask(), 4u) << "the refused light still took its bit";
}

// Numbers Ogre refuses (it throws on a near clip distance of 0 or less and
// asserts on NaN) are refused at reading, each with one line, and the
// default is kept; the location still loads.
TEST_F(SceneImportTest, NumbersOgreRefusesAreWarnedAndTheDefaultKept)
{
    // Each row mixes refused and accepted texts. 1e39 and 1e40 are valid numbers but exceed the
    // largest float, about 3.4e38, so they end up infinite and are refused like "inf".
    struct
    {
        const char* nearClip;
        const char* farClip;
        const char* cameraX;
        const char* rotationW;
        // First row: near, far and w make 3, and the x used by both camera and helper adds 2, so
        // 5. In the third row w is "0", a proper number, which leaves near, far and twice x: 4. In
        // the last row only x is refused: 2.
        int refusedNumbers; // the camera's and the helper's x count twice
        // True where x, y, z and w are all zero after reading, either because w was refused or
        // because it really is "0". A quaternion of length zero describes no rotation and gets its
        // own message.
        bool noRotation;
    } cases[] = {
        {"-1", "nan", "nan", "inf", 5, true}, {"0", "-5", "inf", "nan", 5, true},
        {"nan", "1e40", "-inf", "0", 4, true}, {"0.5", "0", "1e39", "1", 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nearClip);
        const std::string scene = std::string(R"(<scene assetref="scenes_import"><backdrop name="default" width="1024" )") +
                                  "height=\"768\" cam=\"cam_main\" nearClipDistance=\"" + c.nearClip +
                                  "\" farClipDistance=\"" + c.farClip + "\"/><osmdata><cameras><camera name=\"cam_main\" " +
                                  "FOV=\"0.8\"><position x=\"" + c.cameraX + "\" y=\"100\" z=\"0\"/><rotation x=\"0\" " +
                                  "y=\"0\" z=\"0\" w=\"" + c.rotationW + "\"/></camera></cameras><helpers><helper " +
                                  "name=\"sp_default\"><position x=\"" + c.cameraX + "\" y=\"0\" z=\"0\"/></helper></helpers>" +
                                  "</osmdata></scene>";
        cl_Scene* scene_ = Enter(2, scene);
        ASSERT_NE(scene_, nullptr);
        const cl_Backdrop* backdrop = scene_->FindBackdrop("default");
        ASSERT_TRUE(backdrop && backdrop->HasCamera());
        // strtof understands "nan" and "inf" and returns infinity on overflow, so the expected
        // value is derived from the same text the importer reads.
        const float nearClip = std::strtof(c.nearClip, nullptr);
        const float farClip = std::strtof(c.farClip, nullptr);
        // Near must be greater than 0, while far below may be 0, as in the last row. NaN fails
        // either comparison, so it falls back to the default as well.
        EXPECT_FLOAT_EQ(backdrop->GetNearClipDistance(), nearClip > 0.0f && std::isfinite(nearClip) ? nearClip : 5.0f);
        EXPECT_FLOAT_EQ(backdrop->GetFarClipDistance(), farClip >= 0.0f && std::isfinite(farClip) ? farClip : 100000.0f);
        EXPECT_FALSE(backdrop->GetCameraRecord().position.isNaN());
        // isNaN doesn't notice infinity, so x is also checked for being finite.
        EXPECT_TRUE(std::isfinite(backdrop->GetCameraRecord().position.x));
        EXPECT_FALSE(backdrop->GetCameraRecord().cameraOrientation.isNaN());
        EXPECT_FALSE(scene_->FindHelper("sp_default")->getPosition().isNaN());
        EXPECT_TRUE(std::isfinite(scene_->FindHelper("sp_default")->getPosition().x));
        // Counts refused numbers only; the message about the rotation is worded differently and
        // counted separately.
        EXPECT_EQ(m_world->m_log.Count("which is no"), c.refusedNumbers);
        EXPECT_EQ(m_world->m_log.Count("is no rotation"), c.noRotation ? 1 : 0);
        m_scenes->UnloadCurrentScene();
    }
}

TEST_F(SceneImportTest, SceneRootNamedAsAHelperSurvivesTheUnload)
{
    Enter(2, R"xml(<scene assetref="scenes_import"><osmdata><helpers>
        <helper name="_game"/><helper name="inside" parent="_game"/></helpers></osmdata></scene>)xml");
    // Unloading removes the nodes of the helpers, but "_game" is the scene root and must survive
    // even when a helper bears its name. Its child "inside" goes like any other helper.
    m_scenes->UnloadCurrentScene();
    EXPECT_TRUE(m_ogre->hasSceneNode("_game"));
    EXPECT_FALSE(m_ogre->hasSceneNode("inside"));
    // No sections are passed, so this enters the same scene again and shows that the root is still
    // usable.
    EXPECT_NE(Enter(2), nullptr);
}

TEST_F(SceneImportTest, UnloadLeavesNoLocationOfTheSceneBehind)
{
    Enter(2);
    m_scenes->UnloadCurrentScene();
    // Covers nodes of different origin: helpers, a click node, a position marker, a light and its
    // target, an entity's node and a nested helper.
    for (const char* node : {"sp_default", "co_positions_chest", "positions_box01", "torch_target", "lamp",
                             "positions_Box01", "plain", "child"})
        EXPECT_FALSE(m_ogre->hasSceneNode(node)) << node;
    for (const char* entity : {"co_chest", "Box01", "smx_ground"})
        EXPECT_FALSE(m_ogre->hasEntity(entity)) << entity;
    EXPECT_FALSE(m_ogre->hasLight("lamp"));
    // Fog and shadow technique are settings of the scene manager, which outlives the scene, so
    // they have to be reset explicitly.
    EXPECT_EQ(m_ogre->getFogMode(), Ogre::FOG_NONE);
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);

    // And it loads again the same.
    cl_Scene* scene = Enter(2);
    EXPECT_NE(Entity("co_chest"), nullptr);
    EXPECT_NE(scene->FindHelper("sp_default"), nullptr);
    // The one line belongs to the helper the fixture defines twice, just as on a first entry.
    EXPECT_EQ(m_world->m_log.Count("allready existed"), 1);
}
