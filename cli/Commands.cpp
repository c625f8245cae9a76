/*
 * Runs the five subcommands on top of the tank-file reader, the table engine and the text export.
 * Each one parses its arguments with ParsedArgs, reads the tank through ReadTank, and throws
 * Refusal with a UTF-8 message when the system cannot go on; problems with the command line come
 * up as UsageError. Standard output goes through Print and ends with FinishOutput, so a write
 * error becomes a refusal. table and export share FormFromFile to lay --kind, --unit and --step
 * over the stored values, and new builds a record and writes it through a temporary file that is
 * renamed into place.
 */
#include "Commands.h"

#include "CommandLine.h"
#include "Cp936.h"
#include "TankFile.h"
#include "TankTable.h"
#include "TextExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {

// The refusal text used when the reader rejects a file as not being a tank record.
constexpr char kNotATankFile[] = "非贮槽文件或文件损坏！";

// Wraps the path in full-width quotation marks for the Chinese messages.
std::string QuotedPath(const std::string& path)
{
    return "“" + path + "”";
}

// Marked noreturn so callers need no return statement after the call.
[[noreturn]] void RefuseCalc(CalcError error)
{
    throw Refusal(CalcErrorMessage(error));
}

[[noreturn]] void RefuseWrite(const std::string& path, const std::string& cause)
{
    throw Refusal("无法写入文件 " + QuotedPath(path) + "：" + cause);
}

// Standard output, checked: a failed write (a full disk, a closed pipe) is a refusal.
void Print(std::string_view text)
{
    // stdout is buffered, so a failure may only show up at a later flush; FinishOutput catches
    // that case.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw Refusal(std::string("无法写入标准输出：") + std::strerror(errno));
}

void FinishOutput()
{
    // fflush writes out what is buffered, and ferror catches an error left by an earlier write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Refusal(std::string("无法写入标准输出：") + std::strerror(errno));
}

TankData ReadTank(const std::string& path)
{
    TankData record = NewTankData();
    const TankFileResult result = ReadTankFile(path, record);
    // NotOpened falls out of the switch to the refusal that carries the reader's cause.
    switch (result.status) {
    case TankFileStatus::Accepted: return record;
    case TankFileStatus::Rejected: throw Refusal(kNotATankFile);
    case TankFileStatus::NotOpened: break;
    }
    throw Refusal("无法打开文件 " + QuotedPath(path) + "：" + result.cause);
}

// A double as the form's edit fields show it.
std::string FieldText(double value)
{
    char buf[64];
    // "%.15g" drops trailing zeros, so 2000 prints as "2000" and 0.8 as "0.8".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

// The list text of an index from a file, which may lie outside the list.
std::string UnitText(const ChoiceList* list, std::int32_t index)
{
    // Unit indexes are stored in the file as plain integers; a null list or an index out of range
    // gives an "invalid" text with the number rather than indexing the list.
    if (list && index >= 0 && index < list->count)
        return list->texts[index];
    return "单位索引 " + std::to_string(index) + "（无效）";
}

// The form's values of a tank file, with the table options applied:
// --kind, --unit and --step replace the stored step kind, unit and step.
// A kind other than the stored one starts at its first unit, as the form's
// step-kind list does; the step stays.
ExportForm FormFromFile(const TankData& record, const ParsedArgs& parsed)
{
    ExportForm form;
    form.strName = TankName(record);
    form.tank = InputFromRecord(record);
    form.dStep = record.dStep;
    TankInput& tank = form.tank;
    // --kind is applied before --unit so the unit is parsed against the unit list of the final
    // kind.
    if (const auto kind = parsed.Value("--kind")) {
        const int k = ParseChoice(kStepKinds, "--kind", *kind);
        // Giving the stored kind again keeps the stored unit index.
        if (k != tank.nKind) {
            tank.nKind = k;
            tank.nValueUnit = 0;
        }
    }
    if (const auto unit = parsed.Value("--unit")) {
        const ChoiceList* units = ValueUnitList(tank.nKind);
        // A stored kind outside 0..2 has no unit list, so --unit is refused with NoKind.
        if (!units)
            RefuseCalc(CalcError::NoKind);
        tank.nValueUnit = ParseChoice(*units, "--unit", *unit);
    }
    if (const auto step = parsed.Value("--step"))
        form.dStep = ParseNumber("--step", *step);
    return form;
}

// Shared by table and export; table adds --csv.
const std::vector<OptionSpec> kTableOptions = {{"--kind", true}, {"--unit", true}, {"--step", true}};

// Rows as text: "%10.2f %10.2f %10.2f" or, for CSV, "%.2f,%.2f,%.2f", each with "\n".
void AppendRowTexts(std::string& out, const TableRow* rows, std::size_t count, bool csv)
{
    // Width 0 means no padding, so CSV cells are as short as possible.
    const int width = csv ? 0 : 10;
    const char separator = csv ? ',' : ' ';
    // Room for three cells of up to 400 characters each; "%.2f" of the largest double is about 312
    // characters.
    char line[3 * 400];
    for (std::size_t i = 0; i < count; ++i) {
        char* p = AppendFixed2(line, rows[i].dLevel, width);
        *p++ = separator;
        p = AppendFixed2(p, rows[i].dVolume, width);
        *p++ = separator;
        p = AppendFixed2(p, rows[i].dMass, width);
        *p++ = '\n';
        // Appends only the filled part of the buffer, from line up to p.
        out.append(line, p);
    }
}

// The rows in order, computed block by block on every core.
void PrintRows(const TableJob& job, bool csv)
{
    const unsigned threads = TableJob::DefaultThreads();
    constexpr std::size_t kBlockRows = 16384;
    // Each slot owns one block of rows and one text string; the first callback fills the slot's
    // buffers and the second prints its text.
    std::vector<std::vector<TableRow>> rows(threads, std::vector<TableRow>(kBlockRows));
    std::vector<std::string> texts(threads);
    job.RunInBlocks(
        threads, kBlockRows,
        [&](unsigned slot, std::size_t first, std::size_t count, SearchCache& cache) {
            job.ComputeRows(first, count, rows[slot].data(), cache);
            // clear keeps the string's capacity, so its memory is reused from block to block.
            texts[slot].clear();
            AppendRowTexts(texts[slot], rows[slot].data(), count, csv);
        },
        [&](unsigned slot) {
            Print(texts[slot]);
            return true;
        });
}

// Writes the file through a temporary one beside it, so that a failure
// leaves an existing file whole.
void WriteTankFileAt(const std::string& path, const TankData& data)
{
    // The process id keeps two processes writing the same path apart: "a.chc" becomes something
    // like "a.chc.tmp-4242".
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // errno is reset so a stale value is not reported; EIO stands in when the stream fails without
    // setting errno.
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        RefuseWrite(path, std::strerror(errno ? errno : EIO));
    bool ok = WriteTankFile(out, data);
    // Saved before close, which can change errno.
    const int writeErrno = errno;
    out.close();
    // close flushes the stream, and a failure there sets failbit, which counts as a failed write.
    ok = ok && !out.fail();
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::error_code ignored;
        // The error from removing the temporary file is ignored so that the original cause is the
        // one reported.
        std::filesystem::remove(temp, ignored);
        RefuseWrite(path, ec ? ec.message() : std::strerror(writeErrno ? writeErrno : EIO));
    }
}

} // namespace

void ShowCommand(const std::vector<std::string>& args)
{
    // show accepts no options, so any "--name" argument is an unknown-option error.
    const ParsedArgs parsed(args, {});
    const TankData d = ReadTank(parsed.Operands({"TANK.chc"})[0]);
    std::string out;
    // The name is stored as code page 936 and is converted so the terminal receives UTF-8.
    out += "贮槽名称：" + Cp936ToUtf8(TankName(d)) + "\n";
    out += std::string("贮槽外观：") + g_ShapeNames[d.bHorizontal ? 1 : 0] + "\n";
    out += "贮槽长度：" + FieldText(d.dLength) + " " + UnitText(&kLengthUnits, d.nLengthUnit) + "\n";
    out += "贮槽直径：" + FieldText(d.dDiameter) + " " + UnitText(&kLengthUnits, d.nDiameterUnit) + "\n";
    out += "液体密度：" + FieldText(d.dDensity) + " " + UnitText(&kDensityUnits, d.nDensityUnit) + "\n";
    const ChoiceList* units = ValueUnitList(d.nKind);
    // ValueUnitList is non-null only for kinds 0..2, so g_StepKindNames is indexed only for a
    // valid kind.
    out += "步长类型：" + (units ? std::string(g_StepKindNames[d.nKind])
                                 : "类型索引 " + std::to_string(d.nKind) + "（无效）") + "\n";
    out += "计算步长：" + FieldText(d.dStep) + " " + UnitText(units, d.nValueUnit) + "\n";
    Print(out);
    FinishOutput();
}

void TableCommand(const std::vector<std::string>& args)
{
    std::vector<OptionSpec> specs = kTableOptions;
    specs.push_back({"--csv", false});
    const ParsedArgs parsed(args, specs);
    const std::string& path = parsed.Operands({"TANK.chc"})[0];
    const TankData record = ReadTank(path);
    const ExportForm form = FormFromFile(record, parsed);
    const TableJob job(form.tank, form.dStep);
    // The job is checked before anything is printed, so a refused table prints nothing, not even
    // the CSV header.
    if (job.Error() != CalcError::None)
        RefuseCalc(job.Error());
    const bool csv = parsed.Has("--csv");
    if (csv)
        Print("level_mm,volume_L,mass_kg\n");
    PrintRows(job, csv);
    FinishOutput();
}

void ExportCommand(const std::vector<std::string>& args)
{
    const ParsedArgs parsed(args, kTableOptions);
    const auto& operands = parsed.Operands({"TANK.chc", "OUT.txt"});
    const ExportForm form = FormFromFile(ReadTank(operands[0]), parsed);
    const ExportResult result = WriteTextExport(operands[1], form);
    // The calculation error is checked first; only then does a failed write become a refusal
    // naming the output path.
    if (result.error != CalcError::None)
        RefuseCalc(result.error);
    if (!result.written)
        RefuseWrite(operands[1], result.cause);
}

void QueryCommand(const std::vector<std::string>& args)
{
    const ParsedArgs parsed(args, {{"--height", true}, {"--volume", true}, {"--mass", true}, {"--unit", true}});
    const std::string& path = parsed.Operands({"TANK.chc"})[0];
    constexpr const char* kKindOptions[] = {"--height", "--volume", "--mass"};
    // kKindOptions lists the kinds in kStepKinds order, so k is also the kind index. Exactly one
    // of them must be given.
    int kind = -1;
    for (int k = 0; k < 3; ++k) {
        if (!parsed.Has(kKindOptions[k]))
            continue;
        if (kind >= 0)
            throw UsageError("give only one of --height, --volume, --mass");
        kind = k;
    }
    if (kind < 0)
        throw UsageError("query needs one of --height, --volume, --mass");
    // Value exists here because Has was true for this option.
    const double q = ParseNumber(kKindOptions[kind], *parsed.Value(kKindOptions[kind]));
    const auto unit = parsed.Value("--unit");
    // kind is in 0..2 at this point, so ValueUnitList returns a list; without --unit the unit
    // index is 0.
    const int nUnit = unit ? ParseChoice(*ValueUnitList(kind), "--unit", *unit) : 0;

    // The stored step kind and unit are replaced by those of the query.
    TankInput input = InputFromRecord(ReadTank(path));
    input.nKind = kind;
    input.nValueUnit = nUnit;
    TableRow row;
    if (const CalcError error = RunQuery(input, q, row); error != CalcError::None)
        RefuseCalc(error);
    Print(QueryText(row.dLevel) + " " + QueryText(row.dVolume) + " " + QueryText(row.dMass) + "\n");
    FinishOutput();
}

void NewCommand(const std::vector<std::string>& args)
{
    const ParsedArgs parsed(args, {{"--name", true},         {"--vertical", false},     {"--horizontal", false},
                                   {"--length", true},       {"--diameter", true},      {"--density", true},
                                   {"--step", true},         {"--kind", true},          {"--length-unit", true},
                                   {"--diameter-unit", true}, {"--density-unit", true}, {"--step-unit", true}});
    const std::string& path = parsed.Operands({"TANK.chc"})[0];
    if (parsed.Has("--vertical") && parsed.Has("--horizontal"))
        throw UsageError("give only one of --vertical, --horizontal");

    TankData d = NewTankData();
    if (const auto name = parsed.Value("--name"))
        SetTankName(d, Utf8ToCp936(*name));
    // --horizontal changes nothing here: it is accepted only for the conflict check, and the shape
    // stays as NewTankData set it.
    if (parsed.Has("--vertical"))
        d.bHorizontal = 0;
    const auto number = [&](const char* option, double& field) {
        if (const auto text = parsed.Value(option))
            field = ParseNumber(option, *text);
    };
    number("--length", d.dLength);
    number("--diameter", d.dDiameter);
    number("--density", d.dDensity);
    number("--step", d.dStep);
    const auto choice = [&](const char* option, const ChoiceList& list, std::int32_t& field) {
        if (const auto text = parsed.Value(option))
            field = ParseChoice(list, option, *text);
    };
    // --kind is parsed before --step-unit so that the unit is chosen from the final kind's list.
    choice("--kind", kStepKinds, d.nKind);
    choice("--length-unit", kLengthUnits, d.nLengthUnit);
    choice("--diameter-unit", kLengthUnits, d.nDiameterUnit);
    choice("--density-unit", kDensityUnits, d.nDensityUnit);
    choice("--step-unit", *ValueUnitList(d.nKind), d.nValueUnit);
    // The file is written only after every option has parsed, so a usage error leaves any existing
    // file as it was.
    WriteTankFileAt(path, d);
}
