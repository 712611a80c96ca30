// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tiny PC as it boots: memory and vectors laid out, the mouse driver
// loaded or not, an empty keyboard buffer, DOS with no search under way and
// no half-read key, a silent speaker, no request to end. The host is
// installed first, since the speaker reads its clock.

class Host;

void powerOn(Host& host, bool mouseInstalled);
