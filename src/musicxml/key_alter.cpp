// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/key_alter.h"

#include <string_view>

int keyAlter(const KeySignature& key, char letter) {
    // The order in which sharps are added; flats come in the reverse order.
    constexpr std::string_view kSharpOrder = "FCGDAEB";
    const auto place = static_cast<int>(kSharpOrder.find(letter));
    if (place < 0)
        return 0;
    if (key.fifths > 0 && place < key.fifths)
        return 1;
    if (key.fifths < 0 && 6 - place < -key.fifths)
        return -1;
    return 0;
}
