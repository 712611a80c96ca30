/*
 * Passes the question to the current host and returns its answer unchanged.
 */
#include "platform/desktop_question.h"

#include "platform/host.h"

int askDesktopQuestion(const std::string& text, const std::vector<std::string>& buttons) {
    return currentHost().askOnDesktop(text, buttons);
}
