// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keys.h"

#include "platform/ascii_case.h"

std::string upperCaseKey(const std::string& key) {
    // Extended keys keep their scan codes: only one-byte keys are letters.
    return key.size() == 1 ? upperAscii(key) : key;
}
