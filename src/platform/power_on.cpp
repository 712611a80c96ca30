// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/power_on.h"

#include "platform/dos_services.h"
#include "platform/end_requests.h"
#include "platform/host.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/real_mode_memory.h"
#include "platform/speaker.h"

// Puts the shared state of the emulated PC back to its start, so that a run does not inherit keys,
// clicks or searches from the one before. Memory is reset before setMouseInstalled, which sets the
// mouse vector held there.
void powerOn(Host& host, bool mouseInstalled) {
    installHost(&host);
    resetMemory(mouseInstalled);
    setMouseInstalled(mouseInstalled);
    setMouseHardwareFound(true);
    resetMouseDriver();
    clearKeyboardBuffer();
    resetDosConsole();
    resetDosSearch();
    resetSpeaker();
    resetEndRequests();
}
