// SPDX-License-Identifier: GPL-3.0-or-later
// Every host call of a conversion, made to fail in turn the way a disk or
// the kernel fails it. The converter's main flow runs in this process with
// the command tail SONG, typed as "song", and a failure is reported as the
// program reports it: the score named as typed with the DOS words for what
// went wrong, the MIDI file with the system's own. The calls of a good conversion are recorded first
// and must be the ones the table lists; then each fails once. Each failure
// must end with status 1 and the failure named on stderr, the old SONG.MID
// byte for byte as it was and no temporary beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "convert/main_flow.h"
#include "midi_bytes.h"
#include "platform/command_tail.h"
#include "platform/host_call_plan.h"
#include "platform/platform_failure.h"
#include "support/recorded_host_calls.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

const std::string kOldMidi = "an old MIDI file, longer than the new one would be: " + std::string(200, 'o');

// Tempo 120, one quarter note of middle C (step 15), and its MIDI file.
std::string scoreBytes() {
    return noteBytes({0, 120, 0, 0, 0, 1}) + std::string(20, ' ') + noteBytes({15, 4, 0, 0, 0, 0}) +
           std::string(20, ' ');
}
const std::string kMidi = hexBytes(
    "4D 54 68 64 00 00 00 06 00 00 00 01 00 C0 4D 54 72 6B 00 00 00 44 00 FF 58 04 04 02 18 08 00 FF "
    "03 04 53 4F 4E 47 00 FF 01 11 52 4F 56 41 4C 20 42 45 4E 54 49 53 20 31 39 39 34 00 FF 51 03 07 "
    "A1 20 00 FF 59 02 00 00 00 FF 21 01 00 00 90 3C 40 81 31 80 3C 40 0F FF 2F 00");

struct Step {
    std::string call;
    int error;
    std::string outcome;
};

class OutputFaultsTest : public ::testing::Test {
protected:
    fs::path midi() const { return scratch.path() / "SONG.MID"; }

    void prepare(bool oldMidi) {
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            fs::remove_all(entry.path());
        writeHostFile(scratch.path() / "SONG.CTV", scoreBytes());
        if (oldMidi)
            writeHostFile(midi(), kOldMidi);
    }

    // "status S[, the line on stderr], MID: old|new|none[, ...]".
    std::string convert(const std::vector<HostCallFault>& faults, std::vector<HostCallRecord>* calls = nullptr) {
        setCommandTail({"song"});
        int status = 0;
        std::string message;
        {
            HostCallPlan plan(faults);
            testing::internal::CaptureStderr();
            try {
                runConverter("song");
            } catch (const ProgramExit& exit) {
                status = exit.status();
            }
            message = testing::internal::GetCapturedStderr();
            if (calls != nullptr)
                *calls = plan.calls();
        }
        std::string summary = "status " + std::to_string(status);
        if (!message.empty())
            summary += ", " + message.substr(0, message.find_last_not_of('\n') + 1);
        if (!fs::exists(midi())) {
            summary += ", MID: none";
        } else {
            const std::string bytes = readHostFile(midi());
            summary += bytes == kOldMidi ? ", MID: old" : bytes == kMidi ? ", MID: new" : ", MID: other";
        }
        if (readHostFile(scratch.path() / "SONG.CTV") != scoreBytes())
            summary += ", score changed";
        for (const std::string& name : hiddenNames(scratch.path()))
            summary += ", temporary left: " + name;
        return summary;
    }

    // The good conversion makes exactly the table's calls; each then fails
    // in turn, and the conversion run again without the fault succeeds.
    void runTable(const char* what, bool oldMidi, const std::vector<HostCallFault>& premise,
                  const std::vector<Step>& steps) {
        prepare(oldMidi);
        std::vector<HostCallRecord> calls;
        ASSERT_EQ(convert(premise, &calls), "status 0, MID: new") << what << ": the good conversion";
        std::vector<std::string> expected;
        for (const Step& step : steps)
            expected.push_back(step.call);
        ASSERT_EQ(hostCallLabels(calls, scratch.path()), expected) << what << ": the calls of a conversion";
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const bool inPremise = std::any_of(premise.begin(), premise.end(), [&](const HostCallFault& fault) {
                return fault.call == calls[i].call && fault.nth == calls[i].nth;
            });
            if (inPremise)
                continue;
            prepare(oldMidi);
            std::vector<HostCallFault> faults = premise;
            faults.push_back({calls[i].call, calls[i].nth, steps[i].error});
            EXPECT_EQ(convert(faults), steps[i].outcome) << what << ": " << steps[i].call << " #" << calls[i].nth;
            EXPECT_EQ(convert(premise), "status 0, MID: new") << what << ": " << steps[i].call << ", then again";
        }
    }

    ScratchDirectory scratch;
};

std::string failed(const std::string& message, const std::string& midi) {
    return "status 1, ctv2mid: " + message + ", MID: " + midi;
}

TEST_F(OutputFaultsTest, EveryCallOfAConversionToANewFileFailsInTurn) {
    const std::string none = "none";
    runTable("a new SONG.MID", false, {},
             {
                 {"open SONG.CTV", EACCES, failed("song: Permission denied", none)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", none)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", none)},
                 {"read SONG.CTV", EIO, failed("song: Disk not ready", none)},
                 {"close SONG.CTV", EIO, failed("song: Disk not ready", none)},
                 {"lstat SONG.MID", EIO, failed("SONG.MID: Input/output error", none)},
                 {"stat SONG.MID", EIO, failed("SONG.MID: Input/output error", none)},
                 {"mkstemp temporary", ENOSPC, failed("SONG.MID: No space left on device", none)},
                 {"write temporary", ENOSPC, failed("SONG.MID: No space left on device", none)},
                 {"fchmod temporary", EIO, failed("SONG.MID: Input/output error", none)},
                 {"close temporary", EIO, failed("SONG.MID: Input/output error", none)},
                 {"rename temporary", EIO, failed("SONG.MID: Input/output error", none)},
             });
}

TEST_F(OutputFaultsTest, EveryCallOfAConversionOverAnOldFileFailsInTurn) {
    const std::string old = "old";
    runTable("over an old SONG.MID", true, {},
             {
                 {"open SONG.CTV", EACCES, failed("song: Permission denied", old)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"read SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"close SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"lstat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"stat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"access SONG.MID", EROFS, failed("SONG.MID: Read-only file system", old)},
                 {"mkstemp temporary", ENOSPC, failed("SONG.MID: No space left on device", old)},
                 {"write temporary", ENOSPC, failed("SONG.MID: No space left on device", old)},
                 {"fchown temporary", EPERM, "status 0, MID: new"},  // the owner is kept where it can be
                 {"fchmod temporary", EIO, failed("SONG.MID: Input/output error", old)},
                 {"close temporary", EIO, failed("SONG.MID: Input/output error", old)},
                 // The names are swapped, and the old file goes under the temporary's.
                 {"exchange temporary", EIO, failed("SONG.MID: Input/output error", old)},
                 {"unlink temporary", EIO, failed("SONG.MID: Input/output error", old)},
             });
}

// Where the file system cannot swap two names the new file is renamed over
// the old one, and a failed rename leaves the old one.
TEST_F(OutputFaultsTest, WhereNamesCannotBeSwappedTheNewFileIsRenamedOverTheOld) {
    for (const int error : {EINVAL, ENOSYS}) {
        prepare(true);
        EXPECT_EQ(convert({{HostCall::Exchange, 1, error}}), "status 0, MID: new") << error;
        prepare(true);
        EXPECT_EQ(convert({{HostCall::Exchange, 1, error}, {HostCall::Rename, 1, EIO}}),
                  failed("SONG.MID: Input/output error", "old"))
            << error;
    }
}

// A directory that takes no new file, holding a writable old SONG.MID: it is
// rewritten in place, and any failure puts its old bytes back.
TEST_F(OutputFaultsTest, EveryCallOfARewriteInPlaceFailsInTurn) {
    const std::string old = "old";
    runTable("SONG.MID rewritten in place", true, {{HostCall::MakeTemporary, 1, EACCES}},
             {
                 {"open SONG.CTV", EACCES, failed("song: Permission denied", old)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"fstat SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"read SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"close SONG.CTV", EIO, failed("song: Disk not ready", old)},
                 {"lstat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"stat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"access SONG.MID", EACCES, failed("SONG.MID: Permission denied", old)},
                 {"mkstemp temporary", EACCES, ""},  // the premise: no new file here
                 {"open SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"fstat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"fstat SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"read SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"write SONG.MID", ENOSPC, failed("SONG.MID: No space left on device", old)},
                 {"ftruncate SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"fsync SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
                 {"close SONG.MID", EIO, failed("SONG.MID: Input/output error", old)},
             });
}

// A short write is no failure: the rest follows. A short one and then a
// full disk is.
TEST_F(OutputFaultsTest, AShortWriteIsFinishedAndAFullDiskAfterItRefused) {
    prepare(true);
    EXPECT_EQ(convert({{HostCall::Write, 1, 0, FaultEffect::Short}}), "status 0, MID: new");
    prepare(true);
    EXPECT_EQ(convert({{HostCall::Write, 1, 0, FaultEffect::Short}, {HostCall::Write, 2, ENOSPC}}),
              failed("SONG.MID: No space left on device", "old"));
}

}  // namespace
