// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Requests from outside to end the editor. Closing the window asks what to
// do with a modified melody; a termination signal, with nobody to ask,
// leaves it in an emergency copy.

// Answers a waiting request to end, and returns when the editor goes on.
// Every poll for input calls it first.
void answerEndRequests();

// The texts of the question and its three answers, in the order of their
// numbers: save and quit, quit without saving, cancel (the default).
inline constexpr const char* kCloseQuestion = "Modificato: salvare prima di uscire ?";
inline constexpr const char* kCloseAnswers[] = {"Salva ed esci", "Esci senza salvare", "Annulla"};
