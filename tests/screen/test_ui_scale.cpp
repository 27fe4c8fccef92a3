// The interface at other window sizes and scales, on a whole world on the
// null driver: the font chosen for a scale, and what follows a new window size
// (the view's aspect, the menu's buttons, the options panel and the clicks on
// it). The pixels themselves are checked in a real window in test_window_size.
#include "desktop/window_watch.h"
#include "files/asset_files.h"
#include "game_world.h"
#include "screen/ui_scale.h"
#include "settings/options_panel.h"
#include "text/text_font.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

TEST(InterfaceScaleArithmetic, TheNearestFontIsChosenAndNeverStretched)
{
    const struct
    {
        int height;
        float uiScale;
        const char* font;
    } cases[] = {
        {768, 1.0f, asset::kFont},             // the picture as laid out
        {768, 1.1f, asset::kFont},             // nearer 1 than 1.25
        {1080, 1.0f, "data/font21.png"},       // 1.41: nearer 1.5 than 1.25
        {1440, 1.0f, "data/font28.png"},       // 1.875 .. 2
        {480, 1.0f, "data/font10.png"},        // the smallest window: 0.625
        {768, 0.5f, "data/font10.png"},        // below the smallest font
        {2000, 3.0f, "data/font42.png"},       // above the largest
        {768, 2.25f, "data/font35.png"},       // 2.25: nearer 2.5 than 2 by ratio
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.height) + " high, ui_scale " + std::to_string(c.uiScale));
        const float scale = interfaceScale(c.height, c.uiScale);
        EXPECT_STREQ(fontFileFor(scale), c.font);
    }
    // A window smaller than the smallest font's layout keeps that layout: text never overruns it.
    EXPECT_FLOAT_EQ(interfaceScale(240, 1.0f), 0.7f);
    EXPECT_FLOAT_EQ(interfaceScale(1080, 0.5f), 0.703125f);
    EXPECT_EQ(scaled(350, 1.0f), 350);
    EXPECT_EQ(scaled(350, 1080.0f / 768.0f), 492);
}

namespace
{
// The pixel size of the game's text font; 0 for a bitmap font.
int pixelSizeOf(gui::IGUIFont* font)
{
    const TextFont* text = dynamic_cast<const TextFont*>(font);
    return text ? text->pixelSize() : 0;
}

struct WindowFollowed : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.ready);
        world.nd.driver->OnResize(core::dimension2du(1024, 768)); // the window the game opened
    }
    Game& game() { return *world.game; }

    // The window takes a new size: the driver hears of it first, and the
    // game from the window watch at the start of the next frame.
    void resize(u32 width, u32 height)
    {
        world.nd.driver->OnResize(core::dimension2du(width, height));
        watch.beforeUpdate(game());
        world.step(0.05f);
    }

    // A click as the engine delivers it: to the GUI, then to the game's input.
    void click(core::position2d<s32> at)
    {
        world.nd.cursor->setPosition(at);
        for (const EMOUSE_INPUT_EVENT type : {EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP})
        {
            SEvent event{};
            event.EventType = EET_MOUSE_INPUT_EVENT;
            event.MouseInput.Event = type;
            event.MouseInput.X = at.X;
            event.MouseInput.Y = at.Y;
            event.MouseInput.ButtonStates = type == EMIE_LMOUSE_PRESSED_DOWN ? EMBSM_LEFT : 0;
            world.nd.gui->postEventFromUser(event);
            world.input.OnEvent(event);
            world.step(0.05f);
        }
    }

    GameWorld world{0};
    WindowWatch watch{world.nd.device};
};
} // namespace

TEST_F(WindowFollowed, ANewSizeMovesTheButtonsTheViewAndTheScale)
{
    EXPECT_FLOAT_EQ(game().screen->ui(), 1.0f);
    EXPECT_EQ(pixelSizeOf(game().screen->font()), 14); // the text at the interface's own size
    const core::rect<s32> playAt1024 = game().mainMenu->button(Menu::Play).rect;

    resize(1920, 1080);
    EXPECT_FLOAT_EQ(game().world->camera()->getAspectRatio(), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(game().screen->ui(), 1080.0f / 768.0f);
    EXPECT_EQ(pixelSizeOf(game().screen->font()), 20); // 14 times 1080 / 768
    const core::rect<s32> play = game().mainMenu->button(Menu::Play).rect;
    EXPECT_NE(play, playAt1024);
    // Centred in the wider window, as the 4:3 layout is.
    EXPECT_EQ(game().mainMenu->button(Menu::Options).rect.getCenter().X, 960);
    EXPECT_NEAR(play.getHeight(), playAt1024.getHeight() * 1080.0 / 768.0, 2.0);

    // A click on the moved button starts the game.
    click(play.getCenter());
    EXPECT_FALSE(game().menu);

    game().settings.uiScale = 2.0f;
    game().applySettings();
    EXPECT_FLOAT_EQ(game().screen->ui(), 2.0f * 1080.0f / 768.0f);
}

// The panel is built again for the new size, its widgets scaled, and a click
// on a widget where it now shows reaches it.
TEST_F(WindowFollowed, TheOptionsPanelFollowsAndTakesClicksWhereItShows)
{
    click(game().mainMenu->button(Menu::Options).rect.getCenter());
    ASSERT_NE(game().mainMenu->optionsPanel(), nullptr);
    const core::rect<s32> boxAt1024 = game().mainMenu->optionsPanel()->controlRect("crosshair");
    ASSERT_GT(boxAt1024.getWidth(), 0);
    gui::IGUISkin* skin = world.nd.gui->getSkin();
    const s32 tickAt1024 = skin->getSize(gui::EGDS_CHECK_BOX_WIDTH);

    resize(1920, 1080);
    ASSERT_NE(game().mainMenu->optionsPanel(), nullptr);
    const core::rect<s32> box = game().mainMenu->optionsPanel()->controlRect("crosshair");
    const float ui = 1080.0f / 768.0f;
    EXPECT_NEAR(box.getWidth(), boxAt1024.getWidth() * ui, 1.5);
    EXPECT_NEAR(box.getHeight(), boxAt1024.getHeight() * ui, 1.5);
    EXPECT_NEAR(skin->getSize(gui::EGDS_CHECK_BOX_WIDTH), tickAt1024 * ui, 1.0) << "the tick box drawn small";
    const core::rect<s32> bar = game().mainMenu->optionsPanel()->controlRect("ui_scale");
    EXPECT_NEAR(bar.getWidth(), 200 * ui, 1.5);
    EXPECT_NEAR(bar.getCenter().X, 960 + (290 - 260) * ui, 2.0) << "the panel centred in the window";

    EXPECT_FALSE(game().settings.crosshair);
    click(box.getCenter());
    EXPECT_TRUE(game().settings.crosshair);
    // Where the box was at 1024x768 there is no box any more.
    click(boxAt1024.getCenter());
    EXPECT_TRUE(game().settings.crosshair);

    // Back at 1024x768 the skin's lengths are the engine's own again.
    resize(1024, 768);
    EXPECT_EQ(skin->getSize(gui::EGDS_CHECK_BOX_WIDTH), tickAt1024);
}
