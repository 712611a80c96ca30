// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_calls.h"

#include <emscripten.h>

#include "platform/raster_surface.h"

// The page's script sets up Module.cantovaPage before the program starts.

// clang-format off
EM_JS(int, pageTakeEventJs, (double* numbers, char* code, char* key, int textBytes), {
    var event = Module.cantovaPage.takeEvent();
    if (!event) return 0;
    HEAPF64[numbers >> 3] = event.a || 0;
    HEAPF64[(numbers >> 3) + 1] = event.b || 0;
    HEAPF64[(numbers >> 3) + 2] = event.time;
    stringToUTF8(event.code || "", code, textBytes);
    stringToUTF8(event.key || "", key, textBytes);
    return event.kind;
});
EM_JS(int, pageEventWaitingJs, (), {
    return Module.cantovaPage.eventWaiting() ? 1 : 0;
});
// The array is a view into the program's memory, not a copy. The pixels hold good only during the
// call, so a page that needs them later has to copy them.
EM_JS(void, pageShowFrameJs, (const uint8_t* rgba, int bytes), {
    Module.cantovaPage.showFrame(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes));
});
EM_JS(double, pageNowSecondsJs, (), {
    return Module.cantovaPage.nowSeconds();
});
// Suspends the C++ caller until the promise settles, while the browser's event loop goes on
// running. Page events can therefore arrive during the wait, which a blocking loop would prevent.
EM_ASYNC_JS(void, pageWaitForEventJs, (int timeoutMs), {
    await Module.cantovaPage.waitForEvent(timeoutMs);
});
EM_ASYNC_JS(void, pageSleepJs, (int milliseconds), {
    await Module.cantovaPage.sleep(milliseconds);
});
EM_JS(void, pageStartToneJs, (int frequencyHz, double startSeconds, double endSeconds), {
    Module.cantovaPage.startTone(frequencyHz, startSeconds, endSeconds);
});
EM_JS(void, pageCutToneJs, (double atSeconds), {
    Module.cantovaPage.cutTone(atSeconds);
});
EM_JS(void, pageBeepJs, (), {
    Module.cantovaPage.beep();
});
EM_JS(double, pageToneLeadSecondsJs, (), {
    return Module.cantovaPage.toneLeadSeconds();
});
// UTF8ToString makes a JavaScript string of its own, so the caller's buffer need only last for the
// call. The flag crosses as a number and becomes a real boolean again here.
EM_JS(void, pageShowScoreStateJs, (int modified, const char* fileName), {
    Module.cantovaPage.showScoreState(modified !== 0, UTF8ToString(fileName));
});
EM_JS(void, pageSetTitleJs, (const char* title), {
    Module.cantovaPage.setTitle(UTF8ToString(title));
});
EM_JS(void, pageTextFieldJs, (int shown), {
    Module.cantovaPage.textField(shown !== 0);
});
EM_JS(void, pageShowScreenTextJs, (const char* lines), {
    Module.cantovaPage.showScreenText(UTF8ToString(lines));
});
EM_JS(void, pageProgramEndedJs, (int status, const char* message), {
    Module.cantovaPage.programEnded(status, UTF8ToString(message));
});
// The name is converted before the await suspends the program, so the page does not depend on the
// caller's buffer while it waits for the lock.
EM_ASYNC_JS(int, pageTakeLockJs, (const char* name, int exclusive), {
    return (await Module.cantovaPage.takeLock(UTF8ToString(name), exclusive !== 0)) ? 1 : 0;
});
EM_JS(void, pageReleaseLockJs, (const char* name), {
    Module.cantovaPage.releaseLock(UTF8ToString(name));
});
// clang-format on

PageEventKind pageTakeEvent(double* numbers, char* code, char* key) {
    // The caller provides three doubles, for a, b and time, and two buffers of kPageTextBytes
    // each; longer text is cut to fit with its terminator. The doubles must be 8-byte aligned,
    // since the address is shifted into an index: 1024 becomes 128. With no event the result is 0
    // and the buffers keep their old contents.
    return static_cast<PageEventKind>(pageTakeEventJs(numbers, code, key, kPageTextBytes));
}
bool pageEventWaiting() {
    return pageEventWaitingJs() != 0;
}
void pageShowFrame(const uint8_t* rgba) {
    // Four bytes for each pixel, so a 640x480 frame must supply 1,228,800 bytes.
    pageShowFrameJs(rgba, kScreenWidth * kScreenHeight * 4);
}
double pageNowSeconds() {
    return pageNowSecondsJs();
}
void pageWaitForEvent(int timeoutMs) {
    // Other page callbacks can run before this returns, so state they change must be read again
    // afterwards.
    pageWaitForEventJs(timeoutMs);
}
void pageSleep(int milliseconds) {
    pageSleepJs(milliseconds);
}
void pageStartTone(int frequencyHz, double startSeconds, double endSeconds) {
    pageStartToneJs(frequencyHz, startSeconds, endSeconds);
}
void pageCutTone(double atSeconds) {
    pageCutToneJs(atSeconds);
}
void pageBeep() {
    pageBeepJs();
}
double pageToneLeadSeconds() {
    return pageToneLeadSecondsJs();
}
void pageShowScoreState(bool modified, const char* fileName) {
    pageShowScoreStateJs(modified ? 1 : 0, fileName);
}
void pageSetTitle(const char* title) {
    pageSetTitleJs(title);
}
void pageTextField(bool shown) {
    pageTextFieldJs(shown ? 1 : 0);
}
void pageShowScreenText(const char* lines) {
    pageShowScreenTextJs(lines);
}
void pageProgramEnded(int status, const char* message) {
    pageProgramEndedJs(status, message);
}
bool pageTakeLock(const char* name, bool exclusive) {
    // Returns only once the page has answered; false means the lock was not obtained.
    return pageTakeLockJs(name, exclusive ? 1 : 0) != 0;
}
void pageReleaseLock(const char* name) {
    // The lock is identified by name alone, so this must be the name given to pageTakeLock.
    pageReleaseLockJs(name);
}
