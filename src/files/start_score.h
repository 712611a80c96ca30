// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score named when the editor is started ("cantova FILE").

#include <string>

struct StartScore {
    enum class Form { DosName, HostPath };
    Form form = Form::DosName;
    // DosName: a DOS name without extension (FRERE, TUNES\FRERE, C:\X\Y);
    // HostPath: the host file, there already or to be made.
    std::string name;
};

// What an argument of the command line names: a DOS name (FRERE,
// frere.ctv, TUNES\FRERE: capitals, the extension dropped, each part cut to
// 8.3) or a host path (./frere.ctv, ~/tunes/frere, "My Song.ctv": the file
// itself, with .ctv added when it is left out), by the rule of
// cli/named_file.h. A new file named without a drive or a "\" is a host
// file of the name as typed (newtune makes newtune.ctv).
StartScore startScoreFor(const std::string& argument);

// Moves into the file's directory, as if the editor had been started there,
// and loads the file as a pick in "Caricamento" loads it, with the same
// checks and failure boxes. A file that is not there yet names the empty
// melody instead, and "Salvataggio" makes it under that name. True when a
// file was read.
bool openStartScore(const StartScore& start);
