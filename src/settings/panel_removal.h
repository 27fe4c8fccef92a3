#pragma once
// Taking a panel's elements out of the engine's GUI safely.
#include <irrlicht.h>

// Removes the panel's root from the GUI. The GUI holds its own reference to
// the element with the focus and sends it every key: left on an element of
// the panel, that element would outlive the panel as the GUI's only hold, and
// a drop-down list's Enter would open a list on it and free it under its own
// event handler. So the focus leaves the panel first.
void removePanel(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* root);
