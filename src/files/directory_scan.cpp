// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/directory_scan.h"

#include "files/afiledta.h"
#include "files/rout45e.h"

namespace {

// Both passes walk a directory alike: the first search gives the pattern, each later one an empty
// pattern to go on, and an empty name ends the walk. The listing pass also decodes the record that
// came with each name before asking for the next.
constexpr size_t kNameColumns = 13;
constexpr size_t kSizeColumns = 9;

}  // namespace

std::string entryLine(const std::string& name, uint32_t size, const std::string& date) {
    std::string line = name;
    // A name of 13 characters or more is not cut, so it pushes the later columns right.
    if (line.size() < kNameColumns) {
        line.append(kNameColumns - line.size(), ' ');
    }
    const std::string digits = std::to_string(size);
    if (digits.size() < kSizeColumns) {
        line.append(kSizeColumns - digits.size(), ' ');
    }
    return line + digits + " " + date;
}

int countEntries(const std::string& pattern) {
    std::vector<uint8_t> record;
    int count = 0;
    for (std::string name = findEntry(pattern, kListingMask, record); !name.empty();
         name = findEntry("", kListingMask, record)) {
        ++count;
    }
    return count;
}

int listEntries(const std::string& pattern, std::vector<std::string>& list) {
    std::vector<uint8_t> record;
    int n = 0;
    std::string name = findEntry(pattern, kListingMask, record);
    // Entries beyond the size of list are dropped; places left over keep their old text.
    while (!name.empty() && static_cast<size_t>(n) < list.size()) {
        const FindRecordFields fields = decodeFindRecord(record);
        list[static_cast<size_t>(n)] = entryLine(name, fields.size, dayMonthYear(fields.dateText));
        ++n;
        name = findEntry("", kListingMask, record);
    }
    return n;
}
