// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_buffer.h"

#include <array>
#include <cstddef>

namespace {

// Keeps the waiting keys in a fixed ring shared by all the functions here. The oldest entry sits
// at head and count entries follow it, so a push writes behind them, a pop advances head, and
// nothing is ever shifted.
struct Entry {
    uint8_t character;
    uint8_t scanCode;
};

std::array<Entry, kKeyboardBufferSize> ring{};
int head = 0;
int count = 0;

}  // namespace

bool pushKey(uint8_t character, uint8_t scanCode) {
    if (count == kKeyboardBufferSize) {
        return false;  // a full BIOS buffer drops the key
    }
    // The index wraps at the end of the ring: with head 14 and count 3, 17 % 16 puts the key in
    // slot 1.
    ring[static_cast<size_t>((head + count) % kKeyboardBufferSize)] = {character, scanCode};
    ++count;
    return true;
}

void pushText(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        // The cast keeps bytes above 127 as codes 128 to 255 where char is signed.
        pushKey(static_cast<uint8_t>(*p), 0);
    }
}

bool keyWaiting() {
    return count > 0;
}

bool characterWaiting(uint8_t character) {
    for (int i = 0; i < count; ++i) {
        if (ring[static_cast<size_t>((head + i) % kKeyboardBufferSize)].character == character) {
            return true;
        }
    }
    return false;
}

int keysWaiting() {
    return count;
}

bool popKey(uint8_t& character, uint8_t& scanCode) {
    if (count == 0) {
        return false;
    }
    const Entry entry = ring[static_cast<size_t>(head)];
    head = (head + 1) % kKeyboardBufferSize;
    --count;
    character = entry.character;
    scanCode = entry.scanCode;
    return true;
}

void clearKeyboardBuffer() {
    // The old entries stay in the ring, but with count 0 no function reaches them.
    head = 0;
    count = 0;
}
