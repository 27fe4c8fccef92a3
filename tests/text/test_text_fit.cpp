// The longest words of every language fit their boxes: every screen drawn in
// every language, at 1024x768 and at the smallest scale, with the real font,
// measured against the boxes the screens give their texts.
#include "game_world.h"
#include "player.h"
#include "screen/menu.h"
#include "screen/screen.h"
#include "screen/ui_scale.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"
#include "text/font_shelf.h"
#include "text/text_font.h"
#include "text/translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;

namespace
{
struct Case
{
    const char* language;
    float uiScale; // 0.5 takes the interface to its smallest, 0.7
};

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
    {
        // UTF-8, so that a failure reads in its own script.
        const unsigned u = static_cast<unsigned>(c);
        if (u < 0x80)
            out += static_cast<char>(u);
        else if (u < 0x800)
            out += {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
        else
            out += {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (u & 0x3F))};
    }
    return out;
}

int languageIndex(const char* code)
{
    for (int i = 0; kLanguageChoices[i]; ++i)
        if (std::string(kLanguageChoices[i]) == code)
            return i;
    return 0;
}

struct TextFit : ::testing::TestWithParam<Case>
{
    void SetUp() override
    {
        startTranslation();
        ASSERT_TRUE(world.ready);
        game().settings.uiScale = GetParam().uiScale;
        game().settings.language = languageIndex(GetParam().language);
        game().applySettings(); // the language and the scale in force at once
        ASSERT_STREQ(languageInForce().c_str(), GetParam().language);
        font = game().screen->font();
        ASSERT_NE(dynamic_cast<TextFont*>(font), nullptr);
    }
    void TearDown() override { chooseLanguage("auto"); }

    Game& game() { return *world.game; }
    int u(int pixels) const { return scaled(pixels, world.game->screen->ui()); }
    int width(const wchar_t* text) const { return static_cast<int>(font->getDimension(text).Width); }

    // A text drawn from x must end before the box's right edge.
    void expectFits(const wchar_t* text, int room, const char* where)
    {
        EXPECT_LE(width(text), room) << where << ": \"" << narrow(text) << "\" in " << GetParam().language
                                     << " at ui " << game().screen->ui();
    }

    // Every caption, button and list item under the element fits its rectangle.
    void expectElementsFit(gui::IGUIElement* element)
    {
        const core::rect<s32> box = element->getAbsolutePosition();
        const wchar_t* text = element->getText();
        const gui::EGUI_ELEMENT_TYPE type = element->getType();
        if ((type == gui::EGUIET_STATIC_TEXT || type == gui::EGUIET_BUTTON) && text && *text)
        {
            expectFits(text, box.getWidth() - (type == gui::EGUIET_BUTTON ? u(8) : 0), "a panel's text");
            EXPECT_LE(static_cast<int>(font->getDimension(text).Height), box.getHeight() + u(4))
                << narrow(text);
        }
        if (type == gui::EGUIET_COMBO_BOX)
        {
            gui::IGUIComboBox* list = static_cast<gui::IGUIComboBox*>(element);
            for (u32 i = 0; i < list->getItemCount(); ++i) // the list's button takes a square
                expectFits(list->getItem(i), box.getWidth() - box.getHeight() - u(4), "a list's item");
        }
        for (gui::IGUIElement* child : element->getChildren())
            expectElementsFit(child);
    }

    GameWorld world;
    gui::IGUIFont* font = nullptr;
};

TEST_P(TextFit, TheHudTheTableAndTheNotesFitTheirBoxes)
{
    // The HUD's bar: each figure up to the next one's place, a score of four
    // figures up to the multiplier's gauge.
    wchar_t text[128];
    std::swprintf(text, 128, trw("Kills %d"), 9999);
    expectFits(text, u(230) - u(130) - u(4), "the HUD's kills");
    std::swprintf(text, 128, trw("Accuracy %1.1f"), 100.0);
    expectFits(text, u(360) - u(230) - u(4), "the HUD's accuracy");
    std::swprintf(text, 128, trw("Score %d"), 9999);
    expectFits(text, u(442) - u(360), "the HUD's score");
    // The high-score table, 300 wide: its title and its three columns.
    expectFits(trw("Highscores"), u(300) - u(40) - u(10), "the table's title");
    expectFits(trw("Kills"), u(80) - u(20) - u(4), "the kills column");
    expectFits(trw("Time"), u(140) - u(80) - u(4), "the time column");
    expectFits(trw("Score"), u(300) - u(140) - u(10), "the score column");
    // The pause note's box and the screenshot's, in the window.
    expectFits(trw("Paused"), 2 * u(270), "the pause note");
    expectFits(trw("Click in the window or press Enter to play on, Escape to end the game"),
               2 * u(270) - u(16), "the pause note");
    expectFits(trw("Screenshot saved"), game().screen->width() - u(24), "the screenshot note");
}

TEST_P(TextFit, TheMenuButtonsWordsFitTheirFaces)
{
    for (Menu::Button which : {Menu::Play, Menu::Exit, Menu::Options})
    {
        const MenuButton& button = game().mainMenu->button(which);
        const wchar_t* word = trw(button.word);
        TextFont* face = game().screen->wordFont(word, button.rect.getHeight());
        ASSERT_NE(face, nullptr);
        EXPECT_LE(static_cast<int>(face->getDimension(word).Width), FontShelf::wordRoom(button.rect.getHeight()))
            << narrow(word);
        EXPECT_LE(face->lineHeight(), button.rect.getHeight()) << narrow(word);
        // No word is shrunk to a size that cannot be read.
        EXPECT_GE(face->pixelSize(), button.rect.getHeight() / 5) << narrow(word);
    }
}

TEST_P(TextFit, TheOptionsAndControlsPanelsFitTheirTexts)
{
    game().mainMenu->openOptions();
    ASSERT_NE(game().mainMenu->optionsPanel(), nullptr);
    expectElementsFit(world.nd.gui->getRootGUIElement());
    game().mainMenu->openControls();
    ASSERT_NE(game().mainMenu->controlsPanel(), nullptr);
    expectElementsFit(world.nd.gui->getRootGUIElement());
    // The notes under the rows, with long key names and the longest action.
    const int room = scaled(ControlsPanel::kWidth - 30, game().screen->ui());
    const char* longest = tr("Walk forward");
    for (const char* action : {"Walk back", "Step left", "Step right", "Fire", "Aim"})
        if (widen(tr(action)).size() > widen(longest).size())
            longest = tr(action);
    for (const std::string& note :
         {formatText(tr("%s was on %s, which now has %s"), "RightShift", longest, "BracketLeft"),
          formatText(tr("Press a key or mouse button for %s; Escape cancels"), longest),
          std::string(tr("Enter is kept for the menu: press another key, or Escape")),
          std::string(tr("That key cannot be bound: press another, or Escape"))})
        expectFits(widen(note.c_str()).c_str(), room, "the Controls panel's note");
    game().mainMenu->closeControls();
    game().mainMenu->closeOptions();
}

std::vector<Case> everyLanguage()
{
    std::vector<Case> cases;
    for (const char* language : {"en", "fr", "de", "es", "it", "pt_BR", "pl", "ru"})
        for (float scale : {1.0f, 0.5f})
            cases.push_back(Case{language, scale});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::ValuesIn(everyLanguage()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.language) +
                                    (info.param.uiScale < 1.0f ? "_smallest" : "_1024x768");
                         });
} // namespace
