// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_options.h"

#include <getopt.h>

#include <algorithm>

namespace {

// Long options without a short one are told apart by values past any character.
constexpr int kFirstLongOnly = 256;

}  // namespace

bool ParsedArguments::has(std::string_view name) const {
    return last(name) != nullptr;
}

const std::string* ParsedArguments::last(std::string_view name) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (it->name == name) {
            return &it->value;
        }
    }
    return nullptr;
}

ParsedArguments parseArguments(std::string_view program, const std::vector<std::string>& arguments,
                               std::span<const OptionSpec> specs) {
    // getopt_long permutes what it is given and keeps pointers into it: its
    // own copy of every word, with the program's name first for its messages.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.emplace_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> longNames;
    longNames.reserve(specs.size());
    std::vector<option> longOptions;
    std::string shortOptions;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const OptionSpec& spec = specs[i];
        longNames.emplace_back(spec.longName);
        const int value = spec.shortName != 0 ? spec.shortName : kFirstLongOnly + static_cast<int>(i);
        longOptions.push_back(
            {longNames.back().c_str(), spec.takesValue ? required_argument : no_argument, nullptr, value});
        if (spec.shortName != 0) {
            shortOptions += spec.shortName;
            if (spec.takesValue) {
                shortOptions += ':';
            }
        }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    ParsedArguments parsed;
    optind = 0;  // glibc starts afresh, so a process may read several command lines
    opterr = 1;
    const int argc = static_cast<int>(words.size());
    for (;;) {
        const int got = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (got == -1) {
            break;
        }
        if (got == '?' || got == ':') {
            throw UsageError("");
        }
        const auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) {
            return got >= kFirstLongOnly ? &s == &specs[static_cast<std::size_t>(got - kFirstLongOnly)]
                                         : s.shortName == got;
        });
        parsed.options.push_back({std::string(spec->longName), spec->takesValue ? std::string(optarg) : std::string()});
    }
    for (int i = optind; i < argc; ++i) {
        parsed.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    }
    return parsed;
}
