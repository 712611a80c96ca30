// SPDX-License-Identifier: GPL-3.0-or-later
// Unit AINKEY.
#include "ui/ainkey.h"

#include <cstdint>

#include "platform/registers.h"
#include "platform/software_interrupt.h"

namespace {
// Polls DOS for one key and turns the answer into a key string. The number of bytes read decides
// its form: none gives an empty string, one a plain byte, two a zero byte with the scan code.
constexpr int kDosInterrupt = 0x21;
constexpr uint8_t kDirectConsoleIo = 0x06;
constexpr uint8_t kInputNoWait = 0xFF;
}  // namespace

std::string pollKey() {
    int count = 0;
    uint8_t character = 0;
    for (;;) {
        Registers registers;
        registers.setAh(kDirectConsoleIo);
        registers.setDl(kInputNoWait);
        softwareInterrupt(kDosInterrupt, registers);
        if (registers.zero()) {
            break;
        }
        ++count;
        character = registers.al();
        // A zero announces an extended key: its scan code is the next read.
        if (character != 0) {
            break;
        }
    }
    if (count == 0) {
        return {};
    }
    // Also taken when a zero came with nothing waiting behind it.
    if (count == 1) {
        return std::string(1, static_cast<char>(character));
    }
    return std::string{'\0', static_cast<char>(character)};
}
