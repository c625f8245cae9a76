// Speed of the table engine against the algorithm as first written down
// (three evaluations per halving, one fprintf per row).
//
//   cmake --build build --target bench_core && build/bench/core/bench_core
//
// BM_ExportMillionRows prints the speed-up of one run as the counter "speedup"
// and fails when the two files differ in a single byte.
#include "LiteralAlgorithm.h"
#include "TempDir.h"
#include "TextExport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Horizontal tank, D 2000 mm, L 5000 mm, density 0.8 kg/L, stepped by volume:
// 17802.358 L of capacity in steps of 0.0178023 L is 1,000,002 rows.
ExportForm MillionRowForm()
{
    // Only the fields the export reads are set; everything else keeps the value a default
    // ExportForm gives it.
    ExportForm form;
    form.strName = "bench";
    form.tank.nShape = 1;
    form.tank.dLength = 5000;
    form.tank.dDiameter = 2000;
    form.tank.dDensity = 0.8;
    form.tank.nKind = kKindVolume;
    form.dStep = 0.0178023;
    return form;
}

// Converts a steady_clock duration to seconds as a double, so 1500 ms becomes 1.5.
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Produces the same file as the fast path: the same header from TextExportHeader, then rows from
// the literal writer, so a byte difference can only come from the rows. "wb" keeps line ends
// untranslated for the byte comparison.
void WriteLiteral(const std::filesystem::path& path, const ExportForm& form)
{
    std::FILE* fp = std::fopen(path.string().c_str(), "wb");
    const std::string header = TextExportHeader(form);
    std::fwrite(header.data(), 1, header.size(), fp);
    // The calculator and the table plan come from the same working copy and step that
    // WriteTextExport receives, so both writers cover the same rows.
    const CTankCalc calc(MakeWorkingCopy(form.tank));
    literal::WriteRows(fp, calc, MakeTablePlan(calc, form.dStep));
    std::fclose(fp);
}

void BM_ExportMillionRows(benchmark::State& state)
{
    const ExportForm form = MillionRowForm();
    // The benchmark's argument is the thread count handed to WriteTextExport; it is registered for
    // 1 and 2.
    const unsigned threads = static_cast<unsigned>(state.range(0));
    TempDir dir;
    double literalSeconds = 0, fastSeconds = 0;
    // Iterations(1) makes the body run once, so both timings and the files compared below come
    // from that single run.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        WriteLiteral(dir / "literal.txt", form);
        auto t1 = std::chrono::steady_clock::now();
        const ExportResult r = WriteTextExport(dir / "fast.txt", form, threads);
        auto t2 = std::chrono::steady_clock::now();
        if (!r.written) {
            state.SkipWithError("export failed");
            return;
        }
        literalSeconds = Seconds(t1 - t0);
        fastSeconds = Seconds(t2 - t1);
        // With UseManualTime only the fast export's time is reported as the benchmark time; the
        // literal time appears only in the counters.
        state.SetIterationTime(fastSeconds);
    }
    // Both files are read whole after the loop; on any difference the run is marked as an error
    // and no counters are set.
    if (TempDir::Read(dir / "literal.txt") != TempDir::Read(dir / "fast.txt")) {
        state.SkipWithError("the files differ");
        return;
    }
    state.counters["rows"] = static_cast<double>(TableJob(form.tank, form.dStep).RowCount());
    state.counters["literal_s"] = literalSeconds;
    state.counters["fast_s"] = fastSeconds;
    // For example, a literal time of 12 s and a fast time of 1.5 s give a speedup of 8.
    state.counters["speedup"] = literalSeconds / fastSeconds;
}
BENCHMARK(BM_ExportMillionRows)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AllRowsMillion(benchmark::State& state)
{
    const ExportForm form = MillionRowForm();
    for (auto _ : state) {
        const TableJob job(form.tank, form.dStep);
        // Measures only computing every row into memory, with no text or file; DoNotOptimize keeps
        // the result from being discarded.
        benchmark::DoNotOptimize(job.AllRows());
    }
}
BENCHMARK(BM_AllRowsMillion)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LevelSearch(benchmark::State& state)
{
    TankInput in = MillionRowForm().tank;
    const CTankCalc calc(MakeWorkingCopy(in));
    // Argument 3 selects the literal search and 1 selects the calculator's own.
    const bool literalSearch = state.range(0) == 3;
    double v = 0;
    for (auto _ : state) {
        // v advances by 17.3 L and wraps to 0 past 17800, just under the 17802.358 L capacity, so
        // about 1029 different queries stay inside the tank.
        v += 17.3;
        if (v > 17800)
            v = 0;
        benchmark::DoNotOptimize(literalSearch ? literal::CalcLevel(calc, v) : calc.CalcLevel(v));
    }
    state.SetLabel(literalSearch ? "three evaluations per halving" : "one evaluation per halving");
}
BENCHMARK(BM_LevelSearch)->Arg(3)->Arg(1);

void BM_CellText(benchmark::State& state)
{
    char buf[512];
    double v = 1234.5678;
    for (auto _ : state) {
        v += 0.37;
        // Argument 0 times snprintf and 1 times AppendFixed2, both as width 10 with two decimals;
        // v changes each time so the text differs.
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%10.2f", v));
        else
            benchmark::DoNotOptimize(AppendFixed2(buf, v, 10));
    }
    state.SetLabel(state.range(0) == 0 ? "snprintf" : "to_chars");
}
BENCHMARK(BM_CellText)->Arg(0)->Arg(1);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
