// Runs the real editor on the headless host with a key script and writes the
// frame it shows when the script has run out, as a PNG.
//   cantova_snapshot OUT.png [TOKEN...]
// Tokens: esc enter up down left right pgup pgdn home end ins del bs space
// tab, key:C (one character), text:ABC (characters), wait:SECONDS (the next
// token is typed at that time on the virtual clock).

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "host/headless/headless_host.h"
#include "support/editor_harness.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cantova_snapshot OUT.png [TOKEN...]\n");
        return 2;
    }
    const std::map<std::string, int> extended = {{"up", 0x48},   {"down", 0x50}, {"left", 0x4B}, {"right", 0x4D},
                                                 {"pgup", 0x49}, {"pgdn", 0x51}, {"home", 0x47}, {"end", 0x4F},
                                                 {"ins", 0x52},  {"del", 0x53}};
    const std::map<std::string, int> plain = {
        {"esc", 0x1B}, {"enter", 0x0D}, {"bs", 0x08}, {"space", 0x20}, {"tab", 0x09}};
    HeadlessHost host;
    for (int i = 2; i < argc; ++i) {
        const std::string token = argv[i];
        if (auto e = extended.find(token); e != extended.end()) {
            host.extendedKey(static_cast<uint8_t>(e->second));
        } else if (auto p = plain.find(token); p != plain.end()) {
            host.key(static_cast<uint8_t>(p->second));
        } else if (token.rfind("key:", 0) == 0 && token.size() == 5) {
            host.key(static_cast<uint8_t>(token[4]));
        } else if (token.rfind("text:", 0) == 0) {
            host.text(token.substr(5));
        } else if (token.rfind("wait:", 0) == 0) {
            host.at(std::atof(token.c_str() + 5));
        } else {
            std::fprintf(stderr, "cantova_snapshot: unknown token %s\n", token.c_str());
            return 2;
        }
    }
    const EditorRun run = runEditor(host);
    if (!run.scriptEnded) {
        std::fprintf(stderr, "cantova_snapshot: the program ended (status %d) before the script ran out\n",
                     run.exitStatus);
        return 1;
    }
    if (!writePngSnapshot(argv[1])) {
        std::fprintf(stderr, "cantova_snapshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
