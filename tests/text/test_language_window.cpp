// The game in a real window under the player's locale: the menu's buttons,
// the Options and Controls panels and the HUD show their words in French and
// in Russian where the C locale shows today's English, and the console speaks
// the same language. The words are found by where the pictures differ from
// the English ones: the world behind them moves as little as the text.
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Where the words are in a 1024x768 window, and a place without any.
const Region kPlayWord{736, 630, 824, 662};
const Region kExitWord{199, 630, 287, 662};
const Region kOptionsLabels{272, 214, 434, 690}; // the left column of its rows
const Region kControlsLabels{272, 297, 434, 597}; // its rows 44 to 344, under the title
const Region kHudWords{130, 6, 440, 24};

struct Pictures
{
    std::string menu, options, controls, hud, output;
};

struct LanguageWindow : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(xvfb.running()) << "Xvfb did not start"; }

    // The screens of one run of the game under a locale.
    Pictures run(const std::string& locale)
    {
        ScratchFolder folder;
        EXPECT_TRUE(folder.ready());
        Pictures shots;
        GameProcess game(folder.path(), xvfb.display(), {"-t", "0", "-a", "0", "-m"},
                         {{"LANG", locale}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}});
        if (waitForWindow(xvfb.display(), "Skarrow", 60).empty())
            return shots;
        sleepSeconds(3); // the menu's fade settles
        xdotool(xvfb.display(), "mousemove 10 10");
        sleepSeconds(1);
        shots.menu = keep(folder, locale + "-menu.png");
        xdotool(xvfb.display(), "mousemove 512 646 click 1"); // Options
        sleepSeconds(1);
        xdotool(xvfb.display(), "mousemove 10 10");
        sleepSeconds(1);
        shots.options = keep(folder, locale + "-options.png");
        xdotool(xvfb.display(), "mousemove 332 735 click 1"); // the panel's Controls
        sleepSeconds(1);
        xdotool(xvfb.display(), "mousemove 10 10");
        sleepSeconds(1);
        shots.controls = keep(folder, locale + "-controls.png");
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1);
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1);
        xdotool(xvfb.display(), "key Return"); // play
        sleepSeconds(3);
        shots.hud = keep(folder, locale + "-hud.png");
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1);
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game.wait(30), 0) << game.output();
        shots.output = game.output();
        return shots;
    }

    // The picture, copied out of the run's folder, which goes with the run.
    std::string keep(ScratchFolder& folder, const std::string& name)
    {
        const std::string shot = screenshotIn(folder, xvfb.display(), name);
        const std::string kept = pictures.path() + "/" + name;
        runCommand("cp '" + shot + "' '" + kept + "'");
        return kept;
    }

    Xvfb xvfb;
    TempDir pictures;
};

TEST_F(LanguageWindow, FrenchAndRussianPlayersReadTheirOwnWords)
{
    const Pictures english = run("C");
    ASSERT_FALSE(english.menu.empty());
    EXPECT_NE(english.output.find("Generating 0 Trees:"), std::string::npos) << english.output;

    const struct
    {
        const char* locale;
        const char* console; // the progress line in the language
    } languages[] = {{"fr_FR.UTF-8", "Création de 0 arbres :"}, {"ru_RU.UTF-8", "Создание деревьев (0):"}};
    for (const auto& language : languages)
    {
        const Pictures shots = run(language.locale);
        ASSERT_FALSE(shots.menu.empty()) << language.locale;
        EXPECT_NE(shots.output.find(language.console), std::string::npos) << shots.output;
        const struct
        {
            const char* what;
            std::string theirs, ours;
            Region words;
        } screens[] = {
            {"the Play button", english.menu, shots.menu, kPlayWord},
            {"the Exit button", english.menu, shots.menu, kExitWord},
            {"the Options panel", english.options, shots.options, kOptionsLabels},
            {"the Controls panel", english.controls, shots.controls, kControlsLabels},
            {"the HUD", english.hud, shots.hud, kHudWords},
        };
        for (const auto& screen : screens)
            EXPECT_GT(imageDifference(screen.theirs, screen.ours, screen.words), 0.08)
                << screen.what << " reads as in English under " << language.locale;
    }
}
} // namespace
