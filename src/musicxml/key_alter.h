// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alteration a key signature gives each letter.

#include "cli/key_signature.h"

// +1 when the key sharpens the letter ('A'..'G'), -1 when it flattens it.
int keyAlter(const KeySignature& key, char letter);
