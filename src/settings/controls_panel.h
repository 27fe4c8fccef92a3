#pragma once
// The Controls panel, opened from the options panel: a button per action
// showing its key as the player's keyboard labels it (click it, then press a
// key or button to bind it; Escape cancels), and the pad's knobs. A key bound
// elsewhere swaps with the old one and a line under the rows says so; the key
// an action has already leaves it as it is (by place stays by place).
#include "screen/scaled_layout.h"
#include "settings.h"

#include <irrlicht.h>

#include <string>
#include <vector>

class Input;

class ControlsPanel
{
public:
    // The panel's size in pixels at 1024x768; every length is drawn times the
    // interface's scale.
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 420;

    ControlsPanel(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIFont* font,
                  irr::core::position2d<irr::s32> corner, const Settings& settings,
                  const Input& input, float scale = 1.0f);
    ~ControlsPanel();
    ControlsPanel(const ControlsPanel&) = delete;
    ControlsPanel& operator=(const ControlsPanel&) = delete;

    struct Result
    {
        bool changed = false; // settings changed: the keys must be bound again
        bool leave = false;   // Back or Escape (not the one that cancelled a binding)
    };
    // One frame: the key a binding waited for, the pad's rows, Back.
    Result update(Input& input, Settings& settings);
    // Shows the keys in input.bound on the buttons (after the game bound them).
    void showKeys(const Input& input);

    // For tests and hands: a row's control on screen, the line under the rows.
    irr::core::rect<irr::s32> controlRect(const char* key) const;
    std::wstring note() const;
    std::wstring shownKey(int action) const; // what the action's button says
    bool waiting() const { return capturing >= 0; }

private:
    struct Row
    {
        const Knob* knob;
        int action = -1;
        irr::gui::IGUIButton* button = nullptr;
        irr::gui::IGUIScrollBar* bar = nullptr;
        irr::gui::IGUICheckBox* box = nullptr;
        irr::gui::IGUIStaticText* value = nullptr;
        int shown = -1;
        // What the button's label says: set once, and again only when it changes.
        bool labelled = false;
        bool labelWaits = false;
        irr::EKEY_CODE labelKey = irr::KEY_KEY_CODES_COUNT;
        std::string labelPrint; // the key cap's print it shows, when the engine has no name
    };

    void addRow(const Knob& knob, int top, const Settings& settings);
    bool bind(int action, irr::EKEY_CODE key, Input& input, Settings& settings);
    void say(const std::wstring& text);

    irr::gui::IGUIEnvironment* gui;
    ScaledLayout layout; // its lengths and the skin's at the interface's scale
    irr::gui::IGUITab* root;
    irr::gui::IGUIButton* back;
    irr::gui::IGUIStaticText* line;
    std::vector<Row> rows;
    int capturing = -1; // the action waiting for its key
    // The key just bound while it is still down: its release stays ours.
    irr::EKEY_CODE releaseWait = irr::KEY_KEY_CODES_COUNT;
};

// The knobs the Controls panel shows rather than the options panel.
bool isControlsKnob(const Knob& knob);
