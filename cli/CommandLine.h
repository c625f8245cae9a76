// Reading the command line of zelvon-calc: options, numbers and list choices.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A command line the tool cannot use: exit status 2 with the usage text.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string_view name; // with the leading "--"
    bool takesValue;
};

// The options and operands of one subcommand. An option is "--name VALUE" or
// "--name=VALUE"; a value may begin with "-" (negative numbers). "--" ends the
// options. An option not in the list, or given twice, is a usage error.
class ParsedArgs {
public:
    ParsedArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs);

    // Exactly the operands named (e.g. {"TANK.chc", "OUT.txt"}), else a usage error.
    const std::vector<std::string>& Operands(const std::vector<std::string_view>& names) const;
    bool Has(std::string_view option) const { return m_values.contains(std::string(option)); }
    std::optional<std::string> Value(std::string_view option) const;

private:
    std::vector<std::string> m_operands;
    std::map<std::string, std::string, std::less<>> m_values; // flags map to ""
};

// A finite decimal number (std::from_chars, an optional leading "+"); "inf",
// "nan", an empty text or trailing characters are usage errors.
double ParseNumber(std::string_view option, std::string_view text);

// One of the program's lists: an entry is named by its index, its list text
// (UTF-8, as the form shows it) or its ASCII short name (any case).
struct ChoiceList {
    const char* what; // for messages: "length unit"
    const char* const* texts;
    const char* const* shortNames;
    int count;
};

extern const ChoiceList kLengthUnits; // also diameter and height units
extern const ChoiceList kDensityUnits;
extern const ChoiceList kVolumeUnits;
extern const ChoiceList kMassUnits;
extern const ChoiceList kStepKinds;

// The value-unit list of a step or query kind, nullptr for a kind outside 0..2.
const ChoiceList* ValueUnitList(int nKind);

// The index that text names in list, else a usage error naming the option.
int ParseChoice(const ChoiceList& list, std::string_view option, std::string_view text);

// "0 毫米 mm, 1 厘米 cm, ...": a list for the help text.
std::string DescribeChoices(const ChoiceList& list);
