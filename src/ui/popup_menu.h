// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pop-up menus over the screen: arrows (or the mouse) move the highlight,
// digits and letters jump to an item, Enter chooses, Esc leaves.

// Shows menu m of the menu table and returns with menuResult set (the item
// chosen, or 27 for Esc), lastKey the last key read, and the menu's
// currentItem the item to highlight next time. Draws over the screen and
// erases nothing.
void popupMenu(int m);
