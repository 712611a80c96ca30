// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real editor on the headless host with a key script and writes the
// frame it shows when the script has run out, as a PNG.
//   cantova_snapshot OUT.png [TOKEN...]
// Tokens as support/key_script.h reads them.

#include <cstdio>
#include <string>

#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/key_script.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cantova_snapshot OUT.png [TOKEN...]\n");
        return 2;
    }
    HeadlessHost host;
    for (int i = 2; i < argc; ++i) {
        if (!addScriptToken(host, argv[i])) {
            std::fprintf(stderr, "cantova_snapshot: unknown token %s\n", argv[i]);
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
