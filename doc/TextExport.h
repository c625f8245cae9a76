// The text export: the table of a form's values, headed by the tank's name,
// shape, length, diameter and density, as code page 936 text with CR LF line
// ends on every system. Rows stand two to a line; no line end follows the
// last row.
#pragma once

#include "TankTable.h"

#include <filesystem>
#include <string>

struct ExportForm {
    std::string strName; // code page 936 bytes, written whole
    TankInput tank;      // tank.nKind and tank.nValueUnit: step kind and step unit
    double dStep = 0;
};

struct ExportResult {
    CalcError error = CalcError::None; // the table was refused: nothing was written
    bool written = false;              // the whole file is on disk
    std::string cause;                 // why the file could not be opened or written
};

// The five heading lines and the column headings (no line end after them).
// The input's units must be valid (CheckInput).
std::string TextExportHeader(const ExportForm& form);

// Computes the table (refused before the file is touched), then writes the
// file. A file that cannot be opened or written completely is reported, and
// an incomplete file is removed. threads: 0 uses every core.
ExportResult WriteTextExport(const std::filesystem::path& path, const ExportForm& form, unsigned threads = 0);

// The whole export in memory (for small tables and tests).
ExportResult TextExportBytes(const ExportForm& form, std::string& out);
