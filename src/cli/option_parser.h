#pragma once
// Options in the ordinary Linux form: "-o OUT", "-oOUT", "--output OUT",
// "--output=OUT", flags such as "-h" and "--help"; "--" ends the options and
// a lone "-" is an operand.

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
// what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing value or a value given
// to an option that takes none.
ParsedArguments parseArguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> specs);
