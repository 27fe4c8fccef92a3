/*
 * Turns the settings table into rows of engine GUI elements and carries the player's changes back
 * into a Settings. The constructor styles the shared skin, builds everything under one root tab
 * and records what the bars and lists showed. After that the owner polls: read writes back the
 * controls that moved, while backClicked, controlsClicked and closeList answer for the buttons and
 * an open list. Settings are passed to each call that needs them and not kept, so the owner
 * decides which copy is changed. The destructor takes the whole tree out of the GUI.
 */
#include "options_panel.h"

#include "controls_panel.h"
#include "knob_slider.h"
#include "panel_removal.h"
#include "text/translate.h"

using namespace irr;

namespace
{
const int kRowTop = 44;
const int kRowHeight = 34;
const int kLabelLeft = 20, kControlLeft = 190, kControlRight = 390, kValueLeft = 402;
const int kControlHeight = 20;

// Window sizes offered besides the one the file holds; "desktop" comes first,
// shown in the player's language.
const char* const kDesktopSize = N_("desktop");
// The desktop entry must stay at index 0: its shown text is translated, so addRow and readRow know
// it by position and not by its words.
const wchar_t* const kSizes[] = {L"",  L"640x480",  L"800x600",  L"1024x768", L"1280x720",
                                 L"1280x800", L"1366x768", L"1600x900", L"1920x1080"};

const video::SColor kText(255, 240, 242, 246);

// Colours of the menu buttons: dark slate faces, light text, amber highlight.
void styleSkin(gui::IGUISkin* skin, gui::IGUIFont* font)
{
    if (font)
        skin->setFont(font);
    skin->setColor(gui::EGDC_3D_FACE, video::SColor(230, 44, 58, 78));
    skin->setColor(gui::EGDC_3D_SHADOW, video::SColor(230, 18, 24, 34));
    skin->setColor(gui::EGDC_3D_DARK_SHADOW, video::SColor(255, 10, 10, 14));
    skin->setColor(gui::EGDC_3D_LIGHT, video::SColor(230, 90, 104, 124));
    skin->setColor(gui::EGDC_3D_HIGH_LIGHT, video::SColor(235, 70, 84, 104));
    skin->setColor(gui::EGDC_SCROLLBAR, video::SColor(200, 18, 24, 34));
    skin->setColor(gui::EGDC_WINDOW, video::SColor(230, 18, 24, 34));
    skin->setColor(gui::EGDC_BUTTON_TEXT, kText);
    skin->setColor(gui::EGDC_HIGH_LIGHT, video::SColor(240, 206, 112, 28));
    skin->setColor(gui::EGDC_HIGH_LIGHT_TEXT, video::SColor(255, 255, 255, 255));
    skin->setColor(gui::EGDC_WINDOW_SYMBOL, video::SColor(255, 250, 186, 80));
    skin->setColor(gui::EGDC_EDITABLE, video::SColor(230, 18, 24, 34));
    skin->setColor(gui::EGDC_FOCUSED_EDITABLE, video::SColor(230, 44, 58, 78));
}

core::stringw wide(const char* text)
{
    return core::stringw(widen(text).c_str());
}

// What the list shows for one of a choice's words: a language by its own name,
// any other word in the player's language.
const wchar_t* choiceText(const Knob& knob, int i)
{
    // The returned pointer leads into this one shared string, which the next language name
    // overwrites, so a caller has to use it before asking for another.
    static core::stringw name;
    if (knob.choices == kLanguageChoices && i > 0)
    {
        name = wide(languageName(knob.choices[i]));
        return name.c_str();
    }
    return trw(knob.choices[i]);
}
} // namespace

OptionsPanel::OptionsPanel(gui::IGUIEnvironment* gui, gui::IGUIFont* font,
                           core::position2d<s32> corner, const Settings& settings, float scale)
    : gui(gui), layout(gui->getSkin(), scale)
{
    styleSkin(gui->getSkin(), font);
    root = gui->addTab(
        core::rect<s32>(corner, core::dimension2d<s32>(layout.at(kWidth), layout.at(kHeight))));
    // The panel's own reference keeps root valid after removePanel has taken it out of the GUI;
    // the destructor gives it back.
    root->grab();
    root->setDrawBackground(true);
    root->setBackgroundColor(video::SColor(170, 0, 0, 0)); // as the high-score panel

    gui->addStaticText(trw("Options"), layout.box(kLabelLeft, 12, kWidth - 20, 36), false, false,
                       root)
        ->setOverrideColor(kText);
    // Counts the rows really added, so knobs left to the other panel leave no gap: the tops go 44,
    // 78, 112.
    int shownRows = 0;
    for (int i = 0; i < kKnobCount; ++i)
        if (!isControlsKnob(kKnobs[i])) // the Controls panel has the keys and the pad
            addRow(kKnobs[i], kRowTop + shownRows++ * kRowHeight, settings);

    const int noteTop = kRowTop + shownRows * kRowHeight + 4;
    gui->addStaticText(trw("Fullscreen, window size and vsync apply at the next start."),
                       layout.box(kLabelLeft, noteTop, kWidth - 20, noteTop + 20), false, false,
                       root)
        ->setOverrideColor(video::SColor(255, 250, 186, 80));
    // At the right: in the middle it would lie on the menu's Options button, and the
    // release of the click that opened the panel would press it.
    back = gui->addButton(layout.box(kWidth - 140, kHeight - 40, kWidth - 20, kHeight - 10), root,
                          -1, trw("Back"), trw("Back to the menu; the settings are saved"));
    back->setIsPushButton(true); // a click leaves it pressed, for the game to poll
    controls = gui->addButton(layout.box(kLabelLeft, kHeight - 40, kLabelLeft + 120, kHeight - 10),
                              root, -1, trw("Controls"), trw("The keys, the mouse buttons and the gamepad"));
    controls->setIsPushButton(true);
}

OptionsPanel::~OptionsPanel()
{
    // The order matters: removePanel still works on root, and the drop after it may free the
    // element.
    removePanel(gui, root);
    root->drop();
}

void OptionsPanel::addRow(const Knob& knob, int top, const Settings& settings)
{
    Row row;
    row.knob = &knob;
    const core::stringw help = trw(knob.help);
    gui->addStaticText(trw(knob.label),
                       layout.box(kLabelLeft, top, kControlLeft - 8, top + kControlHeight), false,
                       false, root)
        ->setOverrideColor(kText);
    const core::rect<s32> control =
        layout.box(kControlLeft, top, kControlRight, top + kControlHeight);
    gui::IGUIElement* element = nullptr;
    switch (knob.type)
    {
    case KnobType::Number:
    {
        const KnobSlider slider =
            addKnobSlider(gui, root, knob, settings, control,
                          layout.box(kValueLeft, top, kWidth - 10, top + kControlHeight), kText);
        row.bar = slider.bar;
        row.value = slider.value;
        // Records the bar's position, not the value: a music volume of 0.333 sits at position 33,
        // and readRow leaves it alone while the bar stays there.
        row.shown = row.bar->getPos();
        element = row.bar;
        break;
    }
    case KnobType::Flag:
        row.box = gui->addCheckBox(settings.*knob.flag,
                                   layout.box(kControlLeft, top, kControlLeft + kControlHeight + 4,
                                              top + kControlHeight),
                                   root);
        element = row.box;
        break;
    case KnobType::Resolution:
    {
        row.list = gui->addComboBox(control, root);
        const core::stringw current = wide(knobText(knob, settings).c_str());
        for (const wchar_t* size : kSizes)
            row.list->addItem(*size ? size : trw(kDesktopSize));
        s32 chosen = -1;
        for (u32 item = 0; item < row.list->getItemCount(); ++item)
            if (current == (item == 0 ? L"desktop" : row.list->getItem(item)))
                chosen = static_cast<s32>(item);
        // A size not on offer, such as 1300x700, is added after the nine fixed entries as item 9,
        // so the list can show the current setting.
        if (chosen < 0)
            chosen = static_cast<s32>(row.list->addItem(current.c_str()));
        row.list->setSelected(chosen);
        row.shown = chosen;
        element = row.list;
        break;
    }
    // Leaves before the tooltip call and push_back, so each stored row has a control, and readRow
    // may take list as set once bar and box are null.
    case KnobType::Binding: return; // the Controls panel's
    case KnobType::Choice:
        row.list = gui->addComboBox(control, root);
        // Items go in by the order of the choices, so the list's index is the value stored in
        // settings and needs no lookup.
        for (int i = 0; knob.choices[i]; ++i)
            row.list->addItem(choiceText(knob, i));
        row.list->setSelected(settings.*knob.choice);
        row.shown = settings.*knob.choice;
        element = row.list;
        break;
    }
    element->setToolTipText(help.c_str());
    rows.push_back(row);
}

bool OptionsPanel::readRow(Row& row, Settings& settings)
{
    const Knob& knob = *row.knob;
    if (row.bar)
    {
        // Only a moved bar changes the value: a hand-written 0.333 stays
        // until the player picks another.
        if (row.bar->getPos() == row.shown)
            return false;
        row.shown = row.bar->getPos();
        settings.*knob.number = sliderValue(knob, row.shown);
        showKnobValue(row.value, knob, settings.*knob.number);
        return true;
    }
    if (row.box)
    {
        // A check box has no remembered state: it is compared with the setting itself, so a flag
        // changed elsewhere while the panel is open goes back to what the box shows.
        const bool changed = row.box->isChecked() != settings.*knob.flag;
        settings.*knob.flag = row.box->isChecked();
        return changed;
    }
    if (row.list->getSelected() == row.shown || row.list->getSelected() < 0)
        return false;
    row.shown = row.list->getSelected();
    if (knob.type == KnobType::Choice)
        settings.*knob.choice = row.shown; // the list shows the words translated
    else
        setKnob(knob, row.shown == 0 ? "desktop"
                                     : core::stringc(row.list->getItem(static_cast<u32>(row.shown))).c_str(),
                settings);
    return true;
}

bool OptionsPanel::read(Settings& settings)
{
    bool changed = false;
    // readRow stands first because || stops at a true left side: the other way round, rows after
    // the first change would not be read in this call.
    for (Row& row : rows)
        changed = readRow(row, settings) || changed;
    return changed;
}

bool OptionsPanel::closeList()
{
    // An open list has the focus and hangs from its box; told it lost the
    // focus to nothing, the box closes it.
    gui::IGUIElement* focus = gui->getFocus();
    // The drop-down's list box is a descendant of its combo box and so of root; the test leaves
    // lists elsewhere in the GUI open.
    if (!focus || focus->getType() != gui::EGUIET_LIST_BOX || !root->isMyChild(focus))
        return false;
    gui->removeFocus(focus);
    return true;
}

bool OptionsPanel::backClicked() const
{
    // Nothing here releases the button, so this stays true on later polls until it is clicked
    // again or the panel goes.
    return back->isPressed();
}

bool OptionsPanel::controlsClicked() const
{
    return controls->isPressed();
}

core::rect<s32> OptionsPanel::controlRect(const char* key) const
{
    for (const Row& row : rows)
    {
        if (std::string(row.knob->key) != key)
            continue;
        if (row.bar)
            return row.bar->getAbsolutePosition();
        if (row.box)
            return row.box->getAbsolutePosition();
        return row.list->getAbsolutePosition();
    }
    // Reached for a key without a row here, such as key_fire, whose knob is a binding: the
    // rectangle is empty.
    return core::rect<s32>();
}
