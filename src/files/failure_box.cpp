// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/failure_box.h"

#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/text_output.h"

namespace {

constexpr int kColumn = 20;
constexpr int kRow = 20;
constexpr int kWidth = 56;
constexpr int kHeight = 4;
constexpr size_t kTextWidth = kWidth - 4;

}  // namespace

std::string failureReason(FailureKind kind) {
    switch (kind) {
        case FailureKind::FileNotFound:
            return "file non trovato";
        case FailureKind::PathNotFound:
            return "percorso non trovato";
        case FailureKind::BadFileName:
            return "nome file non valido";
        case FailureKind::DiskFull:
            return "disco pieno";
        case FailureKind::DiskNotReady:
            return "disco non pronto";
        case FailureKind::PermissionDenied:
            return "accesso negato";
        // The box prints code page 437: 8Ah is the e with a grave accent.
        case FailureKind::IsDirectory:
            return "non \x8A un file (\x8A una cartella)";
        case FailureKind::IsFifo:
            return "non \x8A un file (\x8A una FIFO)";
        case FailureKind::IsDevice:
            return "non \x8A un file (\x8A un dispositivo)";
        case FailureKind::IsSocket:
            return "non \x8A un file (\x8A un socket)";
        default:
            return "errore del disco";
    }
}

void showFailureBox(const std::string& headline, const std::string& reason) {
    setColours(15, 1);
    drawBox(kColumn, kRow, kWidth, kHeight);
    setColours(7, 1);
    moveTextCursor(kRow + 1, kColumn + 2);
    printColoured(headline.substr(0, kTextWidth));
    moveTextCursor(kRow + 2, kColumn + 2);
    printColoured(reason.substr(0, kTextWidth));
    // Only a key or a click closes it: a twitch of the mouse would hide the
    // message before it is read.
    waitKeyOrClick();
}
