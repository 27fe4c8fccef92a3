/*
 * Builds a panel with one row per key binding or gamepad knob and polls its widgets once a frame,
 * writing what changed into the Settings. A click on a key button starts a wait, held in
 * capturing; a later press that can be bound goes to bind, and releaseWait keeps input swallowed
 * until that key is up. Button labels come from the Input's bound keys, not from the Settings, so
 * after a reported change the caller must bind the keys anew and call showKeys again.
 */
#include "controls_panel.h"

#include "input/input.h"
#include "knob_slider.h"
#include "panel_removal.h"
#include "text/translate.h"

using namespace irr;

namespace
{
// Pixels at 1024x768 from the panel's corner, scaled by the layout: row n, counted from 0, starts
// at 44 + 30n, and its 22 pixel control leaves 8 free below it.
const int kRowTop = 44;
const int kRowHeight = 30;
const int kLabelLeft = 20, kControlLeft = 190, kControlRight = 390, kValueLeft = 402;
const int kControlHeight = 22;
const video::SColor kText(255, 240, 242, 246);
const video::SColor kNote(255, 250, 186, 80);

// UTF-8, as the key names and the catalogues are, to the GUI's text.
core::stringw wide(const std::string& text)
{
    return core::stringw(widen(text.c_str()).c_str());
}

// The arrow keys walk beside a walking action's key.
const char* const kArrowNote[] = {N_("also Up"), N_("also Down"), N_("also Left"), N_("also Right")};
} // namespace

bool isControlsKnob(const Knob& knob)
{
    // Matches by prefix, so a new knob whose key starts with "gamepad" gets a row here without a
    // change to this panel.
    return knob.type == KnobType::Binding || std::string(knob.key).compare(0, 7, "gamepad") == 0;
}

ControlsPanel::ControlsPanel(gui::IGUIEnvironment* gui, gui::IGUIFont*,
                             core::position2d<s32> corner, const Settings& settings,
                             const Input& input, float scale)
    : gui(gui), layout(gui->getSkin(), scale)
{
    // The options panel styled the skin already; this one opens from it.
    root = gui->addTab(
        core::rect<s32>(corner, core::dimension2d<s32>(layout.at(kWidth), layout.at(kHeight))));
    // The panel's own reference, given back by the destructor's drop: root stays valid through
    // removePanel whatever the GUI lets go of.
    root->grab();
    root->setDrawBackground(true);
    root->setBackgroundColor(video::SColor(170, 0, 0, 0));
    gui->addStaticText(trw("Controls: click a key, then press the key or button it should be"),
                       layout.box(kLabelLeft, 12, kWidth - 10, 36), false, false, root)
        ->setOverrideColor(kText);
    int top = kRowTop;
    for (int i = 0; i < kKnobCount; ++i)
        if (isControlsKnob(kKnobs[i]))
        {
            // The top moves on just for knobs that are shown, so skipped ones leave no hole, and
            // the note line lands under the last row: after three rows top is 134.
            addRow(kKnobs[i], top, settings);
            top += kRowHeight;
        }
    line = gui->addStaticText(L"", layout.box(kLabelLeft, top + 4, kWidth - 10, top + 26),
                              false, false, root);
    line->setOverrideColor(kNote);
    back = gui->addButton(layout.box(kWidth / 2 - 60, kHeight - 40, kWidth / 2 + 60, kHeight - 10),
                          root, -1, trw("Back"), trw("Back to the options"));
    back->setIsPushButton(true);
    showKeys(input);
}

ControlsPanel::~ControlsPanel()
{
    // The layout member goes after this body has run, so the skin gets its old lengths back once
    // the panel has been taken out.
    removePanel(gui, root);
    root->drop();
}

void ControlsPanel::addRow(const Knob& knob, int top, const Settings& settings)
{
    Row row;
    row.knob = &knob;
    row.action = knobAction(knob);
    gui->addStaticText(trw(knob.label),
                       layout.box(kLabelLeft, top, kControlLeft - 8, top + kControlHeight),
                       false, false, root)
        ->setOverrideColor(kText);
    const core::rect<s32> control =
        layout.box(kControlLeft, top, kControlRight, top + kControlHeight);
    gui::IGUIElement* element = nullptr;
    if (knob.type == KnobType::Binding)
    {
        row.button = gui->addButton(control, root, -1, L"");
        row.button->setIsPushButton(true); // a click leaves it pressed, for the panel to poll
        // Actions 0 to 3 must stay the walking ones, in the order of kArrowNote, which the action
        // indexes.
        if (row.action < 4)
            gui->addStaticText(trw(kArrowNote[row.action]),
                               layout.box(kValueLeft, top + 2, kWidth - 10, top + kControlHeight),
                               false, false, root)
                ->setOverrideColor(kText);
        element = row.button;
    }
    else if (knob.type == KnobType::Flag)
    {
        row.box = gui->addCheckBox(settings.*knob.flag,
                                   layout.box(kControlLeft, top, kControlLeft + kControlHeight + 4,
                                                   top + kControlHeight),
                                   root);
        element = row.box;
    }
    else
    {
        const KnobSlider slider =
            addKnobSlider(gui, root, knob, settings, control,
                          layout.box(kValueLeft, top, kWidth - 10, top + kControlHeight), kText);
        row.bar = slider.bar;
        row.value = slider.value;
        // Starting from the bar's own position keeps the first update from taking it for a move by
        // the player.
        row.shown = row.bar->getPos();
        element = row.bar;
    }
    element->setToolTipText(trw(knob.help));
    // The row's widget pointers are borrowed: the elements are children of root and live as long
    // as it keeps them.
    rows.push_back(row);
}

void ControlsPanel::showKeys(const Input& input)
{
    for (Row& row : rows)
    {
        if (!row.button)
            continue;
        const bool waits = row.action == capturing;
        const EKEY_CODE key = input.bound[row.action];
        const std::string& print = input.boundLabel[row.action];
        // The labelled flag is needed for the first pass, when the remembered key and print are
        // mere defaults and could match by chance.
        if (row.labelled && waits == row.labelWaits && key == row.labelKey && print == row.labelPrint)
            continue; // a label set again every frame would cost a string each time
        row.button->setText(waits ? trw("press a key...")
                                  : wide(print.empty() ? keyName(key) : print).c_str());
        row.labelled = true;
        row.labelWaits = waits;
        row.labelKey = key;
        row.labelPrint = print;
    }
}

void ControlsPanel::say(const std::wstring& text)
{
    line->setText(text.c_str());
}

std::wstring ControlsPanel::note() const
{
    return line->getText();
}

bool ControlsPanel::bind(int action, EKEY_CODE key, Input& input, Settings& settings)
{
    const Knob& knob = actionKnob(action);
    // Copied whole before anything is written, so that in a swap the other action receives the old
    // binding as it was, one by place included.
    const KeyBinding old = settings.*knob.binding;
    if (input.bound[action] == key)
    {
        // The key it has already: a binding by place stays one, so that it
        // follows the next switch of layout.
        say(L"");
        return false;
    }
    KeyBinding binding;
    binding.key = key;
    for (int other = 0; other < kActionCount; ++other)
        if (other != action && input.bound[other] == key)
        {
            // Swapped, so that no action is left without a key.
            const Knob& otherKnob = actionKnob(other);
            settings.*otherKnob.binding = old;
            // The bound keys still hold the state before the swap. With this action on W and the
            // other on E, pressing E reports that E was on the other, which now has W.
            say(widen(formatText(tr("%s was on %s, which now has %s"), keyName(key).c_str(),
                                 tr(otherKnob.label), keyName(input.bound[action]).c_str())
                          .c_str()));
            settings.*knob.binding = binding;
            return true;
        }
    settings.*knob.binding = binding;
    say(L"");
    return old != binding;
}

ControlsPanel::Result ControlsPanel::update(Input& input, Settings& settings)
{
    Result result;
    if (capturing >= 0)
    {
        const EKEY_CODE key = input.lastPress;
        // Escape is tested first, so it always cancels and can never be bound. The leave result is
        // set in the other branch alone, so the press that cancels does not close the panel as
        // well.
        if (input.pressed(KEY_ESCAPE))
        {
            say(trw("Not changed"));
            capturing = -1;
            releaseWait = KEY_ESCAPE;
        }
        else if (key == KEY_RETURN)
            say(trw("Enter is kept for the menu: press another key, or Escape"));
        else if (key != kNoKeyCode && keyName(key).empty())
            say(trw("That key cannot be bound: press another, or Escape"));
        else if (key != kNoKeyCode)
        {
            result.changed = bind(capturing, key, input, settings);
            capturing = -1;
            releaseWait = key;
        }
        // Takes the waiting text off the button, but a key just bound still shows as the old one
        // until the caller has bound the settings and calls this again.
        showKeys(input);
    }
    else
    {
        for (Row& row : rows)
        {
            if (row.button && row.button->isPressed())
            {
                // The button would stay pressed after the click, so it is let up here; otherwise
                // the wait would start again as soon as this one ended.
                row.button->setPressed(false);
                capturing = row.action;
                gui->removeFocus(row.button); // a Space or Enter must not click it again
                say(widen(formatText(tr("Press a key or mouse button for %s; Escape cancels"),
                                     tr(row.knob->label))
                              .c_str()));
            }
            else if (row.box && row.box->isChecked() != settings.*row.knob->flag)
            {
                settings.*row.knob->flag = row.box->isChecked();
                result.changed = true;
            }
            else if (row.bar && row.bar->getPos() != row.shown)
            {
                // The number is written just when the bar has moved, so a setting is not replaced
                // by its slider position merely because the panel is open.
                row.shown = row.bar->getPos();
                settings.*row.knob->number = sliderValue(*row.knob, row.shown);
                showKnobValue(row.value, *row.knob, settings.*row.knob->number);
                result.changed = true;
            }
        }
        showKeys(input);
        // A wait started by a click in the loop above rules out leaving in the same frame.
        result.leave = capturing < 0 && (back->isPressed() || input.pressed(KEY_ESCAPE));
    }
    // From the wait until its key is let go, keys and clicks are the panel's
    // alone: the GUI would take them as clicks on its buttons.
    if (releaseWait != kNoKeyCode && !input.held(releaseWait))
        releaseWait = kNoKeyCode;
    // Worked out after the release check, so input is free again in the very update that finds the
    // key up.
    input.swallow = capturing >= 0 || releaseWait != kNoKeyCode;
    return result;
}

core::rect<s32> ControlsPanel::controlRect(const char* key) const
{
    for (const Row& row : rows)
        if (std::string(row.knob->key) == key)
        {
            if (row.button)
                return row.button->getAbsolutePosition();
            if (row.box)
                return row.box->getAbsolutePosition();
            // A row has exactly one of button, box and bar, so what is left here is a slider. A
            // key without a row gives the empty rectangle below.
            return row.bar->getAbsolutePosition();
        }
    return core::rect<s32>();
}

std::wstring ControlsPanel::shownKey(int action) const
{
    // The button test passes over the check box and slider rows, which have no key to show; an
    // action without a row gives an empty string.
    for (const Row& row : rows)
        if (row.button && row.action == action)
            return row.button->getText();
    return L"";
}
