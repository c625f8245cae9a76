/*
 * Turns a form's input into a checked query result or a table of rows. TableJob validates the
 * input, builds a TablePlan and walks the running sum once, counting rows and storing a checkpoint
 * every kCheckpointEvery rows; any row range can then be recomputed from its nearest checkpoint
 * with exactly the same sums. For horizontal volume or mass steps each row's level comes from a
 * bisection through a per-thread SearchCache, which reuses nodes shared with the previous search.
 * RunInBlocks spreads consecutive blocks of rows over threads and hands them back in row order;
 * the text helpers format the results.
 */
#include "TankTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

// SteppedValue does at most 4095 additions per call; 10,000,000 rows need 2442 checkpoints.
constexpr std::size_t kCheckpointEvery = 4096;

bool SameBits(double a, double b)
{
    // Comparing bits makes 0.0 and -0.0 different, so a cached node matches only an identical
    // interval.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

const char* CalcErrorMessage(CalcError error)
{
    switch (error) {
    case CalcError::None: return "";
    case CalcError::ZeroValue: return "请输入非零数据!";
    case CalcError::NoKind: return "未选择步长或查询的类型（高度、体积或质量），无法计算。";
    case CalcError::BadUnit: return "有单位未选择或无效，请重新选择单位后再计算。";
    case CalcError::NotFinite: return "数据不是有限的数值（无穷大或非数），无法计算。";
    case CalcError::TooManyRows: return "计算结果将超过 10000000 行，请增大计算步长。";
    case CalcError::EndlessWalk: return "计算步长无效：步长必须为正数，且能使计算到达满液位。";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

TankInput InputFromRecord(const TankData& data)
{
    TankInput in;
    // Any non-zero bHorizontal becomes shape 1; name, step, gap and reserved bytes are not
    // carried.
    in.nShape = data.bHorizontal ? 1 : 0;
    in.dLength = data.dLength;
    in.dDiameter = data.dDiameter;
    in.dDensity = data.dDensity;
    in.nLengthUnit = data.nLengthUnit;
    in.nDiameterUnit = data.nDiameterUnit;
    in.nDensityUnit = data.nDensityUnit;
    in.nKind = data.nKind;
    in.nValueUnit = data.nValueUnit;
    return in;
}

bool PassesNonZeroTest(double a, double b, double c, double d)
{
    // NaN compares unequal to zero and passes here; CheckInput refuses it afterwards. -0.0 fails.
    return a != 0 && b != 0 && c != 0 && d != 0;
}

TankData MakeWorkingCopy(const TankInput& input)
{
    TankData data;
    std::memset(&data, 0, sizeof data);
    // Any nShape other than 1 gives a vertical tank.
    data.bHorizontal = input.nShape == 1 ? 1 : 0;
    data.nKind = input.nKind;
    data.dLength = input.dLength;
    data.dDiameter = input.dDiameter;
    data.dDensity = input.dDensity;
    data.nLengthUnit = input.nLengthUnit;
    data.nDiameterUnit = input.nDiameterUnit;
    data.nDensityUnit = input.nDensityUnit;
    data.nValueUnit = input.nValueUnit;
    return data;
}

CalcError CheckInput(const TankInput& input)
{
    // The kind is checked first because the valid value units depend on it.
    if (ValueUnitCount(input.nKind) == 0)
        return CalcError::NoKind;
    if (!IsValidUnit4(input.nLengthUnit) || !IsValidUnit4(input.nDiameterUnit) ||
        !IsValidUnit4(input.nDensityUnit) || !IsValidValueUnit(input.nKind, input.nValueUnit))
        return CalcError::BadUnit;
    if (!std::isfinite(input.dLength) || !std::isfinite(input.dDiameter) || !std::isfinite(input.dDensity))
        return CalcError::NotFinite;
    return CalcError::None;
}

TablePlan MakeTablePlan(const CTankCalc& calc, double dStep)
{
    const TankData& data = calc.Data();
    TablePlan plan;
    // For a height step the limit is the full level in the level unit, and the step is taken to
    // millimetres and then into the level unit: a vertical tank with the length in unit 3 stepped
    // by 500 in unit 0 gets increments of 500 * 1 / 1000 = 0.5.
    plan.dLevelFactor = LevelFactor(data);
    const double H = FullLevel(data);
    const int u = data.nValueUnit;
    switch (data.nKind) {
    case kKindHeight:
        plan.dLimit = H;
        plan.dIncrement = (dStep * g_HeightFactor[u]) / plan.dLevelFactor;
        break;
    case kKindVolume:
        // The capacity in litres divided by the step unit's factor, e.g. 17802.358 L in unit 2
        // gives a limit of 17.802358.
        plan.dLimit = calc.CalcVolume(H) / g_VolumeFactor[u];
        plan.dIncrement = dStep;
        break;
    case kKindMass:
        plan.dLimit = calc.CalcMass(H) / g_MassFactor[u];
        plan.dIncrement = dStep;
        break;
    default:
        break;
    }
    return plan;
}

TableRow ComputeRow(const CTankCalc& calc, double v, double f)
{
    TableRow row;
    row.dLevel = calc.CalcLevel(v);
    // CalcLevel returns millimetres and CalcVolume expects the level unit, hence the division by
    // f.
    const double h = row.dLevel / f;
    row.dVolume = calc.CalcVolume(h);
    row.dMass = calc.CalcMass(h);
    return row;
}

CalcError RunQuery(const TankInput& input, double q, TableRow& row)
{
    if (!PassesNonZeroTest(input.dDiameter, input.dLength, input.dDensity, q))
        return CalcError::ZeroValue;
    if (const CalcError e = CheckInput(input); e != CalcError::None)
        return e;
    if (!std::isfinite(q))
        return CalcError::NotFinite;
    const CTankCalc calc(MakeWorkingCopy(input));
    const double f = LevelFactor(calc.Data());
    // Heights are put into the level unit here; volume and mass go in raw because CalcLevel
    // applies their unit factor itself.
    const double x = input.nKind == kKindHeight ? (q * g_HeightFactor[input.nValueUnit]) / f : q;
    const TableRow result = ComputeRow(calc, x, f);
    if (!std::isfinite(result.dLevel) || !std::isfinite(result.dVolume) || !std::isfinite(result.dMass))
        return CalcError::NotFinite; // e.g. a value so large that the level overflows
    row = result;
    return CalcError::None;
}

double SearchCache::LevelOf(const CTankCalc& calc, double target, double fEmpty, double fFull)
{
    const TankData& data = calc.Data();
    const bool mass = data.nKind == kKindMass;
    const double rho = data.dDensity;
    const double fRho = g_DensityFactor[data.nDensityUnit];
    // While the search follows the previous path, each node with the same depth and the same lo
    // and hi (hence the same mid) returns its stored value; at the first difference the path is
    // cut to that depth and every later node is evaluated and appended.
    bool onPath = true;
    const auto f = [&](double mid, double lo, double hi, int depth) {
        const auto d = static_cast<std::size_t>(depth);
        if (onPath && d < m_path.size() && SameBits(m_path[d].lo, lo) && SameBits(m_path[d].hi, hi))
            return m_path[d].fMid;
        onPath = false;
        const double v = calc.CalcVolume(mid);
        // CalcMass is CalcVolume * density * factor, multiplied in that order.
        const double value = mass ? v * rho * fRho : v;
        m_path.resize(d);
        m_path.push_back({lo, hi, value});
        return value;
    };
    // Multiplying by the diameter factor gives millimetres, as CalcLevel's horizontal branch does.
    return BisectLevel(data.dDiameter, target, fEmpty, fFull, f) * g_DiameterFactor[data.nDiameterUnit];
}

TableJob::TableJob(const TankInput& input, double dStep) : m_calc(MakeWorkingCopy(input))
{
    if (!PassesNonZeroTest(input.dDiameter, input.dLength, input.dDensity, dStep)) {
        m_error = CalcError::ZeroValue;
        return;
    }
    if (m_error = CheckInput(input); m_error != CalcError::None)
        return;
    if (!std::isfinite(dStep)) {
        m_error = CalcError::NotFinite;
        return;
    }
    m_plan = MakeTablePlan(m_calc, dStep);
    const double limit = m_plan.dLimit;
    const double inc = m_plan.dIncrement;
    if (!std::isfinite(limit) || !std::isfinite(inc)) {
        m_error = CalcError::NotFinite;
        return;
    }
    // A negative limit yields zero rows and no error.
    if (0.0 > limit)
        return; // the walk ends before its first row
    // Only a negative increment is left here, since zero steps already fail the zero test.
    if (!(inc > 0)) {
        m_error = CalcError::EndlessWalk;
        return;
    }
    // A quick refusal before walking; the + 1 allows for the row at 0.
    if (limit / inc > static_cast<double>(kMaxTableRows) + 1) {
        m_error = CalcError::TooManyRows;
        return;
    }
    std::size_t n = 0;
    // Example: limit 3000 and increment 500 visit 0, 500, ..., 3000, giving seven rows.
    for (double v = 0.0; v <= limit;) {
        if (n % kCheckpointEvery == 0)
            m_checkpoints.push_back(v);
        if (++n > kMaxTableRows) {
            m_error = CalcError::TooManyRows;
            m_checkpoints.clear();
            return;
        }
        const double next = v + inc;
        // Once the increment is smaller than half the spacing of doubles near v, the sum stops
        // growing and the walk would never end.
        if (next == v) {
            m_error = CalcError::EndlessWalk;
            m_checkpoints.clear();
            return;
        }
        v = next;
    }
    m_rows = n;

    const TankData& data = m_calc.Data();
    m_searches = data.bHorizontal && (data.nKind == kKindVolume || data.nKind == kKindMass);
    if (m_searches) {
        const double D = data.dDiameter;
        // Computed once for all searches, where CalcLevel evaluates both ends on every call.
        m_fEmpty = data.nKind == kKindMass ? m_calc.CalcMass(0.0) : m_calc.CalcVolume(0.0);
        m_fFull = data.nKind == kKindMass ? m_calc.CalcMass(D) : m_calc.CalcVolume(D);
    }
}

double TableJob::SteppedValue(std::size_t i) const
{
    double v = m_checkpoints[i / kCheckpointEvery];
    // Repeated addition from the checkpoint gives the walk's running sum bit for bit; i *
    // increment could round differently.
    for (std::size_t k = i % kCheckpointEvery; k > 0; --k)
        v = v + m_plan.dIncrement;
    return v;
}

void TableJob::ComputeRows(std::size_t first, std::size_t count, TableRow* out, SearchCache& cache) const
{
    if (count == 0)
        return;
    const TankData& data = m_calc.Data();
    const double f = m_plan.dLevelFactor;
    // Searches take their target in litres or kilograms; this factor is unused otherwise.
    const double valueFactor = m_searches ? ValueUnitFactors(data.nKind)[data.nValueUnit] : 0.0;
    const double rho = data.dDensity;
    const double fRho = g_DensityFactor[data.nDensityUnit];
    double v = SteppedValue(first);
    for (std::size_t i = 0; i < count; ++i) {
        TableRow& row = out[i];
        row.dLevel = m_searches ? cache.LevelOf(m_calc, v * valueFactor, m_fEmpty, m_fFull) : m_calc.CalcLevel(v);
        const double h = row.dLevel / f;
        row.dVolume = m_calc.CalcVolume(h);
        // Volume times density times factor, in CalcMass's order, so the mass equals ComputeRow's
        // CalcMass(h).
        row.dMass = row.dVolume * rho * fRho;
        v = v + m_plan.dIncrement;
    }
}

unsigned TableJob::DefaultThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

bool TableJob::RunInBlocks(unsigned threads, std::size_t blockRows, const Produce& produce,
                           const Consume& consume) const
{
    if (threads == 0)
        threads = DefaultThreads();
    // A block size of 0 would leave first unchanged and loop forever.
    blockRows = std::max<std::size_t>(blockRows, 1);
    // Each slot keeps its cache across rounds; a stale path is harmless because nodes match only
    // on identical intervals.
    std::vector<SearchCache> caches(threads);
    for (std::size_t first = 0; first < m_rows;) {
        // One round: up to `threads` consecutive blocks, computed side by side.
        std::vector<std::pair<std::size_t, std::size_t>> blocks;
        for (unsigned s = 0; s < threads && first < m_rows; ++s) {
            const std::size_t count = std::min(blockRows, m_rows - first);
            blocks.emplace_back(first, count);
            first += count;
        }
        std::vector<std::thread> workers;
        for (unsigned s = 1; s < blocks.size(); ++s)
            workers.emplace_back([&, s] { produce(s, blocks[s].first, blocks[s].second, caches[s]); });
        // Slot 0 runs on the calling thread; all workers are joined before any consume runs.
        produce(0, blocks[0].first, blocks[0].second, caches[0]);
        for (auto& w : workers)
            w.join();
        // Blocks of a round are consecutive, so consuming slots in order keeps row order; false
        // stops before later rounds.
        for (unsigned s = 0; s < blocks.size(); ++s)
            if (!consume(s))
                return false;
    }
    return true;
}

std::vector<TableRow> TableJob::AllRows() const
{
    std::vector<TableRow> rows(m_rows);
    const unsigned threads = DefaultThreads();
    // At least 4096 rows per block, otherwise an even split: 10,000,000 rows on 8 threads give
    // blocks of 1,250,000 and a single round.
    const std::size_t block = std::max<std::size_t>(4096, (m_rows + threads - 1) / threads);
    RunInBlocks(
        threads, block,
        [&](unsigned, std::size_t first, std::size_t count, SearchCache& cache) {
            ComputeRows(first, count, rows.data() + first, cache);
        },
        [](unsigned) { return true; });
    return rows;
}

char* AppendFixed2(char* p, double value, int width)
{
    char digits[400];
    // The largest double has 309 integer digits, so 400 bytes hold any value with two decimals.
    const auto res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    const auto len = static_cast<int>(res.ptr - digits);
    // Pads on the left up to width, as "%*.2f" does: 1570.8 with width 10 gives three spaces and
    // "1570.80". A width below the length adds nothing.
    for (int pad = width - len; pad > 0; --pad)
        *p++ = ' ';
    std::memcpy(p, digits, static_cast<std::size_t>(len));
    return p + len;
}

std::string CellText(double value)
{
    char buf[400];
    return std::string(buf, AppendFixed2(buf, value, 10));
}

std::string QueryText(double value)
{
    char buf[400];
    return std::string(buf, AppendFixed2(buf, value, 0));
}
