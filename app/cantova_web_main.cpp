// SPDX-License-Identifier: GPL-3.0-or-later
// cantova in a web page: the same editor on the web host. The page has
// mounted the disk folder and made it the current directory before main.

#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "core/score_model.h"
#include "core/startup.h"
#include "files/recovery_writer.h"
#include "files/score_file.h"
#include "files/start_score.h"
#include "host/web/page_calls.h"
#include "host/web/web_host.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"

namespace {
std::string screenScoreBytes;
}

// The melody on the screen as the bytes of its score file, for the page's
// downloads: made by cantovaScreenScore, which answers their number, and
// found at cantovaScreenScoreBytes until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE int cantovaScreenScore() {
    screenScoreBytes = scoreImage(score);
    return static_cast<int>(screenScoreBytes.size());
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* cantovaScreenScoreBytes() {
    return screenScoreBytes.data();
}

// A score named in the page's address comes as the one argument, as
// "cantova FILE" names it.
int main(int argc, char** argv) {
    // The page's C library starts with every permission masked, which would
    // make each saved score unreadable; files get a desktop's modes instead.
    ::umask(022);
    static WebHost host;
    host.setScoreStateQuery([] { return ScoreState{editor.modified, editor.fileName}; });
    // The recovery folder is kept in the browser's storage like the disk.
    enableRecovery();
    try {
        // A mouse driver is loaded, since a page has a pointer.
        powerOn(host, true);
        if (argc > 1) {
            runCantova(startScoreFor(argv[1]));
        } else {
            runCantova();
        }
    } catch (const ProgramExit& exit) {
        pageProgramEnded(exit.status(), "");
        return exit.status();
    } catch (const PlatformFailure& failure) {
        const int status = reportFatalFailure("cantova", failure);
        pageProgramEnded(status, failure.what());
        return status;
    }
    pageProgramEnded(0, "");
    return 0;
}
