// Command routing through message maps, and the rule that a command nobody
// handles is disabled.
#include "CmdTarget.h"
#include "WinApp.h"

#include <QAction>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records handler calls in order; SetUp clears it before each test.
std::vector<std::string> g_calls;

class BaseTarget : public CCmdTarget {
public:
    const MessageMap* GetMessageMap() const override
    {
        // Static, so the table and map are built once and the returned pointer stays valid. The
        // map links to the base class map, which is how lookups fall through to base handlers.
        static const MessageMapEntry entries[] = {
            msg::Command<&BaseTarget::OnOpen>(ID_FILE_OPEN),
            msg::Command<&BaseTarget::OnSave>(ID_FILE_SAVE),
        };
        static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
        return &map;
    }
    void OnOpen() { g_calls.push_back("base open"); }
    void OnSave() { g_calls.push_back("base save"); }
};

// Overrides one command, adds a range, a control notification and a state handler.
class DerivedTarget : public BaseTarget {
public:
    const MessageMap* GetMessageMap() const override
    {
        // The ID_FILE_SAVE entry here is found before BaseTarget's, so it replaces that handler
        // while ID_FILE_OPEN still reaches the base. The range catches MRU1 + 2 but not MRU1 + 4,
        // and the state handler covers ID_FILE_CLOSE.
        static const MessageMapEntry entries[] = {
            msg::Command<&DerivedTarget::OnSaveHere>(ID_FILE_SAVE),
            msg::CommandRange<&DerivedTarget::OnRecent>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3),
            msg::SelChange<&DerivedTarget::OnPicked>(1004),
            msg::UpdateCommandUI<&DerivedTarget::OnUpdateClose>(ID_FILE_CLOSE),
        };
        static const MessageMap map{BaseTarget::GetMessageMap(), entries};
        return &map;
    }
    void OnSaveHere() { g_calls.push_back("derived save"); }
    // The range handler receives the command ID, and subtracting the first ID turns
    // ID_FILE_MRU_FILE1 + 2 into "recent 2".
    void OnRecent(UINT nID) { g_calls.push_back("recent " + std::to_string(nID - ID_FILE_MRU_FILE1)); }
    void OnPicked() { g_calls.push_back("picked"); }
    // The value of closable alone decides the item's enabled state.
    void OnUpdateClose(CCmdUI* pCmdUI) { pCmdUI->Enable(closable); }
    bool closable = false;
};

class CommandRouteTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    DerivedTarget target;
};

TEST_F(CommandRouteTest, TheMostDerivedHandlerRunsAndBaseHandlersStillServe)
{
    EXPECT_TRUE(target.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND));
    EXPECT_TRUE(target.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND));
    EXPECT_TRUE(target.OnCmdMsg(ID_FILE_MRU_FILE1 + 2, CN_COMMAND));
    // MRU1 + 4 lies outside the range, so nothing handles it and OnCmdMsg returns false.
    EXPECT_FALSE(target.OnCmdMsg(ID_FILE_MRU_FILE1 + 4, CN_COMMAND));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived save", "base open", "recent 2"}));
}

TEST_F(CommandRouteTest, NotificationCodesAreKeptApart)
{
    EXPECT_TRUE(target.OnCmdMsg(1004, CBN_SELCHANGE));
    // An entry matches only on both ID and notification code. The same 1004 with BN_CLICKED is not
    // handled, and neither is a command ID with CBN_SELCHANGE.
    EXPECT_FALSE(target.OnCmdMsg(1004, BN_CLICKED));
    EXPECT_FALSE(target.OnCmdMsg(ID_FILE_OPEN, CBN_SELCHANGE));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"picked"}));
}

TEST_F(CommandRouteTest, AQueryFindsAHandlerWithoutRunningIt)
{
    // Passing true as the fourth argument only asks whether a handler exists; it returns true
    // without calling the handler.
    EXPECT_TRUE(target.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, true));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CommandRouteTest, ItemsOfUnhandledCommandsAreDisabledAndHandledOnesEnabled)
{
    QAction open, print, close;
    print.setEnabled(true);
    open.setEnabled(false);
    // With the second argument true, an item whose command has no handler is disabled and one with
    // a handler is enabled, whatever state it had before.
    CCmdUI(ID_FILE_OPEN, &open).DoUpdate(&target, true);
    CCmdUI(ID_FILE_PRINT, &print).DoUpdate(&target, true);
    EXPECT_TRUE(open.isEnabled());
    EXPECT_FALSE(print.isEnabled());
    // A state handler decides, whether or not a command handler exists.
    CCmdUI(ID_FILE_CLOSE, &close).DoUpdate(&target, true);
    EXPECT_FALSE(close.isEnabled());
    target.closable = true;
    CCmdUI(ID_FILE_CLOSE, &close).DoUpdate(&target, true);
    EXPECT_TRUE(close.isEnabled());
    // No handler body runs during these updates; only the enabled states change.
    EXPECT_TRUE(g_calls.empty());
}

struct CommandLineCase {
    const char* name;
    std::vector<const char*> args;
    CCommandLineInfo::ShellCommand command;
    const char* file;
    const char* printer = "";
    bool error = false;
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, IsParsedIntoItsCommand)
{
    CWinApp app;
    // Cleared so that only the case's own arguments are parsed.
    app.m_arguments.clear();
    for (const char* a : GetParam().args)
        app.m_arguments << QString::fromUtf8(a);
    CCommandLineInfo info;
    // Preset so that the Empty case proves parsing clears a file name left over in the info.
    info.m_strFileName = QStringLiteral("left over");
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, GetParam().command);
    EXPECT_EQ(info.m_strFileName, QString::fromUtf8(GetParam().file));
    EXPECT_EQ(info.m_strPrinterName, QString::fromUtf8(GetParam().printer));
    EXPECT_EQ(!info.m_strError.isEmpty(), GetParam().error) << info.m_strError.toStdString();
}

// A leading slash starts a switch such as /p, yet a path like /tank.chc is still taken as a file.
// -PT takes the file and then the printer name; the driver and port after it are not checked here.
// Two files, or /p without a file, leave FileNothing together with an error text.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Empty", {}, CCommandLineInfo::FileNew, ""},
        CommandLineCase{"RelativeFile", {"tank.chc"}, CCommandLineInfo::FileOpen, "tank.chc"},
        CommandLineCase{"AbsolutePathIsAFile", {"/tmp/dir/tank.chc"}, CCommandLineInfo::FileOpen, "/tmp/dir/tank.chc"},
        CommandLineCase{"OneWordAbsolutePathIsAFile", {"/tank.chc"}, CCommandLineInfo::FileOpen, "/tank.chc"},
        CommandLineCase{"PrintSwitch", {"/p", "/tmp/t.chc"}, CCommandLineInfo::FilePrint, "/tmp/t.chc"},
        CommandLineCase{"PrintToSwitchCarriesThePrinter",
                        {"-PT", "t.chc", "lab", "drv", "port"},
                        CCommandLineInfo::FilePrintTo,
                        "t.chc",
                        "lab"},
        CommandLineCase{"Dde", {"/dde"}, CCommandLineInfo::FileDDE, ""},
        CommandLineCase{"Unregserver", {"/Unregserver"}, CCommandLineInfo::AppUnregister, ""},
        CommandLineCase{"TwoFilesAreAnError", {"a.chc", "b.chc"}, CCommandLineInfo::FileNothing, "", "", true},
        CommandLineCase{"PrintWithoutFileIsAnError", {"/p"}, CCommandLineInfo::FileNothing, "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
