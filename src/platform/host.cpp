#include "platform/host.h"

namespace {

Host doNothingHost;
Host* installed = nullptr;

}  // namespace

Host& currentHost() {
    return installed != nullptr ? *installed : doNothingHost;
}

void installHost(Host* host) {
    installed = host;
}
