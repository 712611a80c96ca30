// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/score_reader.h"

#include <cstring>
#include <stdexcept>

#include "cli/named_file.h"
#include "files/score_records.h"

namespace {

// One record past a full score tells an over-long one.
constexpr std::size_t kMostBytesRead = static_cast<std::size_t>(kMaxScoreElements + 1) * kRecordBytes;

}  // namespace

ConverterScore readConverterScore(const JobInput& input) {
    const InputBytes read = readJobInput(input, kMostBytesRead);
    const int64_t last = lastElementIndexForLength(read.lengthBytes);
    // Throws whatever the reason, so the code after the two checks runs only with last in
    // 0..kMaxScoreElements - 1, which also bounds the memory reserved below.
    auto refuse = [&](const std::string& reason) { throw std::runtime_error(input.name + ": " + reason); };
    if (last < 0) {
        refuse("no header record (the file is shorter than 16 bytes)");
    }
    if (last >= kMaxScoreElements) {
        // A stream with more bytes than the reading limit is refused without a count. In the other
        // cases the count is last + 1, as elements are numbered from 0.
        refuse(read.stream && read.bytes.size() > kMostBytesRead
                   ? "more records than the " + std::to_string(kMaxScoreElements) + " of a score"
                   : std::to_string(last + 1) + " records, more than the " + std::to_string(kMaxScoreElements) +
                         " of a score");
    }
    ConverterScore score;
    score.elements.reserve(static_cast<std::size_t>(last + 1));
    for (int64_t i = 0; i <= last; ++i) {
        // Bytes of the last record beyond the end read as 0.
        RecordBytes record{};
        const std::size_t offset = static_cast<std::size_t>(i) * kRecordBytes;
        // A record that starts at or past the bytes held stays all 0, and the test keeps the
        // subtraction below from wrapping. With 16-byte records and 40 bytes, record 2 starts at
        // 32, copies 8 bytes and leaves the other 8 at 0.
        if (offset < read.bytes.size()) {
            std::memcpy(record.data(), read.bytes.data() + offset,
                        std::min<std::size_t>(kRecordBytes, read.bytes.size() - offset));
        }
        score.elements.push_back(decodeRecordNote(record));
    }
    // For a stream the name stays empty.
    if (!read.stream) {
        score.name = hostBaseName(input.hostPath);
    }
    return score;
}
