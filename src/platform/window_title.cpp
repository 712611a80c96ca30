// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_title.h"

#include "platform/host.h"

namespace {

std::function<std::string()> titleSource;
std::string shownTitle;

}  // namespace

void setWindowTitleSource(std::function<std::string()> source) {
    titleSource = std::move(source);
    // Makes the next poll report the new source's title even if it equals the old one, unless it
    // is empty.
    shownTitle.clear();
}

void pollWindowTitle() {
    // Calling an empty std::function would throw.
    if (!titleSource) {
        return;
    }
    std::string title = titleSource();
    if (title != shownTitle) {
        shownTitle = std::move(title);
        currentHost().titleChanged(shownTitle);
    }
}

const std::string& shownWindowTitle() {
    return shownTitle;
}
