// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key table, the menus and the frequency table, built at start-up from
// text kept in the program.

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kKeyTableSize = 34;     // entries 1..34
inline constexpr int kFrequencyEntries = 110;  // indices 0..109
inline constexpr int kMenuCount = 11;        // menus 0..10
inline constexpr int kMenuSlots = 17;        // items 0..16

struct MenuDef {
    int16_t column = 0;
    int16_t row = 0;
    int16_t currentItem = 0;
    std::string title;  // 80 characters, blank-padded
};

// Index 0 is unused; entries 1..34 as built.
extern std::array<std::string, kKeyTableSize + 1> KeyTable;
extern std::array<int16_t, kFrequencyEntries> FrequencyTable;
extern std::array<MenuDef, kMenuCount> menus;
// menuItems[menu][item]
extern std::array<std::array<std::string, kMenuSlots>, kMenuCount> menuItems;

void readKeyTable();
void readFrequencyTable();
void readMenus();
// Empties every table (start-up step 2).
void clearTables();
