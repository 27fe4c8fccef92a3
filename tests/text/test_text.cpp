// The interface's text on the null driver: the TrueType fonts and their
// cache, the fall-back to the bitmap fonts, the player's language, and that
// every text drawn is one the catalogues have.
#include "files/asset_files.h"
#include "game_world.h"
#include "player.h"
#include "recording_font.h"
#include "screen/menu.h"
#include "screen/screen.h"
#include "scratch_folder.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"
#include "text/font_shelf.h"
#include "text/text_font.h"
#include "settings/options.h"
#include "text/translate.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;

namespace
{
const char* const kCatalogueLanguages[] = {"fr", "de", "es", "it", "pt_BR", "pl", "ru"};

// Puts the environment's language back in force whatever a test chose.
struct LanguageGuard
{
    LanguageGuard() { startTranslation(); }
    ~LanguageGuard() { chooseLanguage("auto"); }
};

// The texts of the template, as written in the sources.
std::vector<std::string> templateTexts()
{
    std::ifstream in(std::string(SKARROW_SOURCE_DIR) + "/po/skarrow.pot");
    std::vector<std::string> texts;
    std::string line, text;
    bool inId = false;
    const auto unquote = [](const std::string& quoted) {
        std::string out;
        for (size_t i = 1; i + 1 < quoted.size(); ++i)
        {
            if (quoted[i] == '\\' && i + 2 < quoted.size())
            {
                const char c = quoted[++i];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            else
                out += quoted[i];
        }
        return out;
    };
    while (std::getline(in, line))
    {
        if (line.compare(0, 6, "msgid ") == 0)
        {
            inId = true;
            text = unquote(line.substr(6));
        }
        else if (inId && !line.empty() && line[0] == '"')
            text += unquote(line);
        else if (inId)
        {
            inId = false;
            if (!text.empty())
                texts.push_back(text);
        }
    }
    return texts;
}

TEST(TextFont, ASizeIsMadeOnceAndDrawsTheSameHoweverOftenAsked)
{
    NullDevice nd;
    FontShelf shelf(nd.driver, nd.gui, asset::kSansFontFile, asset::kSansBoldFontFile);
    gui::IGUIFont* first = shelf.interfaceFont(1.25f);
    ASSERT_NE(dynamic_cast<TextFont*>(first), nullptr);
    const u32 textures = nd.driver->getTextureCount();
    const core::dimension2d<u32> size = first->getDimension(L"Précision 97.5");
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(shelf.interfaceFont(1.25f), first);
        first->draw(L"Précision 97.5", core::rect<s32>(0, 0, 200, 20), video::SColor(255, 255, 255, 255));
        ASSERT_EQ(first->getDimension(L"Précision 97.5"), size);
    }
    EXPECT_EQ(nd.driver->getTextureCount(), textures); // nothing made again
    // Another size is a font of its own, made once too.
    gui::IGUIFont* larger = shelf.interfaceFont(2.0f);
    EXPECT_NE(larger, first);
    EXPECT_EQ(shelf.interfaceFont(2.0f), larger);
    EXPECT_GT(larger->getDimension(L"Précision 97.5").Width, size.Width);
}

// The text is drawn at the interface's own size, not at the nearest of a few.
TEST(TextFont, TheInterfaceScaleGivesTheExactPixelSize)
{
    NullDevice nd;
    FontShelf shelf(nd.driver, nd.gui, asset::kSansFontFile, asset::kSansBoldFontFile);
    const struct
    {
        float scale;
        int pixels;
    } cases[] = {{1.0f, 14}, {0.7f, 10}, {1.1f, 15}, {1.40625f, 20}, {2.25f, 32}, {3.0f, 42}};
    for (const auto& c : cases)
    {
        TextFont* font = dynamic_cast<TextFont*>(shelf.interfaceFont(c.scale));
        ASSERT_NE(font, nullptr) << c.scale;
        EXPECT_EQ(font->pixelSize(), c.pixels) << c.scale;
        // DejaVu's line is some 1.17 of its size: a scaled 14-pixel font's would not be.
        EXPECT_NEAR(font->lineHeight(), c.pixels * 1.17, 2.0) << c.scale;
    }
}

TEST(TextFont, AMissingFontFileIsSaidOnceAndTheBitmapFontsServe)
{
    ScratchFolder folder{ScratchFolder::WorkInIt}; // the bitmap fonts of data/
    ASSERT_TRUE(folder.ready());
    NullDevice nd;
    FontShelf shelf(nd.driver, nd.gui, "/no/such/DejaVuSans.ttf", "/no/such/DejaVuSans-Bold.ttf");
    testing::internal::CaptureStdout();
    gui::IGUIFont* atOne = shelf.interfaceFont(1.0f);
    gui::IGUIFont* atOneAndAHalf = shelf.interfaceFont(1.5f);
    std::fflush(stdout);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(atOne, nd.gui->getFont(asset::kFont));
    EXPECT_EQ(atOneAndAHalf, nd.gui->getFont("data/font21.png"));
    EXPECT_NE(atOne, nullptr);
    EXPECT_EQ(said, "Could not read the font /no/such/DejaVuSans.ttf: the text keeps its bitmap font\n");
    EXPECT_TRUE(shelf.usesBitmapFonts());
    EXPECT_EQ(shelf.captionFont(30), nullptr);
}

// Every character of every translation has a glyph of its own: none is drawn
// as the replacement box.
TEST(TextFont, EveryCatalogueIsDrawnWithGlyphsOfItsOwn)
{
    LanguageGuard guard;
    NullDevice nd;
    FontShelf shelf(nd.driver, nd.gui, asset::kSansFontFile, asset::kSansBoldFontFile);
    TextFont* font = dynamic_cast<TextFont*>(shelf.interfaceFont(1.0f));
    ASSERT_NE(font, nullptr);
    const std::vector<std::string> texts = templateTexts();
    ASSERT_GT(texts.size(), 50u);
    for (const char* language : kCatalogueLanguages)
    {
        chooseLanguage(language);
        int translated = 0;
        for (const std::string& text : texts)
        {
            const char* shown = tr(text.c_str());
            translated += std::string(shown) != text;
            EXPECT_TRUE(font->covers(widen(shown).c_str())) << language << ": " << shown;
        }
        EXPECT_GT(translated, static_cast<int>(texts.size()) / 2) << language << " is not in force";
    }
    // A key's label on a French or Polish keyboard, Greek.
    for (const wchar_t* text : {L"É", L"Ł", L"Ж", L"Ω", L"ẞ", L"«»—…"})
        EXPECT_TRUE(font->covers(text)) << widen("?").size();
}

TEST(Translate, Utf8BecomesWideCharacters)
{
    const struct
    {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"Play", L"Play"},
        {"Précision", L"Pr\u00e9cision"},
        {"Играть", L"\u0418\u0433\u0440\u0430\u0442\u044c"},
        {"\xe2\x80\x94", L"\u2014"},
        {"a\xc3", L"a\xfffd"},           // cut short at the end
        {"\xc3(b", L"\xfffd(b"},          // a lead byte without its follower
        {"\x80x", L"\xfffdx"},            // a follower without its lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(widen(c.utf8), c.wide) << c.utf8;
}

// A language chosen in the settings is in force at once; auto follows the
// environment, whose C locale keeps the English of the sources.
TEST(Translate, AChosenLanguageIsInForceAtOnce)
{
    LanguageGuard guard;
    const struct
    {
        const char* code;
        const char* play;
        const char* kills;
    } cases[] = {
        {"fr", "Jouer", "Tués %d"},         {"de", "Spielen", "Treffer %d"},
        {"es", "Jugar", "Bajas %d"},        {"it", "Gioca", "Uccisi %d"},
        {"pt_BR", "Jogar", "Abates %d"},    {"pl", "Graj", "Zabici %d"},
        {"ru", "Играть", "Убито %d"},       {"en", "Play", "Kills %d"},
    };
    for (const auto& c : cases)
    {
        chooseLanguage(c.code);
        EXPECT_STREQ(tr("Play"), c.play) << c.code;
        EXPECT_EQ(std::wstring(trw("Kills %d")), widen(c.kills)) << c.code;
        EXPECT_EQ(languageInForce(), std::string(c.code)) << c.code;
    }
    setenv("LANG", "C", 1);
    chooseLanguage("auto");
    EXPECT_STREQ(tr("Play"), "Play");
    EXPECT_STREQ(trw("Kills %d"), L"Kills %d");
}

// The usage text, as the player's shell prints it: in the language of their
// locale, and the English of today in the C locale.
TEST(Usage, TheQuestionMarkPrintsItInThePlayersLanguage)
{
    LanguageGuard guard;
    setenv("LANG", "C", 1);
    chooseLanguage("auto");
    const std::string english = usageText();
    const struct
    {
        const char* locale;
        const char* starts;
        const char* knob; // a setting's help line, translated as well
    } cases[] = {
        {"C", "Skarrow by Odrin\nOptions:\n  -a 100       Spawn 100 vumo clones\n", "how fast the mouse turns the view"},
        {"fr_FR.UTF-8", "Skarrow, par Odrin\nOptions :\n  -a 100       Faire naître 100 clones Vumo\n",
         "vitesse à laquelle la souris tourne la vue"},
        {"de_DE.UTF-8", "Skarrow von Odrin\nOptionen:\n", "wie schnell die Maus die Sicht dreht"},
        {"ru_RU.UTF-8", "Skarrow, автор Odrin\nПараметры:\n", "как быстро мышь поворачивает взгляд"},
        {"pt_BR.UTF-8", "Skarrow, por Odrin\nOpções:\n", "a rapidez com que o mouse gira a visão"},
    };
    for (const auto& c : cases)
    {
        std::string printed;
        EXPECT_EQ(runCommand("LANG=" + std::string(c.locale) + " LANGUAGE= LC_ALL= " + gameBinary() + " -?", &printed), 0);
        EXPECT_EQ(printed.rfind(c.starts, 0), 0u) << c.locale << ":\n" << printed;
        EXPECT_NE(printed.find(c.knob), std::string::npos) << c.locale << ":\n" << printed;
        if (std::string(c.locale) == "C")
            EXPECT_EQ(printed, english);
    }
}

// The game's complaints on the console, as the player's shell prints them: a
// bad line of the settings file and a refused replay read in French, each one
// sentence with its pieces in the translation's order, and as today in C.
TEST(Usage, TheSettingsFileAndAReplayAreRefusedInThePlayersLanguage)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    ASSERT_EQ(::mkdir(folder.file("skarrow").c_str(), 0700), 0);
    writeFile(folder.file("skarrow/settings.ini"), "music_volume = loud\nui_scale = 9\nsparkles = on\n");
    writeFile(folder.file("cut.replay"), "SKARROWR\x01");
    const struct
    {
        const char* locale;
        std::vector<std::string> settingsLines;
        const char* replayLine;
    } cases[] = {
        {"C",
         {":1: music_volume: \"loud\" is not a number, keeping 0.3\n",
          ":2: ui_scale 9 is outside 0.5 to 3, using 3\n",
          ":3: unknown key \"sparkles\", kept but not used\n"},
         "The replay \"cut.replay\" is cut short\n"},
        {"fr_FR.UTF-8",
         {":1: music_volume : « loud » n'est pas un nombre, 0.3 est gardé\n",
          ":2: ui_scale : 9 sort de 0.5 à 3, 3 est pris\n",
          ":3: clé inconnue « sparkles », gardée mais sans effet\n"},
         "Le replay « cut.replay » est tronqué\n"},
    };
    const std::string language = " LANGUAGE= LC_ALL= XDG_CONFIG_HOME=" + folder.path() + " DISPLAY= ";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.locale);
        std::string printed;
        EXPECT_EQ(runCommand("cd " + folder.path() + " && LANG=" + c.locale + language + gameBinary() +
                                 " -b cut.replay 2>/dev/null",
                             &printed),
                  1);
        EXPECT_EQ(printed, c.replayLine);
        // No window opens without a display, once the settings are read.
        runCommand("cd " + folder.path() + " && LANG=" + c.locale + language + gameBinary() + " 2>/dev/null",
                   &printed);
        for (const std::string& line : c.settingsLines)
            EXPECT_NE(printed.find(folder.file("skarrow/settings.ini") + line), std::string::npos)
                << line << "in:\n" << printed;
    }
}

// What a text drawn on screen may be besides a text of the template: a
// number or a time, a key's name, a window size, a language's own name.
bool isDataText(const std::wstring& text)
{
    if (std::regex_match(text, std::wregex(LR"(-?[0-9.:]*|[0-9]+x[0-9]+)")))
        return true;
    const std::string narrow(text.begin(), text.end());
    if (keyFromName(narrow) != kNoKeyCode)
        return true;
    for (int i = 0; kLanguageChoices[i]; ++i)
        if (text == widen(languageName(kLanguageChoices[i])))
            return true;
    return false;
}

// A template text as a pattern its drawn form matches: %d, %s and their kind
// stand for anything.
std::wregex patternOf(const std::string& text)
{
    std::wstring pattern;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] != '%')
        {
            while (i + 1 < text.size() && std::string("0123456789.lu").find(text[i + 1]) != std::string::npos)
                ++i;
            ++i; // the conversion's letter
            pattern += L".*";
            continue;
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += L'\\';
        pattern += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return std::wregex(pattern);
}

bool inTemplate(const std::wstring& drawn, const std::vector<std::string>& texts)
{
    if (isDataText(drawn))
        return true;
    for (const std::string& text : texts)
    {
        const std::wstring wide = widen(text.c_str());
        if (drawn == wide || std::regex_match(drawn, patternOf(text)))
            return true;
        // A slider's value: a number and its unit.
        if (std::regex_match(drawn, std::wregex(L"-?[0-9.]+" + std::regex_replace(wide, std::wregex(LR"([.^$|()\[\]{}*+?\\])"), L"\\$&"))))
            return true;
    }
    return false;
}

// Every text of the element and of those under it: captions, list items, tool tips.
void gatherTexts(gui::IGUIElement* element, std::vector<std::wstring>& texts)
{
    if (element->getText() && *element->getText())
        texts.push_back(element->getText());
    if (element->getToolTipText().size() > 0)
        texts.push_back(element->getToolTipText().c_str());
    if (element->getType() == gui::EGUIET_COMBO_BOX)
    {
        gui::IGUIComboBox* list = static_cast<gui::IGUIComboBox*>(element);
        for (u32 i = 0; i < list->getItemCount(); ++i)
            texts.push_back(list->getItem(i));
    }
    for (gui::IGUIElement* child : element->getChildren())
        gatherTexts(child, texts);
}

// The list item whose text is the language's own name, on the open panel.
gui::IGUIComboBox* languageList(gui::IGUIElement* element, const core::rect<s32>& where)
{
    if (element->getType() == gui::EGUIET_COMBO_BOX && element->getAbsolutePosition() == where)
        return static_cast<gui::IGUIComboBox*>(element);
    for (gui::IGUIElement* child : element->getChildren())
        if (gui::IGUIComboBox* found = languageList(child, where))
            return found;
    return nullptr;
}

// Picked in the Options panel's list, a language is in force at once: the
// panel is written again in it, and the next frame's HUD and buttons too.
TEST(Language, PickedOnTheOptionsPanelItIsInForceAtOnce)
{
    LanguageGuard guard;
    setenv("LANG", "C", 1);
    GameWorld world;
    ASSERT_TRUE(world.ready);
    Game& game = *world.game;
    game.mainMenu->openOptions();
    gui::IGUIComboBox* list =
        languageList(world.nd.gui->getRootGUIElement(), game.mainMenu->optionsPanel()->controlRect("language"));
    ASSERT_NE(list, nullptr);
    s32 german = -1;
    for (u32 i = 0; i < list->getItemCount(); ++i)
        if (std::wstring(list->getItem(i)) == L"Deutsch")
            german = static_cast<s32>(i);
    ASSERT_GE(german, 0);
    list->setSelected(german);
    game.mainMenu->updatePanel();
    EXPECT_STREQ(kLanguageChoices[game.settings.language], "de");
    EXPECT_STREQ(tr("Play"), "Spielen");
    std::vector<std::wstring> texts;
    gatherTexts(world.nd.gui->getRootGUIElement(), texts);
    for (const wchar_t* german : {L"Optionen", L"Sprache", L"Zurück", L"Steuerung"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), german), texts.end())
            << std::string(german, german + wcslen(german));
    game.mainMenu->closeOptions();

    RecordingFont* font = new RecordingFont();
    gui::IGUIFont* own = game.screen->font();
    game.screen->setFont(font);
    game.start();
    world.step(0.02f, 60);
    EXPECT_NE(font->find(L"Treffer 0"), nullptr);
    game.screen->setFont(own);
    font->drop();
}

// Each catalogue has every text of the template, none of them untranslated
// or fuzzy.
TEST(Catalogue, EveryLanguageIsComplete)
{
    const std::string po = std::string(SKARROW_SOURCE_DIR) + "/po/";
    for (const char* language : kCatalogueLanguages)
    {
        std::string report;
        EXPECT_EQ(runCommand("msgcmp " + po + language + ".po " + po + "skarrow.pot 2>&1", &report), 0)
            << language << ": " << report;
        EXPECT_EQ(runCommand("msgfmt --check --statistics -o /dev/null " + po + language + ".po 2>&1", &report), 0)
            << report;
        EXPECT_EQ(report.find("untranslated"), std::string::npos) << language << ": " << report;
        EXPECT_EQ(report.find("fuzzy"), std::string::npos) << language << ": " << report;
    }
}

// Through every screen: the menu and its high-score table, the HUD with its
// multiplier, the pause, a screenshot's note, the Options and Controls panels
// with their help lines and notes.
TEST(Catalogue, EveryTextDrawnIsInTheTemplate)
{
    LanguageGuard guard;
    setenv("LANG", "C", 1);
    chooseLanguage("auto");
    const std::vector<std::string> texts = templateTexts();
    GameWorld world;
    ASSERT_TRUE(world.ready);
    Game& game = *world.game;
    RecordingFont* font = new RecordingFont();
    gui::IGUIFont* own = game.screen->font();
    game.screen->setFont(font);
    game.scores.append(HighScore{3, 1200, -65.0f, 0.5f});
    world.step(0.02f);
    game.start();
    game.player->multiplier = 3.0f;
    world.step(0.02f, 60);
    game.screen->showNote(trw("Screenshot saved"));
    game.windowLost();
    world.step(0.02f);
    game.end();

    std::vector<std::wstring> drawn;
    for (const DrawnText& text : font->texts)
        drawn.push_back(text.text);
    game.mainMenu->openOptions();
    gatherTexts(world.nd.gui->getRootGUIElement(), drawn);
    game.mainMenu->openControls();
    gatherTexts(world.nd.gui->getRootGUIElement(), drawn);
    game.mainMenu->closeControls();
    game.mainMenu->closeOptions();
    game.screen->setFont(own);
    font->drop();

    std::set<std::wstring> seen;
    for (const std::wstring& text : drawn)
        if (seen.insert(text).second)
            EXPECT_TRUE(inTemplate(text, texts)) << "not in po/skarrow.pot: " << std::string(text.begin(), text.end());
    EXPECT_GT(seen.size(), 60u); // the walk saw the panels' texts
    for (const wchar_t* expected : {L"Highscores", L"Paused", L"Screenshot saved", L"Language", L"Walk forward"})
        EXPECT_EQ(seen.count(expected), 1u) << std::string(expected, expected + wcslen(expected));
}
} // namespace
