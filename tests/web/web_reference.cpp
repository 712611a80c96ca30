// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop editor does for a key script, for the browser tests to
// hold the page against: the real editor on the headless host, run in a
// folder of score files. Writes the frame it shows when the script has run
// out (OUT/frame.rgb, 640x480 RGB) and every tone it asked for
// (OUT/tones.json: frequency, start and end in seconds).
//
//   web_reference OUT DISK [--full-disk] [--start=FILE] TOKEN...
// Tokens as support/key_script.h reads them. --full-disk lets no file grow,
// so a save fails as on a full disk; --start names a score as "cantova FILE"
// does.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "files/start_score.h"
#include "host/headless/headless_host.h"
#include "platform/raster_surface.h"
#include "platform/vga_palette.h"
#include "support/editor_harness.h"
#include "support/key_script.h"

namespace {

bool writeFrame(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const uint8_t* frame = frameData();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        const PaletteColour& c = kVgaPalette[frame[i] & 0x0F];
        const char rgb[3] = {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

bool writeTones(const std::string& path, const HeadlessHost& host) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    std::fprintf(out, "[");
    const char* separator = "";
    for (const ToneRecord& tone : host.tones()) {
        std::fprintf(out, "%s\n{\"frequency\": %d, \"start\": %.17g, \"end\": %.17g, \"cut\": %s}", separator,
                     tone.frequencyHz, tone.startSeconds, tone.startSeconds + tone.lengthSeconds,
                     tone.cut ? "true" : "false");
        separator = ",";
    }
    std::fprintf(out, "\n]\n");
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: web_reference OUT DISK [--full-disk] [--start=FILE] TOKEN...\n");
        return 2;
    }
    const std::string out = argv[1];
    HeadlessHost host;
    bool fullDisk = false;
    std::optional<StartScore> start;
    for (int i = 3; i < argc; ++i) {
        const std::string token = argv[i];
        if (token == "--full-disk") {
            fullDisk = true;
        } else if (token.rfind("--start=", 0) == 0) {
            start = startScoreFor(token.substr(8));
        } else if (!addScriptToken(host, token)) {
            std::fprintf(stderr, "web_reference: unknown token %s\n", token.c_str());
            return 2;
        }
    }
    if (::chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    // A full disk: while the editor runs, a write that would grow a file
    // fails (EFBIG) instead of raising a signal.
    rlimit fileSize{};
    ::getrlimit(RLIMIT_FSIZE, &fileSize);
    if (fullDisk) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, fileSize.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    const EditorRun run = start ? runEditor(host, *start) : runEditor(host);
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    if (!run.scriptEnded) {
        std::fprintf(stderr, "web_reference: the program ended (status %d) before the script ran out\n",
                     run.exitStatus);
        return 1;
    }
    if (!writeFrame(out + "/frame.rgb") || !writeTones(out + "/tones.json", host)) {
        std::fprintf(stderr, "web_reference: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
