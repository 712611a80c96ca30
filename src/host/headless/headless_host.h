// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless host: the frame stays off screen, keys and mouse actions come
// from a script, the clock is virtual and advances instead of sleeping, and
// every tone is logged. When the script has run out and the program keeps
// waiting for input, the run ends with ScriptEnded.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

struct ToneRecord {
    double startSeconds;
    int frequencyHz;
    double lengthSeconds;  // as requested; shortened when cut off
    bool cut = false;      // cut off before its end by a length-0 request
};

class ScriptEnded : public std::exception {
public:
    const char* what() const noexcept override { return "input script ended"; }
};

class HeadlessHost : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    // Script. Items are delivered one at a time when the program waits for
    // a key (polls that find nothing three times in a row, with no tone
    // waited for and no mouse button held between them), unless timed with
    // at(). Either way an item reaches the program as a person's key or
    // click at that moment would.
    void key(uint8_t character);
    void extendedKey(uint8_t scanCode);
    void text(const std::string& characters);  // one key per character
    void mouseMove(int dx, int dy);
    // Presses the buttons; they are released after the driver has been read
    // reads times (a click is one read).
    void mouseButtons(int buttons, int reads = 1);
    // The window's close button, and a termination signal, as end requests.
    void closeWindow();
    void terminationSignal(int signalNumber);
    // The next item is delivered as soon as the clock reaches the time,
    // whatever the program is doing (keys typed during a long note), or at
    // once when the items before it took longer.
    HeadlessHost& at(double seconds);
    bool scriptDone() const;
    size_t itemsLeft() const;

    // Host.
    void inputPolled(bool found) override;
    double nowSeconds() override { return clock_; }
    void waitUntil(double seconds) override;
    void startTone(int frequencyHz, double startSeconds, double endSeconds) override;
    void cutTone(double atSeconds) override;
    void beep() override { ++beeps_; }

    const std::vector<ToneRecord>& tones() const { return tones_; }
    void clearTones() { tones_.clear(); }
    int beeps() const { return beeps_; }
    uint64_t polls() const { return polls_; }

    // How many empty polls in a row, with the script done, end the run.
    void setIdleLimit(int polls) { idleLimit_ = polls; }

protected:
    // The program waits for a key and the script has no item left: a
    // subclass may add items here, and the first goes to this wait.
    virtual void scriptWanted() {}

private:
    struct Item {
        enum class Kind { Key, Move, Buttons, Close, Signal };
        explicit Item(Kind k) : kind(k) {}
        Kind kind;
        uint8_t character = 0;
        uint8_t scanCode = 0;
        int dx = 0;
        int dy = 0;
        int buttons = 0;
        int reads = 0;
        int signalNumber = 0;
        std::optional<double> atSeconds;
    };
    void push(Item item);
    void deliver(const Item& item);
    bool deliverTimed();  // true when an item came due

    std::vector<Item> items_;
    size_t next_ = 0;
    std::optional<double> pendingAt_;
    double clock_ = 0.0;
    int emptyPolls_ = 0;  // polls in a row that found nothing
    int quietPolls_ = 0;  // polls since the program last had input
    int idleLimit_ = 2000;
    uint64_t polls_ = 0;
    int beeps_ = 0;
    std::vector<ToneRecord> tones_;
};

// A PNG snapshot of the frame in the standard palette.
bool writePngSnapshot(const std::string& path);
