/*
 * Sorts the words of a command line into options and operands, guided by a table of option specs.
 * parseArguments walks the words once, looks each option up by its long or short spelling and
 * stores it under the long name, so has and last need to know only that one. The first word that
 * breaks the rules ends the walk with a UsageError, and nothing parsed up to then is returned.
 */
#include "cli/option_parser.h"

#include <algorithm>

namespace {

// The name has to match in full, so "--out" does not find "output". The result points into the
// caller's table and is good only as long as that table is.
const OptionSpec* findLong(std::span<const OptionSpec> specs, std::string_view name) {
    const auto it = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.longName == name; });
    return it == specs.end() ? nullptr : &*it;
}

const OptionSpec* findShort(std::span<const OptionSpec> specs, char name) {
    const auto it = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.shortName == name; });
    return it == specs.end() ? nullptr : &*it;
}

}  // namespace

bool ParsedArguments::has(std::string_view name) const {
    return last(name) != nullptr;
}

const std::string* ParsedArguments::last(std::string_view name) const {
    // Searched from the back so that a repeated option's later value wins: "-o A -o B" gives B. A
    // flag yields a pointer to an empty string, not nullptr, which is what lets has work for it.
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (it->name == name) {
            return &it->value;
        }
    }
    return nullptr;
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> specs) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty word and a lone "-" are shorter than two characters and land here. Operands do
        // not end the options, so "SONG -o OUT" still finds -o.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* spec = nullptr;
        std::string value;
        bool valueAttached = false;
        if (argument[1] == '-') {
            const auto equals = argument.find('=');
            // For "--output=OUT" the "=" is at 8, so six characters from 2 on give "output".
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            spec = findLong(specs, name);
            if (spec == nullptr) {
                throw UsageError("unknown option '--" + name + "'");
            }
            if (equals != std::string::npos) {
                if (!spec->takesValue) {
                    throw UsageError("option '--" + name + "' takes no value");
                }
                // "--output=" attaches an empty value; valueAttached, not the text, keeps the next
                // word from being taken for it.
                value = argument.substr(equals + 1);
                valueAttached = true;
            }
        } else {
            spec = findShort(specs, argument[1]);
            if (spec == nullptr) {
                throw UsageError("unknown option '" + argument.substr(0, 2) + "'");
            }
            if (argument.size() > 2) {
                if (!spec->takesValue) {
                    // Flags cannot be run together: "-hx" is refused even when -h is known.
                    throw UsageError("unknown option '" + argument + "'");
                }
                value = argument.substr(2);
                valueAttached = true;
            }
        }
        if (spec->takesValue && !valueAttached) {
            if (i + 1 == arguments.size()) {
                throw UsageError("option '--" + std::string(spec->longName) + "' needs a value");
            }
            // The next word is taken whatever it looks like, "--" or "-h" included, and the
            // increment keeps the loop from reading it again.
            value = arguments[++i];
        }
        parsed.options.push_back({std::string(spec->longName), value});
    }
    return parsed;
}
