// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// At start, the copies that editors no longer running left in the recovery
// folder are offered back, one question each: "Ripristinare la melodia non
// salvata ?" with the melody's name and when its copy was made. S brings
// the melody back, N moves its copy to recovery/discarded (kept there 30
// days), Esc leaves it to be asked about at the next start. A copy whose
// editor still runs is never offered: that editor holds its lock.

#include <functional>

#include "files/recovery_copy.h"

inline constexpr const char* kRecoveryQuestion = "Ripristinare la melodia non salvata ?";
inline constexpr int kDiscardedDays = 30;

// Asks about each copy in turn, those for which first is true before the
// others, newest first, until one is brought back: then its melody, name and
// host file are the editor's, the working directory is the one its editor
// had, and the melody is modified. The caller shows it. True when one came
// back. Nothing is asked while recovery is not running.
bool offerRecoveryCopies(const std::function<bool(const RecoveryCopy&)>& first);
