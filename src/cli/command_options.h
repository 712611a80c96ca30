// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options as every GNU program reads them, by the C library's getopt_long:
// "-o OUT", "-oOUT", "--output OUT", "--output=OUT", unique abbreviations
// ("--out"), combined short options ("-fo OUT"), options after operands, and
// "--" to end them; a lone "-" is an operand.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct OptionSpec {
    std::string_view longName;  // without the dashes
    char shortName = 0;         // 0 when there is none
    bool takesValue = false;
};

struct ParsedOption {
    std::string name;  // the long name
    std::string value;
};

struct ParsedArguments {
    std::vector<ParsedOption> options;  // in the order given
    std::vector<std::string> operands;

    bool has(std::string_view name) const;
    // The value of the last occurrence, or nullptr.
    const std::string* last(std::string_view name) const;
};

// A command line that cannot be carried out as it stands; the message says
// what is wrong with it, or is empty when getopt_long has said it already.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A wrong option (unknown, ambiguous, a missing value or one given to an
// option that takes none) is reported on stderr in getopt_long's own words,
// "program: unrecognized option '--x'", and raises UsageError("").
ParsedArguments parseArguments(std::string_view program, const std::vector<std::string>& arguments,
                               std::span<const OptionSpec> specs);
