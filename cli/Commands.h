// The subcommands of zelvon-calc. Each takes the arguments after its name
// and returns normally on success; it throws UsageError (exit status 2) or
// Refusal (exit status 1).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The system refuses: the message (UTF-8, one line) is all that standard error shows.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void ShowCommand(const std::vector<std::string>& args);
void TableCommand(const std::vector<std::string>& args);
void ExportCommand(const std::vector<std::string>& args);
void QueryCommand(const std::vector<std::string>& args);
void NewCommand(const std::vector<std::string>& args);
