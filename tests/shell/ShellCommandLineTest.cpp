// The command line: switches, file names and usage errors.
#include "ShellCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Cmd = ShellCommandLine;

// One command line, whether it parses, and the fields expected on success; the defaults let a
// failing case list only args and false.
struct LineCase {
    const char* name;
    QStringList args;
    bool ok;
    Cmd::ShellCommand command = Cmd::FileNew;
    QString file{}, printer{}, driver{}, port{};
};

// Lets GoogleTest show a case by its name instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ParsesOrRefusesWithAUsageMessage)
{
    const LineCase& c = GetParam();
    ShellCommandLine info;
    // Seeded with text so a refused line is shown to clear the file name.
    info.m_strFileName = QStringLiteral("left over");
    const bool ok = ParseShellCommandLine(c.args, info);
    ASSERT_EQ(ok, c.ok) << info.m_strError.toStdString();
    if (!ok) {
        EXPECT_TRUE(info.m_strError.contains(CommandLineUsage()));
        // The error must exceed the usage text by more than four characters, so it carries a
        // reason besides the usage.
        EXPECT_GT(info.m_strError.size(), CommandLineUsage().size() + 4);
        EXPECT_TRUE(info.m_strFileName.isEmpty()); // nothing half parsed is left to act on
        return;
    }
    EXPECT_TRUE(info.m_strError.isEmpty());
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_strPrinterName, c.printer);
    EXPECT_EQ(info.m_strDriverName, c.driver);
    EXPECT_EQ(info.m_strPortName, c.port);
}

const QString kTank = QStringLiteral("/home/a/tank.chc");

// Switches take / or - in any letter case; a slash word that is no known switch, such as /x or
// /p/tank.chc, is a file; the file may precede the switch; /pt needs exactly a file and three
// values. The name generator uses each case's name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        LineCase{"Empty", {}, true, Cmd::FileNew},
        LineCase{"AbsolutePathIsAFile", {kTank}, true, Cmd::FileOpen, kTank},
        LineCase{"PathNamedLikeASwitchDirectory", {"/p/tank.chc"}, true, Cmd::FileOpen, "/p/tank.chc"},
        LineCase{"RelativeFile", {"tank.chc"}, true, Cmd::FileOpen, "tank.chc"},
        LineCase{"ChineseFile", {"/数据/一号罐.chc"}, true, Cmd::FileOpen, "/数据/一号罐.chc"},
        LineCase{"UnknownSlashWordIsAFile", {"/x"}, true, Cmd::FileOpen, "/x"},
        LineCase{"RootIsAFile", {"/"}, true, Cmd::FileOpen, "/"},
        LineCase{"HyphenFileName", {"-tank.chc"}, true, Cmd::FileOpen, "-tank.chc"},
        LineCase{"Print", {"/p", kTank}, true, Cmd::FilePrint, kTank},
        LineCase{"PrintHyphenUpperCase", {"-P", kTank}, true, Cmd::FilePrint, kTank},
        LineCase{"PrintFileFirst", {kTank, "/p"}, true, Cmd::FilePrint, kTank},
        LineCase{"PrintTo", {"/pt", kTank, "Lab Printer", "drv", "LPT1:"}, true, Cmd::FilePrintTo, kTank,
                 "Lab Printer", "drv", "LPT1:"},
        LineCase{"PrintToMixedCase", {"-pT", kTank, "lab", "d", "p"}, true, Cmd::FilePrintTo, kTank, "lab", "d", "p"},
        LineCase{"Dde", {"/dde"}, true, Cmd::FileDDE},
        LineCase{"DdeUpperCase", {"/DDE"}, true, Cmd::FileDDE},
        LineCase{"Unregister", {"/Unregister"}, true, Cmd::AppUnregister},
        LineCase{"UnregserverHyphenLowerCase", {"-unregserver"}, true, Cmd::AppUnregister},
        LineCase{"PrintWithoutFile", {"/p"}, false},
        LineCase{"PrintTwoFiles", {"/p", kTank, "/home/a/b.chc"}, false},
        LineCase{"PrintToMissingValues", {"/pt", kTank, "lab"}, false},
        LineCase{"PrintToAlone", {"/pt"}, false},
        LineCase{"PrintToTooMany", {"/pt", kTank, "a", "b", "c", "d"}, false},
        LineCase{"DdeWithFile", {"/dde", kTank}, false},
        LineCase{"UnregisterWithValue", {"/Unregister", "x"}, false},
        LineCase{"TwoSwitches", {"/p", "/dde"}, false},
        LineCase{"SameSwitchTwice", {"/p", kTank, "/p"}, false},
        LineCase{"TwoFiles", {kTank, "/home/a/b.chc"}, false},
        LineCase{"EmptyArgument", {""}, false},
        LineCase{"EmptyFileAfterPrint", {"/p", ""}, false}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
