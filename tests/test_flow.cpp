// The menu and play states, their triggers and the menu camera, on a whole
// world built by Game::init on the null driver.
#include "audio/sound.h"
#include "game_world.h"
#include "manager.h"
#include "player.h"
#include "scene/CTreeSceneNode.h"
#include "settings/options_panel.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace irr;

namespace
{
struct Flow : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(world.ready); }

    Game& game() { return *world.game; }
    void pointAt(const MenuButton& button)
    {
        world.nd.cursor->setPosition(button.rect.UpperLeftCorner); // edges count as inside
    }

    GameWorld world{0};
};
} // namespace

TEST_F(Flow, EscapeEndsPlayWithOneEntryThenQuitsFromTheMenu)
{
    world.key(KEY_RETURN, true);
    EXPECT_EQ(world.step(0.1f), 0);
    world.key(KEY_RETURN, false);
    EXPECT_FALSE(game().menu);
    EXPECT_FALSE(world.nd.cursor->Visible);

    world.step(0.25f, 40);
    world.key(KEY_ESCAPE, true);
    world.key(KEY_ESCAPE, false); // pressed and released within one frame
    EXPECT_EQ(world.step(0.0f), 0);
    EXPECT_TRUE(game().menu);
    EXPECT_TRUE(world.nd.cursor->Visible);
    ASSERT_EQ(game().scores.entries().size(), 1u);
    EXPECT_FLOAT_EQ(game().scores.entries().front().time, -10.0f); // 10 s of play, marked newest

    EXPECT_EQ(world.step(0.1f), 0); // Escape acted once
    world.key(KEY_ESCAPE, true);
    EXPECT_EQ(world.step(0.1f), 1);
}

TEST_F(Flow, ButtonClicksStartOrQuit)
{
    pointAt(game().mainMenu->button(Menu::Play));
    world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(world.step(0.1f), 0);
    EXPECT_FALSE(game().menu);
    world.mouse(EMIE_LMOUSE_LEFT_UP);

    world.key(KEY_ESCAPE, true);
    world.step(0.1f);
    world.key(KEY_ESCAPE, false);
    ASSERT_TRUE(game().menu);

    world.nd.cursor->setPosition(game().mainMenu->button(Menu::Exit).rect.LowerRightCorner);
    world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(world.step(0.1f), 1);
}

TEST_F(Flow, EscapeWithAPlayClickStartsThenQuitsInOneFrame)
{
    pointAt(game().mainMenu->button(Menu::Play));
    world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
    world.key(KEY_ESCAPE, true);
    EXPECT_EQ(world.step(0.1f), 1);
    EXPECT_FALSE(game().menu);
}

TEST_F(Flow, StartClearsTheNewestMarkAndTheClock)
{
    game().scores.append(Game::HighScore{1, 5, -30.0f, 1.0f});
    world.step(0.5f, 3);
    game().start();
    EXPECT_EQ(game().session.time(), 0.0f);
    EXPECT_EQ(game().scores.entries().front().time, 30.0f);
    game().scores.clear();
}

TEST_F(Flow, MenuBlendRisesPastOneOnlyByItsLastStep)
{
    game().mainMenu->setFade(0.99f);
    world.step(0.016f);
    EXPECT_FLOAT_EQ(game().mainMenu->fade(), 1.022f);
    world.step(0.016f);
    EXPECT_FLOAT_EQ(game().mainMenu->fade(), 1.022f);
}

TEST_F(Flow, MenuCameraNeverGoesBelowTheGroundLimits)
{
    // Circles inside the terrain, low over its hills, and outside the square.
    const core::vector3df centres[] = {{256, 0, 256}, {512, 0, 512}, {-400, 0, -400}};
    for (const core::vector3df& centre : centres)
    {
        game().mainMenu->orbit().centre = centre;
        game().mainMenu->orbit().height = -50.0f; // far below any ground
        game().mainMenu->orbit().radius = 100.0f;
        game().world->camera()->setPosition(centre + core::vector3df(100, -50, 0));
        for (int frame = 0; frame < 300; ++frame)
        {
            world.step(0.5f);
            const core::vector3df at = game().world->camera()->getPosition();
            ASSERT_GE(at.Y, game().world->groundHeight(at.X, at.Z) + 1.0f - 1e-3f)
                << "frame " << frame << " centre " << centre.X;
        }
    }
}

// The game's own forest of 1000 pines, the orbit flown once round from where
// the game starts it and once from where a game's end puts it: the camera keeps
// out of every crown (the branches' box, a unit wider for the near plane).
TEST(MenuOverTheForest, TheCameraFliesClearOfEveryCrown)
{
    resetGameRandom(); // the game's own forest
    testing::internal::CaptureStdout(); // the progress line
    GameWorld world(0, 1024, 768, 1000);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(world.ready);
    Game& game = *world.game;
    const std::vector<scene::CTreeSceneNode*> trees = game.world->forest().trees();
    ASSERT_EQ(trees.size(), 1000u);
    const float turn = 2.0f * core::PI * 60.0f; // seconds for the orbit's full circle
    for (const char* start : {"from the start", "after a game"})
    {
        SCOPED_TRACE(start);
        for (int frame = 0; frame < int(turn / 0.25f); ++frame)
        {
            world.game->update(0.25f);
            const core::vector3df eye = game.world->camera()->getPosition();
            for (const scene::CTreeSceneNode* tree : trees)
            {
                core::aabbox3df crown = tree->getBoundingBox();
                crown.MinEdge += tree->getPosition() - core::vector3df(1, 1, 1);
                crown.MaxEdge += tree->getPosition() + core::vector3df(1, 1, 1);
                ASSERT_FALSE(crown.isPointInside(eye)) << "frame " << frame << " in the crown at "
                                                       << tree->getPosition().X << ", "
                                                       << tree->getPosition().Z;
            }
        }
        game.start();
        game.end();
    }
}

TEST_F(Flow, BurstTimersStopTheEmitterOnlyBelowZero)
{
    game().emitBurst(core::vector3df(10, 5, 10), video::SColorf(1, 0, 0), core::vector3df(0, 0.01f, 0),
                     0.05f, 0.2f, 0.25f);
    scene::IParticleSystemSceneNode* node = game().world->bursts().nodes[0];
    ASSERT_NE(node, nullptr);
    world.step(0.125f, 2);
    EXPECT_EQ(game().world->bursts().timers[0], 0.0f);
    EXPECT_NE(node->getEmitter(), nullptr); // exactly 0 keeps emitting
    world.step(0.125f);
    EXPECT_NE(node->getEmitter(), nullptr); // a spent slot is not counted any further
    game().world->bursts().timers[0] = 0.2f;
    world.step(0.125f, 2);
    EXPECT_EQ(node->getEmitter(), nullptr);
}

// While the options panel shows, Enter starts no game and Escape only leaves
// the panel; the look and loudness settings apply the moment they change.
TEST_F(Flow, TheOptionsPanelKeepsEnterAndEscapeToItself)
{
    pointAt(game().mainMenu->button(Menu::Options));
    world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(world.step(0.1f), 0);
    world.mouse(EMIE_LMOUSE_LEFT_UP);
    ASSERT_NE(game().mainMenu->optionsPanel(), nullptr);

    world.key(KEY_RETURN, true);
    EXPECT_EQ(world.step(0.1f, 3), 0);
    world.key(KEY_RETURN, false);
    EXPECT_TRUE(game().menu) << "Enter started a game under the panel";

    world.key(KEY_ESCAPE, true);
    world.key(KEY_ESCAPE, false);
    EXPECT_EQ(world.step(0.1f), 0) << "Escape in the panel quit the game";
    EXPECT_EQ(game().mainMenu->optionsPanel(), nullptr);
    EXPECT_TRUE(game().menu);

    game().settings.fieldOfView = 100.0f;
    game().settings.effectsVolume = 0.25f;
    game().applySettings();
    EXPECT_NEAR(game().world->camera()->getFOV(), 100.0f * core::DEGTORAD, 1e-6f);
    EXPECT_EQ(Sounds::effectsVolume, 0.25f);
    Sounds::setEffectsVolume(1.0f);
}

// A click pressed and let go between two frames: each button acts on it once,
// whatever the frame rate.
TEST_F(Flow, AClickShorterThanAFrameWorksEveryButtonOnce)
{
    auto quickClick = [&](const MenuButton& button) {
        pointAt(button);
        world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
        world.mouse(EMIE_LMOUSE_LEFT_UP);
        return world.step(0.5f);
    };
    EXPECT_EQ(quickClick(game().mainMenu->button(Menu::Options)), 0);
    EXPECT_NE(game().mainMenu->optionsPanel(), nullptr);
    world.key(KEY_ESCAPE, true);
    world.key(KEY_ESCAPE, false);
    world.step(0.5f);
    ASSERT_EQ(game().mainMenu->optionsPanel(), nullptr);

    EXPECT_EQ(quickClick(game().mainMenu->button(Menu::Play)), 0);
    EXPECT_FALSE(game().menu);
    EXPECT_EQ(world.step(0.5f), 0);
    world.key(KEY_ESCAPE, true);
    world.key(KEY_ESCAPE, false);
    world.step(0.5f);
    ASSERT_TRUE(game().menu);

    // Enter tapped within a frame starts, once: the next frame does not see it.
    world.key(KEY_RETURN, true);
    world.key(KEY_RETURN, false);
    world.step(0.5f);
    EXPECT_FALSE(game().menu);
    game().end();
    world.step(0.5f);
    EXPECT_TRUE(game().menu);

    EXPECT_EQ(quickClick(game().mainMenu->button(Menu::Exit)), 1);
}

// A button held down from elsewhere and dragged onto Play is no click on it.
TEST_F(Flow, AButtonHeldSinceAnEarlierFrameIsNoClick)
{
    world.nd.cursor->setPosition(10, 10);
    world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
    world.step(0.1f);
    pointAt(game().mainMenu->button(Menu::Play));
    world.step(0.1f, 3);
    EXPECT_TRUE(game().menu);
}

// A level picked from the panel's list is put into effect in the same frame:
// the world's ground, fog and trees follow, and the panel saves the word.
TEST_F(Flow, TheDetailPickedOnThePanelTakesEffectAtOnce)
{
    ASSERT_EQ(game().world->detailLevel(game().settings), Detail::High); // auto, on the null driver
    game().mainMenu->openOptions();
    const core::rect<s32> place = game().mainMenu->optionsPanel()->controlRect("detail");
    // The list is the combo box at the row's place.
    std::function<gui::IGUIElement*(gui::IGUIElement*)> find = [&](gui::IGUIElement* element) {
        if (element->getType() == gui::EGUIET_COMBO_BOX && element->getAbsolutePosition() == place)
            return element;
        for (gui::IGUIElement* child : element->getChildren())
            if (gui::IGUIElement* found = find(child))
                return found;
        return static_cast<gui::IGUIElement*>(nullptr);
    };
    gui::IGUIElement* element = find(game().screen->guiEnvironment()->getRootGUIElement());
    ASSERT_NE(element, nullptr);
    auto* list = static_cast<gui::IGUIComboBox*>(element);
    EXPECT_EQ(core::stringc(list->getItem(list->getSelected())), "auto");
    list->setSelected(1);
    EXPECT_EQ(world.step(0.1f), 0);

    EXPECT_EQ(knobText(*findKnob("detail"), game().settings), "low");
    EXPECT_EQ(game().world->detailLevel(game().settings), Detail::Low);
    EXPECT_EQ(game().world->terrain()->getMaterial(0).MaterialType, video::EMT_SOLID);
    EXPECT_EQ(game().world->camera()->getFarValue(), game().world->detail().viewDistance);
    game().mainMenu->closeOptions();
}
