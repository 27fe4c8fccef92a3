#pragma once
// The options panel over the menu, made of the engine's own GUI elements: one
// row per knob of the settings table, a scroll bar for a number, a check box
// for a flag, a drop-down list for the window size or a choice of words. The game polls it once a
// frame, as it polls the keys.
#include "screen/scaled_layout.h"
#include "settings.h"

#include <irrlicht.h>

#include <vector>

class OptionsPanel
{
public:
    // The panel's size in pixels at 1024x768; the game places it. Every length
    // is drawn times the interface's scale.
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 590;

    OptionsPanel(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIFont* font,
                 irr::core::position2d<irr::s32> corner, const Settings& settings,
                 float scale = 1.0f);
    ~OptionsPanel(); // takes its elements out of the GUI
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    // Takes what the player changed since the last call into settings; true
    // when anything changed.
    bool read(Settings& settings);
    // Closes an open drop-down list, which Escape should close before the
    // panel (the engine's list takes Escape as a letter to look for); true
    // when one was open.
    bool closeList();
    // The player clicked Back.
    bool backClicked() const;
    // The player clicked Controls: the keys and the pad have a panel of their own.
    bool controlsClicked() const;
    // The screen rectangle of a knob's control (for tests and hands).
    irr::core::rect<irr::s32> controlRect(const char* key) const;

private:
    struct Row
    {
        const Knob* knob;
        irr::gui::IGUIScrollBar* bar = nullptr;
        irr::gui::IGUICheckBox* box = nullptr;
        irr::gui::IGUIComboBox* list = nullptr;
        irr::gui::IGUIStaticText* value = nullptr;
        int shown = -1; // the bar's position or the list's choice last taken
    };

    void addRow(const Knob& knob, int top, const Settings& settings);
    bool readRow(Row& row, Settings& settings);

    irr::gui::IGUIEnvironment* gui;
    ScaledLayout layout; // its lengths and the skin's at the interface's scale
    irr::gui::IGUITab* root; // one reference ours, so the elements outlive nothing they need
    irr::gui::IGUIButton* back;
    irr::gui::IGUIButton* controls;
    std::vector<Row> rows;
};
