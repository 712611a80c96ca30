#include "platform/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/ascii_case.h"
#include "platform/platform_failure.h"

namespace {

constexpr int kDriveC = 2;

// Characters a DOS 8.3 name may hold (after upper-casing). Bytes above 7Fh
// are left out: host names are UTF-8, which DOS would show as garbage.
bool isShortNameChar(char c) {
    c = upperAscii(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// Characters no DOS name may hold, and that must not reach the host either.
bool isForbiddenNameChar(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || std::strchr("\"*:<>?|", c) != nullptr;
}

std::string joinHostPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string parentHostPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

FailureKind failureForDirectoryErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return FailureKind::PermissionDenied;
        case EIO:
            return FailureKind::DiskNotReady;
        default:
            return FailureKind::PathNotFound;
    }
}

bool isDirectoryOnHost(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The alias basis of a host name: upper case, invalid characters as "_",
// blanks and inner dots dropped, split at the last dot.
void aliasBasis(const std::string& hostName, std::string& base, std::string& extension) {
    std::string name = upperAscii(hostName);
    auto firstKept = name.find_first_not_of('.');
    name = firstKept == std::string::npos ? std::string() : name.substr(firstKept);
    auto dot = name.find_last_of('.');
    std::string basePart = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extensionPart = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    auto clean = [](const std::string& part) {
        std::string result;
        for (char c : part) {
            if (c == ' ' || c == '.')
                continue;
            result += isShortNameChar(c) ? c : '_';
        }
        return result;
    };
    base = clean(basePart);
    extension = clean(extensionPart).substr(0, 3);
    if (base.empty())
        base = "_";
}

std::string makeAlias(const std::string& hostName, const std::set<std::string>& taken) {
    std::string base;
    std::string extension;
    aliasBasis(hostName, base, extension);
    for (int number = 1;; ++number) {
        std::string suffix = "~" + std::to_string(number);
        std::string candidate = base.substr(0, 8 - suffix.size()) + suffix;
        if (!extension.empty())
            candidate += "." + extension;
        if (!taken.count(candidate))
            return candidate;
    }
}

// The entry a DOS component names: its short name first (so that what a
// listing shows opens that file), then the exact host name, then the host
// name ignoring case.
const DosDirectoryEntry* findComponent(const std::vector<DosDirectoryEntry>& entries, const std::string& component) {
    const std::string upper = upperAscii(component);
    for (const auto& entry : entries)
        if (entry.shortName == upper)
            return &entry;
    for (const auto& entry : entries)
        if (entry.hostName == component)
            return &entry;
    for (const auto& entry : entries)
        if (upperAscii(entry.hostName) == upper)
            return &entry;
    return nullptr;
}

std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> components;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            components.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    components.push_back(current);
    return components;
}

}  // namespace

bool isValidShortName(const std::string& name) {
    auto dot = name.find('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3)
        return false;
    if (dot != std::string::npos && extension.empty())
        return false;
    return std::all_of(base.begin(), base.end(), isShortNameChar) &&
           std::all_of(extension.begin(), extension.end(), isShortNameChar);
}

std::vector<DosDirectoryEntry> listDosDirectory(const std::string& hostDirectory) {
    DIR* directory = ::opendir(hostDirectory.c_str());
    if (directory == nullptr)
        platformFailure(failureForDirectoryErrno(errno), hostDirectory);
    std::vector<DosDirectoryEntry> entries;
    while (const dirent* item = ::readdir(directory)) {
        std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        DosDirectoryEntry entry;
        entry.hostName = name;
        entry.hostPath = joinHostPath(hostDirectory, name);
        if (item->d_type == DT_DIR)
            entry.isDirectory = true;
        else if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN)
            entry.isDirectory = isDirectoryOnHost(entry.hostPath);
        entries.push_back(std::move(entry));
    }
    ::closedir(directory);
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.hostName < b.hostName; });

    // Valid 8.3 names are placed first so that an alias never takes one.
    std::set<std::string> taken;
    for (auto& entry : entries) {
        if (!isValidShortName(entry.hostName))
            continue;
        std::string upper = upperAscii(entry.hostName);
        if (taken.insert(upper).second)
            entry.shortName = upper;
    }
    for (auto& entry : entries) {
        if (!entry.shortName.empty())
            continue;
        entry.shortName = makeAlias(entry.hostName, taken);
        taken.insert(entry.shortName);
    }
    return entries;
}

int currentDosDrive() {
    return kDriveC;
}

std::string hostPathForDosName(const std::string& dosName) {
    if (dosName.empty())
        platformFailure(FailureKind::BadFileName, dosName);
    std::string rest = dosName;
    bool fromRoot = false;
    if (dosName.size() >= 2 && dosName[1] == ':') {
        char drive = upperAscii(dosName[0]);
        if (drive < 'A' || drive > 'Z')
            platformFailure(FailureKind::BadFileName, dosName);
        rest = dosName.substr(2);
        if (rest.empty())
            platformFailure(FailureKind::BadFileName, dosName);
        if (drive == 'A' || drive == 'B')
            platformFailure(FailureKind::DiskNotReady, dosName);
        if (drive != 'C')
            platformFailure(FailureKind::PathNotFound, dosName);
    }
    if (rest.front() == '\\' || rest.front() == '/') {
        fromRoot = true;
        rest = rest.substr(1);
    }
    std::vector<std::string> components = splitComponents(rest);
    for (const auto& component : components) {
        bool onlyDots = !component.empty() && component.find_first_not_of('.') == std::string::npos;
        if (component.empty() || (onlyDots && component.size() > 2) ||
            std::any_of(component.begin(), component.end(), isForbiddenNameChar))
            platformFailure(FailureKind::BadFileName, dosName);
    }

    std::string current;
    if (fromRoot) {
        current = "/";
    } else {
        std::error_code error;
        current = std::filesystem::current_path(error).string();
        if (error)
            platformFailure(FailureKind::PathNotFound, dosName);
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        const bool last = i + 1 == components.size();
        if (component == ".")
            continue;
        if (component == "..") {
            current = parentHostPath(current);
            continue;
        }
        std::vector<DosDirectoryEntry> entries;
        try {
            entries = listDosDirectory(current);
        } catch (const PlatformFailure& failure) {
            platformFailure(failure.kind(), dosName);  // the user knows the DOS name, not the host path
        }
        const DosDirectoryEntry* found = findComponent(entries, component);
        if (last)
            return found ? found->hostPath : joinHostPath(current, component);
        if (found == nullptr || !found->isDirectory)
            platformFailure(FailureKind::PathNotFound, dosName);
        current = found->hostPath;
    }
    return current;
}
