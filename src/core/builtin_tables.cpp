// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/builtin_tables.h"

#include <algorithm>

#include "core/builtin_data.h"
#include "core/hex_text.h"

// Fills the shared key, frequency and menu tables from comma-separated text held in the program.
// Each reader walks its own text through a fresh BuiltinData, item by item, so the order of the
// items is the format: one too many or too few shifts what follows. The readers write just the
// entries their text covers and rely on clearTables having run first for the rest.
std::array<std::string, kKeyTableSize + 1> KeyTable;
std::array<int16_t, kFrequencyEntries> FrequencyTable;
std::array<MenuDef, kMenuCount> menus;
std::array<std::array<std::string, kMenuSlots>, kMenuCount> menuItems;

namespace {

// Each key item: a length byte, then the key's bytes, in hexadecimal.
const std::vector<std::string> kKeyData = {
    "010D,011B,020048,020050,02004D,02004B,020049,020051,020047,0108",
    "020053,020075,020052,020076,020074,020073,02004F,0109,02000F,00",
    "02003B,02003C,02003D,02003E,02003F  Tasti funzione",
    "020040,020041,020042,020043,020044  Tasti funzione",
    "00,00,00,00",
};

// Each menu: column, row, title, the item texts, "*"; a column of 0 ends.
const std::vector<std::string> kMenuData = {
    "29,15,Menu principale - Esc=Edit",
    "Chiave,Tempo,Suona,Nuovo,File,Uscita,*",
    "6,16,Scelta chiave",
    "Sol - Violino,Sol - Tenore,Fa - Basso,Fa - Baritono,Do - Tenore,Do - Contralto",
    "Do - Mezzo Soprano,Do - Soprano,*",
    "38,18,Carica/Salva",
    "Caricamento,Salvataggio,*",
    "0",
};

// Hertz by semitone from the DO three octaves below middle C; 0 ends.
const std::vector<std::string> kFrequencyData = {
    "33,35,37,39,41,44,46,49,52,55,58,62",
    "65,69,73,78,82,87,92,98,104,110,117,123",
    "131,139,147,156,165,175,185,196,208,220,233,247",
    "262,277,294,311,330,349,370,392,415,440,466,494",
    "523,554,587,622,659,698,740,784,831,880,932,988",
    "1047,1109,1175,1245,1319,1397,1480,1568,1661,1760,1865,1976",
    "2093,2217,2349,2489,2637,2794,2960,3136,3322,3520,3729,3951",
    "4186,4435,4699,4978,5274,5588,5920,6272,6645,7040,7512,7958",
    "8431,8933,9464,10027,10623,11255,11924,12633,13384,14180,15023,15917",
    "16863,0",
};

}  // namespace

void clearTables() {
    KeyTable.fill({});
    FrequencyTable.fill(0);
    menus.fill(MenuDef{});
    for (auto& items : menuItems) {
        items.fill({});
    }
}

// The 34 items of the text fill entries 1..34 one for one; an item "00" gives an empty key that
// still holds its number.
void readKeyTable() {
    BuiltinData data(kKeyData);
    for (int entry = 1; entry <= kKeyTableSize; ++entry) {
        std::string bytes;
        // Items are appended until the length byte's promise is kept.
        do {
            const std::string item = data.readItem();
            // "020048" gives 02 00 48: length 2 asks for three bytes in all, so one item is
            // enough. A shorter item would draw in the next one.
            bytes += hexTextToBytes("&H" + item);
            // Leaves just the inner loop; this entry becomes empty, and so do those after it.
            if (item.empty() && bytes.empty()) {
                break;  // the data ran out
            }
        } while (bytes.empty() || bytes.size() < static_cast<size_t>(static_cast<uint8_t>(bytes[0])) + 1);
        const size_t length = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
        KeyTable[static_cast<size_t>(entry)] = bytes.empty() ? std::string{} : bytes.substr(1, length);
    }
}

// The 109 values go to indices 0..108, with 262 (middle C) at 36; index 109 keeps its cleared 0.
void readFrequencyTable() {
    BuiltinData data(kFrequencyData);
    for (size_t index = 0; index < kFrequencyEntries; ++index) {
        const int hertz = data.readNumber();
        // Text that has run out also reads as 0, so the loop ends there even without the marker.
        if (hertz == 0) {
            break;
        }
        FrequencyTable[index] = static_cast<int16_t>(hertz);
    }
}

void readMenus() {
    BuiltinData data(kMenuData);
    for (size_t m = 0; m < kMenuCount; ++m) {
        const int column = data.readNumber();
        // Menus past the last one described keep their cleared state.
        if (column == 0) {
            break;
        }
        MenuDef& menu = menus[m];
        menu.column = static_cast<int16_t>(column);
        menu.row = static_cast<int16_t>(data.readNumber());
        menu.title = data.readItem().substr(0, 80);
        menu.title.resize(80, ' ');
        menu.currentItem = 1;
        // Slot 0 gets no text. A menu can have at most 15 items: with 16 the loop would end before
        // reading their "*", which would then read as column 0 and end the menus early.
        for (size_t item = 1; item < kMenuSlots; ++item) {
            const std::string text = data.readItem();
            if (text == "*" || text.empty()) {
                menuItems[m][item] = "*";
                break;
            }
            // " 1 - Chiave ": the hot key (1..9, then A for 10) and the text.
            const char hotKey = static_cast<char>(item < 10 ? '0' + item : item + 55);
            menuItems[m][item] = std::string(" ") + hotKey + " - " + text + " ";
        }
    }
}
