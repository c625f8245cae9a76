// How a form's values become the rows of the result table, and a query its
// one result. Shared by Calculate, Query, the text export, printing and the
// command-line tool, so that every face computes the same numbers.
//
// Worked example (checked by the tests): a vertical tank of diameter 2000 mm,
// length 3000 mm, density 1 kg/L stepped by 500 mm gives seven rows, the row
// at 500.00 mm holding 1570.80 L and 1570.80 kg.
#pragma once

#include "TankCalc.h"
#include "TankData.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Why an action computes nothing.
enum class CalcError {
    None,
    ZeroValue,   // a tested value is exactly zero
    NoKind,      // step or query kind outside 0..2
    BadUnit,     // a unit index outside its list
    NotFinite,   // an infinite or NaN value, given or resulting
    TooManyRows, // the table would exceed kMaxTableRows
    EndlessWalk, // the step never reaches the limit
};

// The message the user sees (UTF-8, the program's Chinese).
const char* CalcErrorMessage(CalcError error);

inline constexpr std::size_t kMaxTableRows = 10'000'000;

// The values of a form that an action reads, after its controls are exchanged.
struct TankInput {
    int nShape = 1; // shape list index: 1 horizontal, anything else vertical
    double dLength = 0;
    double dDiameter = 0;
    double dDensity = 0;
    int nLengthUnit = 0;
    int nDiameterUnit = 0;
    int nDensityUnit = 0;
    int nKind = 0;      // step kind (table) or query kind (query)
    int nValueUnit = 0; // step unit (table) or query unit (query)
};

// The input of a record (a tank file or theTankData): shape, sizes, units, step kind and unit.
TankInput InputFromRecord(const TankData& data);

// The non-zero test: fails when any value compares equal to zero.
bool PassesNonZeroTest(double a, double b, double c, double d);

// The working copy of an action: name, step and reserved bytes left zero.
TankData MakeWorkingCopy(const TankInput& input);

// Everything but the zero test that makes an input unfit for calculation:
// a kind or unit index outside its table, a non-finite size or density.
CalcError CheckInput(const TankInput& input);

// One row: level in millimetres, volume in litres, mass in kilograms.
struct TableRow {
    double dLevel;
    double dVolume;
    double dMass;
};

struct TablePlan {
    double dLimit = 0;       // the largest stepped value, in the step's unit (level unit for heights)
    double dIncrement = 0;   // added to the running sum at each step
    double dLevelFactor = 1; // f: level unit to millimetres
};

// The plan of a table: height steps are turned into the level unit, volume
// and mass steps run up to the capacity in the step unit. The calculator's
// nKind must be 0..2 and its units valid (CheckInput).
TablePlan MakeTablePlan(const CTankCalc& calc, double dStep);

// The row of one stepped value: level = CalcLevel(v), then volume and mass at level / f.
TableRow ComputeRow(const CTankCalc& calc, double v, double f);

// Query: q in the query unit (nKind and nValueUnit of the input).
// Runs the zero test, the checks and the query; on success fills row. A
// result that is not a finite number is refused as NotFinite.
CalcError RunQuery(const TankInput& input, double q, TableRow& row);

// Remembers the path of the previous level search so that the next one, for a
// nearby target, reuses the function values of the nodes both pass through.
// One per thread; aligned so that two threads' caches never share a cache line.
class alignas(64) SearchCache {
public:
    double LevelOf(const CTankCalc& calc, double target, double fEmpty, double fFull);

private:
    struct Node {
        double lo, hi, fMid;
    };
    std::vector<Node> m_path;
};

// A table action from start to end: zero test on length, diameter, density
// and step, checks, plan, and the walk counted (and refused when endless or
// longer than kMaxTableRows) before any row is produced.
class TableJob {
public:
    TableJob(const TankInput& input, double dStep);

    CalcError Error() const { return m_error; }
    std::size_t RowCount() const { return m_rows; }
    const TablePlan& Plan() const { return m_plan; }
    const CTankCalc& Calc() const { return m_calc; }

    // The i-th stepped value of the walk (a running sum, exactly as walked).
    double SteppedValue(std::size_t i) const;

    // Rows first .. first + count - 1, bit for bit those of ComputeRow.
    void ComputeRows(std::size_t first, std::size_t count, TableRow* out, SearchCache& cache) const;

    // All rows, in order, in blocks of up to blockRows rows. produce(slot,
    // first, count, cache) runs on up to `threads` threads at once (0: as many
    // as the machine has); consume(slot) then runs on the calling thread for
    // each block in row order. Slots number the concurrent blocks 0..threads-1.
    using Produce = std::function<void(unsigned slot, std::size_t first, std::size_t count, SearchCache& cache)>;
    using Consume = std::function<bool(unsigned slot)>; // false stops the run
    bool RunInBlocks(unsigned threads, std::size_t blockRows, const Produce& produce, const Consume& consume) const;

    // All rows in a vector, computed on all cores.
    std::vector<TableRow> AllRows() const;

    static unsigned DefaultThreads();

private:
    CalcError m_error = CalcError::None;
    CTankCalc m_calc;
    TablePlan m_plan;
    std::size_t m_rows = 0;
    bool m_searches = false; // horizontal volume or mass steps: the level is searched
    double m_fEmpty = 0, m_fFull = 0;
    std::vector<double> m_checkpoints; // the stepped value of every kCheckpointEvery-th row
};

// Fixed-point texts identical to printf's "%*.2f", without printf's cost.
// AppendFixed2 writes at p and returns the end; p must have room for 330 bytes
// plus the width.
char* AppendFixed2(char* p, double value, int width);
std::string CellText(double value);  // "%10.2f": a cell of the form's table
std::string QueryText(double value); // "%.2f": a query result
