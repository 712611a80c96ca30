// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/ascii_case.h"
#include "platform/host_paths.h"
#include "platform/platform_failure.h"

namespace {

// Turns a DOS name into a host path by walking it a component at a time, listing each host
// directory passed through and matching the component against the entries there. The listing gives
// each entry an 8.3 name, either its own or a numbered alias, and the result carries the last
// directory's entries so a caller can tell an existing file from a new one. Nothing is kept
// between calls: each lookup reads the directories again, so an alias holds only while the names
// around it stay the same. Failures leave as PlatformFailure.
constexpr int kDriveC = 2;

// Characters a DOS 8.3 name may hold (after upper-casing). Bytes above 7Fh
// are left out: host names are UTF-8, which DOS would show as garbage.
bool isShortNameChar(char c) {
    c = upperAscii(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
    // separately.
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// Characters no DOS name may hold, and that must not reach the host either.
bool isForbiddenNameChar(char c) {
    auto byte = static_cast<unsigned char>(c);
    // The unsigned value keeps UTF-8 bytes, negative where char is signed, from passing for
    // control characters. Slashes are not listed because splitComponents has already cut the name
    // at them.
    return byte < 0x20 || std::strchr("\"*:<>?|", c) != nullptr;
}

std::string joinHostPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string parentHostPath(const std::string& path) {
    // Works on the text alone: ".." after a symbolic link returns to the directory holding the
    // link, not to the parent of its target. The parent of "/usr" and of "/" itself is "/", so no
    // number of ".." climbs above the root.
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
    // stat follows links, so a link to a directory counts as one and a dangling link does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The alias basis of a host name: upper case, invalid characters as "_",
// blanks and inner dots dropped, split at the last dot.
void aliasBasis(const std::string& hostName, std::string& base, std::string& extension) {
    // ".my.long name.text" gives base MYLONGNAME and extension TEX. The base is left at full
    // length here; makeAlias cuts it to make room for the number.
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
            // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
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
    // The base shrinks as the number grows, keeping the whole within 8 characters: "long
    // name.text" gives LONGNA~1.TEX, and with the first nine taken LONGN~10.TEX. The caller must
    // add the result to taken before asking for the next alias.
    for (int number = 1;; ++number) {
        std::string suffix = "~" + std::to_string(number);
        std::string candidate = base.substr(0, 8 - suffix.size()) + suffix;
        if (!extension.empty())
            candidate += "." + extension;
        if (!taken.count(candidate))
            return candidate;
    }
}

// Where a host name's extension starts, as DOS would see it: after the last
// dot, the leading dots of a hidden name not counting; npos for none.
std::size_t extensionDot(const std::string& hostName) {
    const auto firstKept = hostName.find_first_not_of('.');
    const auto dot = hostName.find_last_of('.');
    // ".profile" has no extension, since its only dot is a leading one; in ".a.txt" the second dot
    // counts.
    return firstKept == std::string::npos || dot == std::string::npos || dot < firstKept ? std::string::npos : dot;
}

std::string hostExtensionOf(const std::string& hostName) {
    const auto dot = extensionDot(hostName);
    return dot == std::string::npos ? std::string() : hostName.substr(dot + 1);
}

std::string shortExtensionOf(const std::string& shortName) {
    const auto dot = shortName.find('.');
    return dot == std::string::npos ? std::string() : shortName.substr(dot + 1);
}

// The entry a DOS component names, by the rule asked for.
int findComponent(const std::vector<DosDirectoryEntry>& entries, const std::string& component, NameMatch match) {
    // With both "README" and "readme" on the host, README is the first one's short name, so
    // "readme" finds that file under ShortNameFirst but the exact "readme" by host name only. The
    // fallback below also lets names longer than 8.3 be found.
    if (match == NameMatch::ShortNameFirst) {
        const std::string upper = upperAscii(component);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].shortName == upper) {
                return static_cast<int>(i);
            }
        }
    }
    return findHostName(entries, component);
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
    // Empty pieces are kept, so a doubled or trailing separator shows up as an empty component,
    // which locateDosName refuses.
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
    // Lower case passes, as isShortNameChar raises it first. A second dot ends up in the extension
    // and fails here, while a leading dot already failed as an empty base.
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
        // The type from readdir saves a stat for most entries; only links and file systems that
        // give no type need one.
        if (item->d_type == DT_DIR)
            entry.isDirectory = true;
        else if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN)
            entry.isDirectory = isDirectoryOnHost(entry.hostPath);
        entries.push_back(std::move(entry));
    }
    ::closedir(directory);
    // readdir promises no order. Sorting makes the same set of names get the same aliases on every
    // listing, which lets a name handed out by one call be opened by a later one.
    std::sort(entries.begin(), entries.end(),
              [](const DosDirectoryEntry& a, const DosDirectoryEntry& b) { return a.hostName < b.hostName; });

    // Valid 8.3 names are placed first so that an alias never takes one.
    std::set<std::string> taken;
    for (auto& entry : entries) {
        if (!isValidShortName(entry.hostName))
            continue;
        std::string upper = upperAscii(entry.hostName);
        // Of two names differing only in case, the first in byte order takes the short name. The
        // other stays empty here and gets an alias below: "readme" beside "README" becomes
        // README~1.
        if (taken.insert(upper).second)
            entry.shortName = upper;
    }
    for (auto& entry : entries) {
        if (!entry.shortName.empty())
            continue;
        entry.shortName = makeAlias(entry.hostName, taken);
        taken.insert(entry.shortName);
        // False when the extension was cut or had characters replaced: "a.c++" becomes A~1.C__,
        // and C__ is not C++.
        entry.ownExtension = shortExtensionOf(entry.shortName) == upperAscii(hostExtensionOf(entry.hostName));
    }
    return entries;
}

int currentDosDrive() {
    // Counted from 0 for A, so callers that count from 1 must add one.
    return kDriveC;
}

std::string DosNameOnHost::hostPath() const {
    if (found >= 0) {
        return entries[static_cast<std::size_t>(found)].hostPath;
    }
    // Nothing found: a new file gets the component exactly as typed, case included. An empty
    // component means the name ended in "." or ".." and stands for the directory itself.
    return lastComponent.empty() ? hostDirectory : joinHostPath(hostDirectory, lastComponent);
}

int findHostName(const std::vector<DosDirectoryEntry>& entries, const std::string& hostName) {
    // The exact spelling is tried over all entries first, so files differing only in case each
    // stay reachable; otherwise the first match in list order wins.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].hostName == hostName) {
            return static_cast<int>(i);
        }
    }
    const std::string upper = upperAscii(hostName);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (upperAscii(entries[i].hostName) == upper) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string withHostExtension(const std::string& hostName, const std::string& extension) {
    const auto dot = extensionDot(hostName);
    const std::string old = hostExtensionOf(hostName);
    std::string fresh = extension;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // Case is copied position by position from the old extension: "Tune.Ctv" with MID gives
        // "Tune.Mid". Positions past its end stay as given, so "tune.ct" gives "tune.miD".
        const bool lower = i < old.size() && old[i] >= 'a' && old[i] <= 'z';
        if (lower && fresh[i] >= 'A' && fresh[i] <= 'Z') {
            fresh[i] = static_cast<char>(fresh[i] - 'A' + 'a');
        }
    }
    // Without an extension dot is npos, and substr then keeps the whole name.
    return hostName.substr(0, dot) + "." + fresh;
}

std::string cutToShortComponents(const std::string& dosName) {
    constexpr std::size_t kBaseChars = 8;
    constexpr std::size_t kExtensionChars = 3;
    // Purely textual, with no look at the disk: "C:\LONGDIRNAME\tune.ctv1" becomes
    // "C:\LONGDIRN\tune.ctv".
    const bool hasDrive = dosName.size() >= 2 && dosName[1] == ':';
    std::string result = hasDrive ? dosName.substr(0, 2) : std::string();
    const std::string rest = hasDrive ? dosName.substr(2) : dosName;
    std::string component;
    auto flush = [&] {
        if (component == "." || component == "..") {
            result += component;
        } else {
            const auto dot = component.find('.');
            // npos is the largest size, so a component without a dot is simply cut at 8.
            result += component.substr(0, std::min(dot, kBaseChars));
            if (dot != std::string::npos) {
                result += "." + component.substr(dot + 1, kExtensionChars);
            }
        }
        component.clear();
    };
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            flush();
            result += c;
        } else {
            component += c;
        }
    }
    // The last component has no separator after it to trigger the flush.
    flush();
    return result;
}

DosNameOnHost locateDosName(const std::string& dosName, NameMatch match) {
    if (dosName.empty())
        platformFailure(FailureKind::BadFileName, dosName);
    std::string rest = dosName;
    bool fromRoot = false;
    if (dosName.size() >= 2 && dosName[1] == ':') {
        char drive = upperAscii(dosName[0]);
        if (drive < 'A' || drive > 'Z')
            platformFailure(FailureKind::BadFileName, dosName);
        // "C:name" without a slash is taken from the working directory, like a plain "name"; "C:"
        // alone is refused.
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
    // All components are checked before any directory is read. A bare root also fails here,
    // because removing its slash leaves one empty component.
    for (const auto& component : components) {
        bool onlyDots = !component.empty() && component.find_first_not_of('.') == std::string::npos;
        if (component.empty() || (onlyDots && component.size() > 2) ||
            std::any_of(component.begin(), component.end(), isForbiddenNameChar))
            platformFailure(FailureKind::BadFileName, dosName);
    }

    DosNameOnHost located;
    std::string current;
    if (fromRoot) {
        current = "/";
    } else {
        // getcwd itself: std::filesystem would bring its path and locale
        // machinery into the converter, a third of its start-up page faults.
        current = hostWorkingDirectory();
        if (current.empty())
            platformFailure(FailureKind::PathNotFound, dosName);
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        const bool last = i + 1 == components.size();
        // Handled before the listing, which leaves these two out.
        if (component == "." || component == "..") {
            if (component == "..")
                current = parentHostPath(current);
            if (last)
                located.hostDirectory = current;  // the name is that directory itself
            continue;
        }
        std::vector<DosDirectoryEntry> entries;
        try {
            entries = listDosDirectory(current);
        } catch (const PlatformFailure& failure) {
            platformFailure(failure.kind(), dosName);  // the user knows the DOS name, not the host path
        }
        // The caller's rule applies to the last component only; directories on the way may be
        // named by alias even under HostNameOnly.
        const int found = findComponent(entries, component, last ? match : NameMatch::ShortNameFirst);
        if (last) {
            located.hostDirectory = current;
            // found is an index into this vector, so the two must travel together. A last
            // component that is not found is no error: found stays negative and hostPath gives the
            // place for a new file.
            located.entries = std::move(entries);
            located.lastComponent = component;
            located.found = found;
            break;
        }
        // A file in the middle of a path is treated like a missing directory.
        if (found < 0 || !entries[static_cast<std::size_t>(found)].isDirectory)
            platformFailure(FailureKind::PathNotFound, dosName);
        current = entries[static_cast<std::size_t>(found)].hostPath;
    }
    return located;
}

std::string hostPathForDosName(const std::string& dosName) {
    // Success does not mean the file exists; for a missing one this is the path it would be
    // created at.
    return locateDosName(dosName, NameMatch::ShortNameFirst).hostPath();
}
