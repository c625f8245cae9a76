/*
 * Helpers for the command-line tests. RunTool starts the tool at the ZELVON_CALC path with the
 * given arguments and returns its exit status and captured output. WriteRecord writes a tank
 * record through the file code, and VerticalTank, Cp936 and Lines build inputs and split outputs.
 * RunTool waits for the tool to end before reading its output files.
 */
#include "ToolRun.h"

#include "TankFile.h"

#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

ToolRun RunTool(const std::vector<std::string>& args)
{
    const TempDir io;
    const std::string outPath = io / "stdout";
    const std::string errPath = io / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 are opened on these two truncated files, so standard
    // output and standard error are captured separately.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(ZELVON_CALC)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn needs a null-terminated argv whose first entry is the tool path itself.
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZELVON_CALC, &actions, nullptr, argv.data(), environ);
    // The actions are released before the error check, so a failed start does not leave them
    // allocated.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " ZELVON_CALC);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);

    ToolRun run;
    // A tool ended by a signal is reported as status -1.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = TempDir::Read(outPath);
    run.err = TempDir::Read(errPath);
    return run;
}

void WriteRecord(const std::filesystem::path& path, const TankData& record)
{
    const TankFileBlock block = MakeTankFileBlock(record);
    // The temporary stream is closed at the end of this statement, so the file is complete on
    // return.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), block.size());
}

TankData VerticalTank()
{
    TankData d = NewTankData();
    d.bHorizontal = 0;
    d.dDiameter = 2000;
    d.dLength = 3000;
    d.dDensity = 1;
    d.dStep = 500;
    return d;
}

std::string Cp936(const std::string& utf8)
{
    const iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no CP936 in iconv");
    // There is room for two output bytes per input byte. The string is then cut to the bytes
    // written: "ab" leaves 3 of its 5 bytes unused and becomes 2 bytes.
    std::string out(utf8.size() * 2 + 1, '\0');
    char* src = const_cast<char*>(utf8.data());
    std::size_t srcLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error("not convertible to CP936: " + utf8);
    out.resize(out.size() - dstLeft);
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last newline is not returned, and an empty text gives no lines.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}
