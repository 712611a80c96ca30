// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/headless/headless_host.h"

#include <algorithm>

#include "platform/end_requests.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace {

// Each poll moves the virtual clock on a little, as a real poll takes time.
constexpr double kPollSeconds = 0.0001;
// A program that keeps polling this long with nothing to give it is stuck.
constexpr int kStuckPolls = 5'000'000;
// A flush ends at its first empty poll and playing polls once after each
// note; only a wait for a key polls on and on with nothing found.
constexpr int kWaitingPolls = 3;

}  // namespace

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::push(Item item) {
    item.atSeconds = pendingAt_;
    pendingAt_.reset();
    items_.push_back(item);
}

void HeadlessHost::key(uint8_t character) {
    Item item{Item::Kind::Key};
    item.character = character;
    push(item);
}

void HeadlessHost::extendedKey(uint8_t scanCode) {
    Item item{Item::Kind::Key};
    item.scanCode = scanCode;
    push(item);
}

void HeadlessHost::text(const std::string& characters) {
    for (char c : characters) {
        key(static_cast<uint8_t>(c));
    }
}

void HeadlessHost::mouseMove(int dx, int dy) {
    Item item{Item::Kind::Move};
    item.dx = dx;
    item.dy = dy;
    push(item);
}

void HeadlessHost::mouseButtons(int buttons, int reads) {
    Item item{Item::Kind::Buttons};
    item.buttons = buttons;
    item.reads = reads;
    push(item);
}

void HeadlessHost::closeWindow() {
    push(Item{Item::Kind::Close});
}

void HeadlessHost::terminationSignal(int signalNumber) {
    Item item{Item::Kind::Signal};
    item.signalNumber = signalNumber;
    push(item);
}

HeadlessHost& HeadlessHost::at(double seconds) {
    pendingAt_ = seconds;
    return *this;
}

bool HeadlessHost::scriptDone() const {
    return next_ >= items_.size();
}

size_t HeadlessHost::itemsLeft() const {
    return items_.size() - next_;
}

void HeadlessHost::deliver(const Item& item) {
    switch (item.kind) {
        case Item::Kind::Key:
            pushKey(item.character, item.scanCode);
            break;
        case Item::Kind::Move:
            moveMouseBy(item.dx, item.dy);
            break;
        case Item::Kind::Buttons:
            pressMouseButtons(item.buttons, item.reads);
            break;
        case Item::Kind::Close:
            postCloseRequest();
            break;
        case Item::Kind::Signal:
            postSignalRequest(item.signalNumber);
            break;
    }
}

bool HeadlessHost::deliverTimed() {
    bool delivered = false;
    while (next_ < items_.size() && items_[next_].atSeconds && clock_ >= *items_[next_].atSeconds) {
        deliver(items_[next_++]);
        delivered = true;
    }
    return delivered;
}

void HeadlessHost::inputPolled(bool found) {
    ++polls_;
    clock_ += kPollSeconds;
    // A timed item comes at its moment, whatever the program is doing, as a
    // person's key would: the program has new input, it is not idle.
    if (deliverTimed()) {
        emptyPolls_ = 0;
        quietPolls_ = 0;
        return;
    }
    // The mouse is read right after the console: a button still held is
    // found by this same poll, so the program is not waiting yet (a flush
    // goes on until the button is let go).
    if (found || ::mouseButtons() != 0) {
        emptyPolls_ = 0;
        quietPolls_ = found ? 0 : quietPolls_ + 1;
        if (quietPolls_ >= kStuckPolls) {
            quietPolls_ = 0;
            throw ScriptEnded();  // a button nobody reads: no mouse driver
        }
        return;
    }
    ++emptyPolls_;
    ++quietPolls_;
    // The program is waiting for a key (not just emptying the buffer, nor
    // looking for Esc between notes): give it the next item. A subclass may
    // write the script as it goes.
    if (emptyPolls_ >= kWaitingPolls && scriptDone()) {
        scriptWanted();
    }
    if (emptyPolls_ >= kWaitingPolls && next_ < items_.size() && !items_[next_].atSeconds) {
        deliver(items_[next_++]);
        emptyPolls_ = 0;
        quietPolls_ = 0;
        return;
    }
    if ((scriptDone() && emptyPolls_ >= idleLimit_) || quietPolls_ >= kStuckPolls) {
        emptyPolls_ = 0;
        quietPolls_ = 0;
        throw ScriptEnded();
    }
}

void HeadlessHost::waitUntil(double seconds) {
    if (seconds > clock_) {
        clock_ = seconds;
    }
    // Waiting for a tone is not waiting for a key.
    emptyPolls_ = 0;
    if (deliverTimed()) {
        quietPolls_ = 0;
    }
}

void HeadlessHost::startTone(int frequencyHz, double startSeconds, double endSeconds) {
    tones_.push_back({startSeconds, frequencyHz, endSeconds - startSeconds, false});
}

void HeadlessHost::cutTone(double atSeconds) {
    if (!tones_.empty()) {
        ToneRecord& last = tones_.back();
        if (last.startSeconds + last.lengthSeconds > atSeconds) {
            last.lengthSeconds = std::max(0.0, atSeconds - last.startSeconds);
            last.cut = true;
        }
    }
}
