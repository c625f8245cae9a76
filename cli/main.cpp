// zelvon-calc: the tank engine on the command line, for batch and scripting use.
#include "CommandLine.h"
#include "Commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed at the top of the help and after every usage error.
constexpr char kUsage[] =
    "usage: zelvon-calc show TANK.chc\n"
    "       zelvon-calc table TANK.chc [--csv] [--kind K] [--unit U] [--step VALUE]\n"
    "       zelvon-calc export TANK.chc OUT.txt [--kind K] [--unit U] [--step VALUE]\n"
    "       zelvon-calc query TANK.chc (--height|--volume|--mass) VALUE [--unit U]\n"
    "       zelvon-calc new TANK.chc [--name TEXT] [--vertical|--horizontal]\n"
    "                   [--length VALUE] [--diameter VALUE] [--density VALUE] [--kind K] [--step VALUE]\n"
    "                   [--length-unit U] [--diameter-unit U] [--density-unit U] [--step-unit U]\n"
    "       zelvon-calc --help\n";

// The help is built from the usage text, fixed prose, and the lists taken from the ChoiceList
// tables through DescribeChoices, so the listed entries are the ones ParseChoice accepts.
std::string HelpText()
{
    std::string help = kUsage;
    help += R"(
Computes what a liquid storage tank holds: level (mm) against volume (L) and
mass (kg), from a Zelvon tank file (.chc).

Commands:
  show TANK.chc
      The tank's name, shape, length, diameter and density with their units,
      and the table's step kind, step unit and step as stored.
  table TANK.chc
      The result table from the empty tank to the full one: one row per line,
      level, volume and mass as "%10.2f", separated by one blank.
      --csv   a header line "level_mm,volume_L,mass_kg", then rows "%.2f,%.2f,%.2f".
  export TANK.chc OUT.txt
      Writes OUT.txt exactly as the application's text export does (code page
      936, CR LF line ends), with the name as stored in the file.
  query TANK.chc (--height|--volume|--mass) VALUE [--unit U]
      Level (mm), volume (L) and mass (kg) that belong to VALUE, on one line
      as three "%.2f" numbers separated by one blank. --unit is a unit of the
      query's kind; the default is 0 (mm, L or kg).
  new TANK.chc
      Writes a tank file; an existing file is replaced only once the new one
      is complete. Options not given keep the values of a new tank in the
      application: empty name, horizontal, length, diameter, density and
      step 0, step kind height, every unit index 0 (mm, kg/L, mm).
      --name TEXT                 UTF-8; stored as code page 936, cut to 39 bytes
                                  between characters; characters code page 936
                                  cannot hold become "?"
      --vertical | --horizontal   shape
      --length VALUE, --diameter VALUE, --density VALUE, --step VALUE
      --length-unit U, --diameter-unit U, --density-unit U
      --kind K, --step-unit U     step kind, and a unit of that kind

Options of table and export (they replace what the file stores):
  --kind K        step kind; a kind other than the stored one starts at its
                  unit 0 unless --unit is given, and the step stays
  --unit U        step unit, a unit of the step kind
  --step VALUE    step, in the step unit

Lists (an entry is given by its index, its list text or its short name):
)";
    // The lists appear in the help in this order.
    const ChoiceList* lists[] = {&kStepKinds, &kLengthUnits, &kDensityUnits, &kVolumeUnits, &kMassUnits};
    for (const ChoiceList* list : lists)
        help += "  " + std::string(list->what) + ": " + DescribeChoices(*list) + "\n";
    help += R"(  Length units serve for length, diameter and height; the step and query
  units are the height, volume or mass units of their kind.

VALUE is a finite decimal number such as 2000, 0.8 or -1.5e3.

Exit status: 0 success; 1 the input is refused (one message on standard
error); 2 usage error.
)";
    return help;
}

using Command = void (*)(const std::vector<std::string>&);

// Looks for an exact, case-sensitive match among the five names and returns nullptr for any other
// word.
Command FindCommand(std::string_view name)
{
    constexpr std::pair<std::string_view, Command> kCommands[] = {
        {"show", ShowCommand},     {"table", TableCommand}, {"export", ExportCommand},
        {"query", QueryCommand},   {"new", NewCommand},
    };
    for (const auto& [commandName, command] : kCommands)
        if (name == commandName)
            return command;
    return nullptr;
}

// "--help" or "-h" anywhere before "--" wins over everything else, even an unknown command or bad
// options. In "table x.chc --step -h" the help is shown, although the parser would have taken "-h"
// as the step value.
bool AsksForHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Skips the program name; std::min covers argc 0, where the range from argv to argv is empty.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    try {
        if (AsksForHelp(args)) {
            std::fputs(HelpText().c_str(), stdout);
            // The exit status is 1 when the help text cannot be flushed to standard output.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (args.empty())
            throw UsageError("missing command");
        const Command command = FindCommand(args[0]);
        if (!command)
            throw UsageError("unknown command '" + args[0] + "'");
        // The command receives only the arguments that follow its name.
        command(std::vector<std::string>(args.begin() + 1, args.end()));
        return 0;
    } catch (const UsageError& e) {
        // A usage error prints the message, the usage text and a pointer to --help, then exits
        // with 2.
        std::fprintf(stderr, "zelvon-calc: %s\n%sTry 'zelvon-calc --help' for more.\n", e.what(), kUsage);
        return 2;
    } catch (const Refusal& e) {
        // A refusal prints only its message, with no program prefix.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // Any other exception, such as the runtime_error thrown when iconv cannot open a
        // conversion, exits with 1 and carries the program prefix.
        std::fprintf(stderr, "zelvon-calc: %s\n", e.what());
        return 1;
    }
}
