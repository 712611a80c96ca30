// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running editor's own recovery copy. A change is followed, once its
// frame is shown, by a snapshot of the melody that a writer beside the
// program puts in the recovery folder (recovery_copy.h) soon after, off the
// path from a key to its frame, so a crash, a kill or a power cut costs at
// most the last moment's typing. A
// lock the editor holds as long as it runs tells the copy of a live editor
// from one left behind; the lock file also names the score the editor has
// open, so a second editor on that file can say so.
//
// Off until the program turns it on: the editor's tests run it in-process,
// and only those about recovery want the folder touched.

#include <string>

// The program's main turns recovery on before the editor starts.
void enableRecovery(bool on = true);
bool recoveryEnabled();

// Takes this editor's lock in the recovery folder and starts the writer;
// nothing when recovery is off or the folder cannot be made.
void startRecovery();
// Finishes any write under way or waiting, stops the writer and lets the
// lock go; the copy stays when there is one (the melody was never saved or
// given up).
void finishRecovery();

// The melody changed, was saved or taken back: a modified melody is marked
// for a snapshot; an unmodified one needs no copy, so it goes.
void recoveryFollowsMelody();
// Each poll for input: idle when the poll found nothing, that is once the
// frame answering the last key is shown. A marked change's snapshot goes
// to the writer then, or after half a second of keys that keep coming.
void recoveryAtRest(bool idle);
// Writes the copy now, before returning (a melody just brought back).
void writeRecoveryCopyNow();
// The melody was given up on purpose ("Uscita" without saving) or is safe
// elsewhere (an emergency copy): its copy goes.
void dropRecoveryCopy();

// This editor's lock and copy file names in the folder (ID.lock, ID.rec);
// empty while recovery is not running.
std::string ownRecoveryId();

// Tells the lock file which score this editor has open (its host path).
void recordOpenFile(const std::string& hostPath);
// Whether another running editor has that host file open.
bool openInAnotherEditor(const std::string& hostPath);
