// The demo's locations under the mouse: the market's click boxes and hot
// spots, the hover pick against the full hit list, the puppets' entities,
// and the alley's and the hall's targets picked where their pictures show
// them.
#include "DemoScenes.h"

#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"

#include <OgreEntity.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using demo::kItemWarnings;

// Positions are fractions of the screen with y growing downwards. The bottom band wins over the
// side bands: (0.02, 0.5) is an edge, but (0.02, 0.97) is not.
TEST(ScreenEdgeTest, LeftRightAndTopBandsAboveTheBottomBandAreEdges)
{
    struct
    {
        float x, y;
        bool edge;
    } const points[] = {{0.5f, 0.97f, false}, {0.02f, 0.5f, true}, {0.02f, 0.97f, false},
                        {0.5f, 0.04f, true},  {0.96f, 0.5f, true}, {0.5f, 0.5f, false}};
    for (const auto& point : points)
        EXPECT_EQ(IsNearScreenEdge(point.x, point.y), point.edge) << point.x << ", " << point.y;
}

// The steps share one market: the key's mode set back midway is needed by the hot spot list near
// the end.
TEST_F(DemoScenesTest, MarketPicksItsClickBoxesNearestFirstAndPlacesHotSpots)
{
    cl_Scene* market = StartWithTheCamera(0);
    ASSERT_NE(market, nullptr);
    // Brings the derived positions up to date; without it the projections and picks could work on
    // places from before the start.
    m_ogre->getRootSceneNode()->_update(true, false);

    // The camera's look-at point lies in the middle of the screen.
    const Ogre::Vector3 ahead = m_camera->getDerivedPosition() + m_camera->getDerivedDirection() * 500.0f;
    // Reused as output by each projection below, so x and y mean the point projected last.
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(ahead, true, x, y);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);

    Ogre::Entity* chestBox = m_ogre->getEntity("co_chest");
    // The box's world centre, projected and picked again: WorldToScreen and PickItem must agree on
    // the same screen fractions.
    const Ogre::Vector3 chest = chestBox->getWorldBoundingBox(true).getCenter();
    market->WorldToScreen(chest, true, x, y);
    cl_ItemAsset* picked = market->PickItem(x, y);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetId(), "items_ch01_chest");
    EXPECT_EQ(market->PickItem(0.5f, 0.99f), nullptr);

    // A second click box between the camera and the chest, carrying the key.
    Ogre::Entity* front = m_ogre->createEntity("co_front", "ch01_clickbox.mesh");
    front->setQueryFlags(1);
    // The id is stored as an Ogre::String because it is read back with a cast to exactly that
    // type; a plain character pointer would not match.
    front->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String("items_ch01_key")));
    // Placed 200 units from the chest's centre straight towards the camera, so both boxes lie on
    // one line of sight and the same x and y hit both.
    Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(
        "front_node", chest + (m_camera->getDerivedPosition() - chest).normalisedCopy() * 200.0f);
    node->attachObject(front);
    // A node placed by hand has no valid world transform until it is updated, and the pick comes
    // right after.
    node->_update(true, false);
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(market->PickItem(x, y)->GetId(), "items_ch01_key") << "the nearer box wins";
    cl_ItemAsset* key = m_world->m_pools.FindItem("items_ch01_key");
    // The box stays in the ray's way, but its asset no longer accepts a click, so the pick has to
    // go on to the chest behind it.
    key->SetInteractionMode("none");
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(market->PickItem(x, y)->GetId(), "items_ch01_chest") << "a non-interactive box lets the farther win";
    key->SetInteractionMode("");
    // Cleared so that the count of 1 belongs to the single pick that follows; another pick in
    // between would raise it.
    m_world->m_log.Clear();
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(m_world->m_log.Count(
                  "The Asset with the Id 'items_ch01_key' has no InteractionMode set. This is a false positive pick!"),
              1);
    // Gives the key a proper mode again, which the hot spot list below expects as "items_ch01_key
    // take".
    key->SetInteractionMode("take");

    // The wire box exists only with the debug flag.
    const auto attached = [&] { return m_ogre->getRootSceneNode()->numAttachedObjects(); };
    // Taken before the debug view is switched on. The wire box hangs directly on the root node, so
    // it shows up as one more attached object.
    const unsigned short before = attached();
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before);
    market->ToggleDebugView();
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before + 1);
    market->ToggleDebugView();
    // Another pick is needed before counting, as it is the pick that puts up or removes the box.
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before);

    // The click-to-move pick meets the walkable floor at its height.
    market->WorldToScreen(Ogre::Vector3(0, 0, 300), true, x, y);
    // Projects a known floor point and sends the ray back through it, so the hit should return to
    // where it began, within one unit.
    const st_ScreenRayResult floor = market->PickScreenRay(x, y, 4);
    ASSERT_TRUE(floor.hit) << x << ", " << y;
    EXPECT_EQ(floor.entity->getName(), "cm_floor");
    EXPECT_TRUE(floor.position.positionEquals(Ogre::Vector3(0, 0, 300), 1.0f)) << floor.position;

    std::vector<st_HotSpot> spots;
    market->GetHotSpots(spots);
    std::vector<std::string> ids;
    for (const st_HotSpot& spot : spots)
    {
        ids.push_back(spot.assetId + " " + spot.interactionMode);
        EXPECT_TRUE(spot.x >= 0.0f && spot.x <= 1.0f && spot.y >= 0.0f && spot.y <= 1.0f) << spot.assetId;
    }
    // The order is part of the check, and the chest is taken as spots[2] below.
    EXPECT_EQ(ids, (std::vector<std::string>{"items_ch01_lamp use", "items_ch01_key take", "items_ch01_chest use",
                                             "characters_ch01_trader talk"}));
    // The chest's spot is expected at its click box's node, projected like any other point.
    market->WorldToScreen(m_ogre->getSceneNode("co_positions_chest")->_getDerivedPosition(), true, x, y);
    ASSERT_EQ(spots.size(), 4u);
    EXPECT_FLOAT_EQ(spots[2].x, x);
    EXPECT_FLOAT_EQ(spots[2].y, y);

    // A sceneobject entry at a location the scene does not have is skipped with a warning.
    m_world->m_log.Clear();
    cl_SceneAsset* asset = market->GetAsset();
    // Only the asset's record changes; the key's objects in the scene stay where they are.
    asset->SetItemLocation("items_ch01_key", "nowhere");
    market->GetHotSpots(spots);
    // Three, not seven: the list is filled anew at each call and not added to.
    EXPECT_EQ(spots.size(), 3u);
    EXPECT_EQ(m_world->m_log.Count("Couldn't resolve a the screen position of item 'items_ch01_key'!"), 1);
}

TEST_F(DemoScenesTest, TheHoverPickAgreesWithTheFullSortedHitList)
{
    // Turned, stretched click boxes crowding the middle of the screen, one in three of them
    // not interactive: the pick's early stop must give what walking every hit gives.
    cl_Scene* market = StartWithTheCamera(1);
    ASSERT_NE(market, nullptr);
    m_ogre->getRootSceneNode()->_update(true, false);
    const char* const ids[] = {"items_ch01_key", "items_ch01_chest", "characters_player"};
    const Ogre::Vector3 eye = m_camera->getDerivedPosition();
    const Ogre::Vector3 ahead = m_camera->getDerivedDirection();
    // The seed is fixed, but the order in which a call's arguments are worked out is left to the
    // compiler, so the crowd may differ between builds. The test therefore compares two ways of
    // picking and expects no particular box.
    std::mt19937 random(19);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 60; ++i)
    {
        Ogre::Entity* box = m_ogre->createEntity("co_crowd_" + std::to_string(i), "ch01_clickbox.mesh");
        box->setQueryFlags(1);
        box->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String(ids[i % 3])));
        // Between 150 and 450 units ahead of the camera, and up to 60 and 40 units off its axis.
        Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(
            eye + ahead * (300.0f + 150.0f * unit(random)) + Ogre::Vector3(60.0f * unit(random), 40.0f * unit(random), 0));
        // The axis has a z between 1 and 3, so it is never zero and can be normalised.
        node->setOrientation(Ogre::Quaternion(Ogre::Radian(3.0f * unit(random)),
                                              Ogre::Vector3(unit(random), unit(random), unit(random) + 2.0f).normalisedCopy()));
        // The scales stay positive: 0.2 to 2.2 across and 0.1 to 0.3 in depth.
        node->setScale(1.2f + unit(random), 1.2f + unit(random), 0.2f + 0.1f * unit(random));
        node->attachObject(box);
    }
    // One update once all boxes are placed; a pick before it would miss them or find them
    // elsewhere.
    m_ogre->getRootSceneNode()->_update(true, false);

    // Gives the asset that a click on the entity would reach, or null when the entity carries no
    // id, the id is unknown or the asset is not interactive.
    const auto interactive = [&](Ogre::Entity* entity) -> cl_ItemAsset* {
        const Ogre::Any& value = entity->getUserObjectBindings().getUserAny();
        if (!value.has_value())
            return nullptr;
        cl_ItemAsset* asset = m_world->m_pools.FindItem(Ogre::any_cast<Ogre::String>(value));
        return asset && asset->IsInteractive() ? asset : nullptr;
    };
    int crowded = 0;
    std::vector<st_PolygonHit> hits;
    for (int point = 0; point < 400; ++point)
    {
        // Both between 0.3 and 0.7, the part of the screen where the crowd stands.
        const float x = 0.5f + 0.2f * unit(random), y = 0.5f + 0.2f * unit(random);
        market->PickPolygons(x, y, hits);
        crowded += hits.size() >= 3;
        cl_ItemAsset* expected = nullptr;
        // The hits are sorted from near to far, so the first interactive one is the answer. If
        // none is, the last assignment leaves null.
        for (const st_PolygonHit& hit : hits)
            if ((expected = interactive(hit.entity)) != nullptr)
                break;
        cl_ItemAsset* picked = market->PickItem(x, y);
        // Compared by id, with an empty text for no pick, so finding nothing where the list finds
        // something also fails.
        EXPECT_EQ(picked ? picked->GetId() : "", expected ? expected->GetId() : "") << x << ", " << y;
        // This pick ignores who owns the box, so it must match the first hit even where PickItem
        // passes over it.
        const st_ScreenRayResult nearest = market->PickScreenRay(x, y, 3);
        // Fatal, because the lines below read hits.front(), which needs a list that is not empty.
        ASSERT_EQ(nearest.hit, !hits.empty()) << x << ", " << y;
        if (nearest.hit)
        {
            EXPECT_EQ(nearest.entity, hits.front().entity) << x << ", " << y;
            EXPECT_TRUE(nearest.position.positionEquals(hits.front().point, 1e-3f)) << x << ", " << y;
        }
    }
    // Without enough overlap both ways would agree trivially, and the early stop would go
    // untested.
    EXPECT_GT(crowded, 100) << "most points should lie over several boxes";
}

TEST_F(DemoScenesTest, AScenePuppetsEntityPicksTheAssetThatOwnsIt)
{
    cl_Scene* market = StartWithTheCamera(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(chest, nullptr);
    // Without its click box the chest is still picked through its own body.
    Ogre::Entity* box = m_ogre->getEntity("co_chest");
    // Detached, not destroyed: the entity still exists but is no longer in the scene for a ray to
    // hit.
    if (box->isAttached())
        box->detachFromParent();
    Ogre::Entity* body = chest->GetPuppet()->GetSubMesh("body").entity;
    ASSERT_NE(body, nullptr);
    // Updated after the detaching and before the body's box is read, so the point aimed at is
    // where the body stands now.
    m_ogre->getRootSceneNode()->_update(true, false);
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(body->getWorldBoundingBox(true).getCenter(), true, x, y);
    std::vector<st_PolygonHit> hits;
    market->PickPolygons(x, y, hits);
    ASSERT_FALSE(hits.empty());
    // The body has to be the very first hit; otherwise the pick below could owe its result to
    // another entity.
    EXPECT_EQ(hits.front().entity, body) << hits.front().entity->getName() << ": the lid is a bone of the body";
    cl_ItemAsset* picked = market->PickItem(x, y);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetId(), "items_ch01_chest");
}

TEST_F(DemoScenesTest, HotSpotsFollowTheSceneObjectsAndNameTheirTargets)
{
    cl_Scene* market = StartWithTheCamera(1);
    ASSERT_NE(market, nullptr);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    cl_SceneItem* lamp = m_items->GetItemObject("items_ch01_lamp");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(lamp, nullptr);

    // Characters first, then items; a scene object where there is one, else the location's node.
    std::vector<st_HotSpotTarget> targets;
    market->GetHotSpotPositions(targets);
    std::vector<std::string> seen;
    // Writes each target as id, kind, "object" if it has one, and its node's name if it has one.
    // The key has no scene object here and reads "items_ch01_key 2 positions_key".
    for (const st_HotSpotTarget& target : targets)
        seen.push_back(target.assetId + " " + std::to_string(target.kind) + (target.object ? " object" : "") +
                       (target.node ? " " + target.node->getName() : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"characters_ch01_trader 3 object",
                                              "items_ch01_lamp 1 object", "items_ch01_key 2 positions_key",
                                              "items_ch01_chest 1 object"}));
    // Fatal, since the next line takes the fourth target.
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[3].object, chest);

    // The chest's object carried off to the lamp: its spot goes with it, not with its click box's node.
    ASSERT_TRUE(chest->SetLocation(m_ogre->getSceneNode("positions_lamp")));
    // The moved object's world position is only right after this update, and the spot is worked
    // out from it.
    m_ogre->getRootSceneNode()->_update(true, false);
    std::vector<st_HotSpot> spots;
    market->GetHotSpots(spots);
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(m_ogre->getSceneNode("positions_lamp")->_getDerivedPosition(), true, x, y);
    // Searched by id, so this check does not depend on the order of the spots.
    const auto chestSpot = std::find_if(spots.begin(), spots.end(),
                                        [](const st_HotSpot& spot) { return spot.assetId == "items_ch01_chest"; });
    ASSERT_NE(chestSpot, spots.end());
    EXPECT_NEAR(chestSpot->x, x, 1e-4f);
    EXPECT_NEAR(chestSpot->y, y, 1e-4f);
}

TEST_F(DemoScenesTest, TheAlleysDoorAndTheHallsSpotsArePickedWhereThePicturesShowThem)
{
    // The pictures' marks (tools/pictures/make_ch01_pictures.sh), as fractions of the 1024 x 768 picture.
    struct st_Mark
    {
        const char* scene;
        float x, y;
        const char* item;
    };
    // The rows of one scene stand together so that each scene is entered once. The hall must come
    // last, as the checks after the loop read whichever scene is current. A mark at (512, 128)
    // becomes x 0.5 and y 0.167.
    const st_Mark marks[] = {
        {"ch01_alley", 512.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_hall_door"},
        {"ch01_workshop", 298.0f / 1024.0f, 149.0f / 768.0f, "items_ch01_workshop_table"},
        {"ch01_workshop", 718.0f / 1024.0f, 85.0f / 768.0f, "items_ch01_workshop_lock"},
        {"ch01_workshop", 740.0f / 1024.0f, 718.0f / 768.0f, "items_ch01_workshop_paint"},
        {"ch01_vault", 298.0f / 1024.0f, 256.0f / 768.0f, "items_ch01_vault_wheels"},
        {"ch01_vault", 726.0f / 1024.0f, 256.0f / 768.0f, "items_ch01_vault_panel"},
        {"ch01_vault", 298.0f / 1024.0f, 555.0f / 768.0f, "items_ch01_vault_fortune"},
        {"ch01_vault", 726.0f / 1024.0f, 555.0f / 768.0f, "items_ch01_vault_lockpick"},
        {"ch01_hall", 512.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_workshop_door"},
        {"ch01_hall", 423.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_vault_door"},
        {"ch01_hall", 390.0f / 1024.0f, 357.0f / 768.0f, "items_ch01_hall_default"},
        {"ch01_hall", 634.0f / 1024.0f, 357.0f / 768.0f, "items_ch01_hall_easy"},
        {"ch01_hall", 347.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_credits"},
        {"ch01_hall", 430.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_screensaver"},
        {"ch01_hall", 512.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_dummy"},
        {"ch01_hall", 594.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_recipe"},
        {"ch01_hall", 677.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_viewer"},
        {"ch01_hall", 402.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_scrollmap"},
        {"ch01_hall", 457.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_map"},
        {"ch01_hall", 512.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_travel"},
        {"ch01_hall", 567.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_dance"},
        {"ch01_hall", 622.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_anim"},
        {"ch01_hall", 439.0f / 1024.0f, 457.0f / 768.0f, "items_ch01_hall_pot"},
    };
    // The application's location camera: 33.75 degrees high, 44 across the 4:3 picture.
    m_camera->setFOVy(Ogre::Degree(33.75f));
    // The field of view is set before this: with another one the same fractions would point beside
    // the marks.
    StartWithTheCamera(0);
    for (const st_Mark& mark : marks)
    {
        // Only a change of scene is requested; asking and waiting for each row would reload the
        // hall many times.
        if (m_scenes->GetCurrentSceneName() != mark.scene)
        {
            m_scenes->RequestScene(mark.scene);
            SettleCurtain();
        }
        ASSERT_EQ(m_scenes->GetCurrentSceneName(), mark.scene);
        // The new scene's nodes need their world positions before the first pick in it.
        m_ogre->getRootSceneNode()->_update(true, false);
        cl_ItemAsset* picked = m_scenes->GetCurrentScene()->PickItem(mark.x, mark.y);
        ASSERT_NE(picked, nullptr) << mark.item;
        EXPECT_EQ(picked->GetId(), mark.item);
    }
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetEdgeExitTarget(), "ch01_alley");
    // No spawn point has the name "undefined", so the choice falls to the one named after the
    // scene the player comes from.
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetSpawnPointNode("undefined", "ch01_alley")->getName(), "sp_ch01_alley");
    EXPECT_EQ(Complaints(), kItemWarnings);

    // The door's "use" goes on into the hall from the alley.
    m_scenes->RequestScene("ch01_alley");
    SettleCurtain();
    // Sends the door's action straight to the asset, as a click would, without any pick.
    ASSERT_TRUE(m_world->Lua("sendcmd('poolmanager', 'SendToAsset', 'items_ch01_hall_door', 'use', '')"));
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "ch01_hall");
    // Checked again after all the scene changes: entering four more locations and using the door
    // must add no complaint.
    EXPECT_EQ(Complaints(), kItemWarnings);
}
