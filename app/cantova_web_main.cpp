// SPDX-License-Identifier: GPL-3.0-or-later
// cantova in a web page: the same editor on the web host. The page has
// mounted the disk folder and made it the current directory before main.

#include <sys/stat.h>

#include "core/score_model.h"
#include "core/startup.h"
#include "host/web/page_calls.h"
#include "host/web/web_host.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"

int main() {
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
        runCantova();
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
