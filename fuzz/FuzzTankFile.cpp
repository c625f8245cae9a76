// Arbitrary bytes through the tank file reader, then everything that may be
// done with an accepted record: plan and walk (bounded by the row cap) for each
// step kind, rows, queries, the export's heading and the name.
#include "TankFile.h"
#include "TextExport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    TankData record = NewTankData();
    if (ParseTankFile(bytes, size, record) != TankFileStatus::Accepted)
        return 0;
    (void)TankName(record);

    for (int kind = -1; kind <= 3; ++kind) {
        TankInput input = InputFromRecord(record);
        if (kind >= 0)
            input.nKind = kind == 3 ? record.nKind : kind;
        const TableJob job(input, record.dStep);
        if (job.Error() == CalcError::None && job.RowCount() > 0) {
            // The first and the last rows, through the fast path and the plain one.
            const std::size_t n = std::min<std::size_t>(job.RowCount(), 32);
            std::vector<TableRow> rows(n);
            SearchCache cache;
            job.ComputeRows(0, n, rows.data(), cache);
            job.ComputeRows(job.RowCount() - n, n, rows.data(), cache);
            const TableRow plain = ComputeRow(job.Calc(), job.SteppedValue(0), job.Plan().dLevelFactor);
            (void)CellText(plain.dLevel);
            (void)CellText(rows[0].dMass);
        }
        if (CheckInput(input) == CalcError::None) {
            ExportForm form;
            form.strName = TankName(record);
            form.tank = input;
            form.dStep = record.dStep;
            (void)TextExportHeader(form);
        }
        TableRow row;
        if (RunQuery(input, record.dStep, row) == CalcError::None)
            (void)QueryText(row.dVolume);
    }
    return 0;
}
