// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host file calls an operation made (host_call_plan.h), written as short
// labels a table can list: "write temporary", "fsync directory",
// "rename temporary", "open SONG.CTV". A path inside the test's directory is
// shown without it, a hidden file there (the only ones are temporaries of a
// replace) as "temporary", the directory itself as "directory".

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_call_plan.h"

inline std::string hostCallLabel(const HostCallRecord& record, const std::filesystem::path& directory) {
    std::string label = hostCallName(record.call);
    const std::string inside = directory.string() + "/";
    std::string subject = record.subject;
    if (subject == directory.string()) {
        subject = "directory";
    } else if (subject.starts_with(inside)) {
        subject = subject.substr(inside.size());
        const auto slash = subject.find_last_of('/');
        if (subject[slash == std::string::npos ? 0 : slash + 1] == '.')
            subject = "temporary";
    }
    return subject.empty() ? label : label + " " + subject;
}

inline std::vector<std::string> hostCallLabels(const std::vector<HostCallRecord>& calls,
                                               const std::filesystem::path& directory) {
    std::vector<std::string> labels;
    for (const HostCallRecord& record : calls)
        labels.push_back(hostCallLabel(record, directory));
    return labels;
}

// The hidden names left in a directory: a replace leaves none.
inline std::vector<std::string> hiddenNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            names.push_back(name);
    }
    return names;
}
