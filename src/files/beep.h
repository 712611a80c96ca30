// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The beep of the load dialog and the file chooser: BEL through DOS direct
// console output.

void soundBeep();
