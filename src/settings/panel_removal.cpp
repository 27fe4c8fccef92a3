#include "panel_removal.h"

using namespace irr;

namespace
{
bool inside(gui::IGUIElement* root, gui::IGUIElement* element)
{
    return element && (element == root || root->isMyChild(element));
}
} // namespace

void removePanel(gui::IGUIEnvironment* gui, gui::IGUIElement* root)
{
    // An open list, told it lost the focus, closes and hands the focus to its
    // box; the second call takes it from there.
    for (int tries = 0; tries < 2 && inside(root, gui->getFocus()); ++tries)
        gui->removeFocus(gui->getFocus());
    if (inside(root, gui->getFocus()))
        gui->setFocus(gui->getRootGUIElement());
    root->remove();
}
