// Runs the built zelvon-calc and collects what it did.
#pragma once

#include "TankData.h"
#include "TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1; // exit status, -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// zelvon-calc with these arguments; its standard output and error go through
// files in a folder of their own.
ToolRun RunTool(const std::vector<std::string>& args);

// A tank file holding the record, written by the file code (not by the tool).
void WriteRecord(const std::filesystem::path& path, const TankData& record);

// The record of a vertical tank: D = 2000 mm, L = 3000 mm, density 1 kg/L, height step 500 mm.
TankData VerticalTank();

// Code page 936 bytes of a UTF-8 text, converted by the system's iconv.
std::string Cp936(const std::string& utf8);

// The lines of a text ending in "\n", without their line ends.
std::vector<std::string> Lines(const std::string& text);
