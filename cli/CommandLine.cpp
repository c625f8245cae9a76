/*
 * Turns the argument vector of one subcommand into options and operands, and turns option texts
 * into numbers or list indexes. ParsedArgs makes one pass over the arguments at construction and
 * checks each option against the caller's specs. Operands, Has and Value then only read what it
 * stored. ParseNumber and ParseChoice reject bad text with a UsageError that names the option and
 * quotes the text. The ChoiceList tables pair the shared list texts with short ASCII names by
 * index, and DescribeChoices prints them for the help text.
 */
#include "CommandLine.h"

#include "TankData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Short names are in the same index order as the matching list texts; the count given to each
// ChoiceList below must equal the array's length.
constexpr const char* kLengthShort[] = {"mm", "cm", "dm", "m"};
constexpr const char* kDensityShort[] = {"kg/L", "kg/m3", "t/m3", "g/mL"};
constexpr const char* kVolumeShort[] = {"L", "mL", "m3"};
constexpr const char* kMassShort[] = {"kg", "g", "t"};
constexpr const char* kKindShort[] = {"height", "volume", "mass"};

// Only A to Z are folded; ranges::equal also requires equal lengths, so "kg" does not match
// "kg/L".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

} // namespace

const ChoiceList kLengthUnits{"length unit", g_LengthUnitNames, kLengthShort, 4};
const ChoiceList kDensityUnits{"density unit", g_DensityUnitNames, kDensityShort, 4};
const ChoiceList kVolumeUnits{"volume unit", g_VolumeUnitNames, kVolumeShort, 3};
const ChoiceList kMassUnits{"mass unit", g_MassUnitNames, kMassShort, 3};
const ChoiceList kStepKinds{"step kind", g_StepKindNames, kKindShort, 3};

// The kind indexes follow kStepKinds: height, volume, mass.
const ChoiceList* ValueUnitList(int nKind)
{
    switch (nKind) {
    case kKindHeight: return &kLengthUnits;
    case kKindVolume: return &kVolumeUnits;
    case kKindMass: return &kMassUnits;
    default: return nullptr;
    }
}

ParsedArgs::ParsedArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not starting with "--" is an operand, including "-h" and "-5". After "--" every
        // argument is an operand.
        if (optionsEnded || !arg.starts_with("--")) {
            m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The name runs up to the first "=", or is the whole argument when there is none:
        // "--step=0.5" gives the name "--step" and the value "0.5".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const auto match = std::ranges::find(specs, std::string_view(name), &OptionSpec::name);
        if (match == specs.end())
            throw UsageError("unknown option " + Quoted(name));
        // Duplicates are checked before a value is taken, so "--step 1 --step 2" fails on the
        // second "--step".
        if (m_values.contains(name))
            throw UsageError("option " + Quoted(name) + " given twice");
        std::string value;
        // The separate form takes the next argument whatever it looks like, so in "--step -1" the
        // value is "-1".
        if (match->takesValue) {
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw UsageError("option " + Quoted(name) + " needs a value");
        } else if (eq != std::string::npos) {
            throw UsageError("option " + Quoted(name) + " takes no value");
        }
        // Flags store an empty value, so Has is true while Value returns "".
        m_values.emplace(name, std::move(value));
    }
}

const std::vector<std::string>& ParsedArgs::Operands(const std::vector<std::string_view>& names) const
{
    // names[m_operands.size()] is the first name with no operand: with names {"TANK.chc",
    // "OUT.txt"} and one operand the message is "missing OUT.txt".
    if (m_operands.size() < names.size())
        throw UsageError("missing " + std::string(names[m_operands.size()]));
    if (m_operands.size() > names.size())
        throw UsageError("unexpected argument " + Quoted(m_operands[names.size()]));
    return m_operands;
}

std::optional<std::string> ParsedArgs::Value(std::string_view option) const
{
    const auto it = m_values.find(option);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

double ParseNumber(std::string_view option, std::string_view text)
{
    std::string_view digits = text;
    // from_chars does not accept a leading "+", so it is removed first; a leading "-" is left for
    // from_chars to read.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reads "inf" and "nan", which isfinite then rejects. An overflow such as "1e999"
    // sets ec, and leftover text such as "2mm" leaves end short.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
        throw UsageError(std::string(option) + ": " + Quoted(text) + " is not a finite number");
    return value;
}

int ParseChoice(const ChoiceList& list, std::string_view option, std::string_view text)
{
    int index = -1;
    // Text that parses fully as an integer is taken as an index only. "7" in a four-entry list is
    // refused and is not tried as a name, while "kg/L" or "KG/L" reaches the name loop.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    const bool isIndex = !text.empty() && ec == std::errc{} && end == text.data() + text.size();
    if (isIndex && index >= 0 && index < list.count)
        return index;
    if (!isIndex) {
        for (int i = 0; i < list.count; ++i)
            if (text == list.texts[i] || EqualsIgnoringAsciiCase(text, list.shortNames[i]))
                return i;
    }
    throw UsageError(std::string(option) + ": " + Quoted(text) + " is not a " + list.what + " (" +
                     DescribeChoices(list) + ")");
}

// For kMassUnits this gives "0 <text> kg, 1 <text> g, 2 <text> t", each entry showing its index,
// list text and short name.
std::string DescribeChoices(const ChoiceList& list)
{
    std::string out;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0)
            out += ", ";
        out += std::to_string(i) + " " + list.texts[i] + " " + list.shortNames[i];
    }
    return out;
}
