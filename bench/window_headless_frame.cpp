// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the frame the editor shows after the given keys, run on the
// headless host: what the real window must show pixel for pixel after the
// same keys.
//
//   window_headless_frame OUT.png [KEY ...]
// KEY: Escape, Return, Up, Down, Left, Right, Prior, Next, Home, End,
// Insert, Delete (each also as KP_...), BackSpace, space, ctrl+L and
// ctrl+shift+L (L a letter a..z), or one character; close for the window's
// close button.

#include <cstdio>
#include <map>
#include <string>

#include "core/startup.h"
#include "host/headless/headless_host.h"
#include "platform/control_keys.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [KEY ...]\n", argv[0]);
        return 2;
    }
    const std::map<std::string, int> extended = {
        {"Up", 0x48},   {"Down", 0x50}, {"Left", 0x4B}, {"Right", 0x4D},  {"Prior", 0x49},
        {"Next", 0x51}, {"Home", 0x47}, {"End", 0x4F},  {"Insert", 0x52}, {"Delete", 0x53},
    };
    const std::map<std::string, int> plain = {{"Escape", 0x1B}, {"Return", 0x0D}, {"BackSpace", 0x08}, {"space", ' '}};

    HeadlessHost host;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // The keypad's keys with num lock off are the navigation keys.
        const std::string key = name.starts_with("KP_") ? name.substr(3) : name;
        if (name == "close") {
            host.closeWindow();
        } else if (const auto it = extended.find(key); it != extended.end()) {
            host.extendedKey(static_cast<uint8_t>(it->second));
        } else if (const auto p = plain.find(name); p != plain.end()) {
            host.key(static_cast<uint8_t>(p->second));
        } else if ((name.starts_with("ctrl+") && name.size() == 6) ||
                   (name.starts_with("ctrl+shift+") && name.size() == 12)) {
            host.key(controlKeyForLetter(static_cast<uint8_t>(name.back()), name.size() == 12).character);
        } else if (name.size() == 1) {
            host.key(static_cast<uint8_t>(name[0]));
        } else {
            std::fprintf(stderr, "unknown key %s\n", name.c_str());
            return 2;
        }
    }
    powerOn(host, true);
    try {
        runCantova();
    } catch (const ScriptEnded&) {
    } catch (const ProgramExit& exit) {
        std::fprintf(stderr, "the editor ended (status %d) before the keys ran out\n", exit.status());
        return 1;
    }
    installHost(nullptr);
    if (!writePngSnapshot(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
