// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls from the web host into the page's own script (web/*.js), where
// the canvas, the keyboard and mouse events, the clock and the sound live.
// Each returns at once, except the two waits, which let the browser run
// (the program's stack is put aside meanwhile, Asyncify).

#include <cstdint>

// What pageTakeEvent hands over.
enum class PageEventKind : int {
    None = 0,
    KeyDown = 1,      // code, key; numbers[0] modifiers (kPageShift, ...)
    MouseMove = 2,    // numbers[0], numbers[1]: picture pixels (fractions kept)
    MouseButton = 3,  // numbers[0]: button (0 left, 1 middle, 2 right); numbers[1]: 1 down, 0 up
    FocusGained = 4,
    FocusLost = 5,
    PointerEntered = 6,  // the next motion measures from where the pointer left
};
inline constexpr int kPageShift = 1;
inline constexpr int kPageControl = 2;
inline constexpr int kPageLeftAlt = 4;
inline constexpr int kPageAltGraph = 8;
inline constexpr int kPageEventNumbers = 3;  // numbers[2] is the event's time in milliseconds
inline constexpr int kPageTextBytes = 64;

// Takes the oldest event the page queued; code and key get kPageTextBytes
// bytes each (UTF-8, zero-terminated).
PageEventKind pageTakeEvent(double* numbers, char* code, char* key);
bool pageEventWaiting();

// Shows the frame: kScreenWidth * kScreenHeight RGBA pixels.
void pageShowFrame(const uint8_t* rgba);

// Seconds on the page's clock, which the speaker runs by.
double pageNowSeconds();
// Lets the browser run until an event arrives or the time has passed.
void pageWaitForEvent(int timeoutMs);
// Lets the browser run for this long (0: just once round its event loop).
void pageSleep(int milliseconds);

// The speaker: a tone on the page clock, a cut-off, the console beep.
void pageStartTone(int frequencyHz, double startSeconds, double endSeconds);
void pageCutTone(double atSeconds);
void pageBeep();
// How long after its time on the page clock a tone sounds.
double pageToneLeadSeconds();

// The page shows whether the melody has unsaved changes and its file name.
void pageShowScoreState(bool modified, const char* fileName);
// The window's title, as the desktop's window shows it.
void pageSetTitle(const char* title);
// The program reads a line of text, or no longer does.
void pageTextField(bool shown);
// The screen's text for a reader: its rows, UTF-8, one line each.
void pageShowScreenText(const char* lines);
// The program ended; message is empty for an ordinary end.
void pageProgramEnded(int status, const char* message);

// Locks shared by the pages of the site (other tabs), held until released
// or until the page goes: false when another page holds the name (at all,
// for an exclusive one). The taking waits for the browser's answer.
bool pageTakeLock(const char* name, bool exclusive);
void pageReleaseLock(const char* name);
