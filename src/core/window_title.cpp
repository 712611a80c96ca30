#include "core/window_title.h"

#include "core/score_model.h"

std::string windowTitle() {
    std::string title = editor.modified ? "*" : "";
    if (!editor.fileName.empty()) {
        // A name holds only what the save dialog takes, or a listed short
        // name; anything else would not be text to the window system.
        for (const char c : editor.fileName) {
            title += c >= ' ' && c <= '~' ? c : '?';
        }
        title += ".CTV - ";
    }
    return title + "Cantova";
}
