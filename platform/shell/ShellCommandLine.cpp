/*
 * Turns the program's argument list into a ShellCommandLine. An argument that starts with / or -
 * and names an entry of kSwitches picks the command; every other argument is a value, and the
 * number of values must match the switch exactly. Each error goes through Fail, which clears the
 * result and appends the usage text.
 */
#include "ShellCommandLine.h"

namespace {

struct Switch {
    const char* name;
    ShellCommandLine::ShellCommand command;
    // An exact count: both fewer and more values fail.
    int arguments; // file names and printer values the switch takes
};

constexpr Switch kSwitches[] = {
    {"p", ShellCommandLine::FilePrint, 1},
    {"pt", ShellCommandLine::FilePrintTo, 4},
    {"dde", ShellCommandLine::FileDDE, 0},
    {"Unregister", ShellCommandLine::AppUnregister, 0},
    {"Unregserver", ShellCommandLine::AppUnregister, 0},
};

const Switch* FindSwitch(const QString& argument)
{
    // A lone / or - is not a switch and is kept as a value. Names compare without regard to case,
    // so -PT finds pt.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return nullptr;
    const QStringView name = QStringView(argument).mid(1);
    for (const Switch& s : kSwitches)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool Fail(ShellCommandLine& info, const QString& why)
{
    // Clearing first means a failed parse never leaves fields from a partly filled result.
    info = ShellCommandLine{};
    info.m_strError = why + QStringLiteral("\n\n") + CommandLineUsage();
    return false;
}

} // namespace

QString CommandLineUsage()
{
    return QStringLiteral("用法：\n"
                          "  zelvon                                新建贮槽\n"
                          "  zelvon 文件                           打开贮槽文件\n"
                          "  zelvon /p 文件                        打印贮槽文件后退出\n"
                          "  zelvon /pt 文件 打印机 驱动程序 端口  在指定的打印机上打印后退出\n"
                          "  zelvon /dde                           启动后等待打开或打印的请求\n"
                          "  zelvon /Unregister                    删除文件类型的注册和用户设置\n"
                          "开关也可以用“-”开头，不区分大小写。");
}

bool ParseShellCommandLine(const QStringList& arguments, ShellCommandLine& info)
{
    info = ShellCommandLine{};
    const Switch* chosen = nullptr;
    QString chosenText;
    QStringList values;
    for (const QString& argument : arguments) {
        // A switch may stand anywhere among the values; a second switch fails at once.
        if (const Switch* s = FindSwitch(argument)) {
            if (chosen)
                return Fail(info, QStringLiteral("命令行中只能有一个开关：“%1”和“%2”。").arg(chosenText, argument));
            chosen = s;
            chosenText = argument;
            continue;
        }
        if (argument.isEmpty())
            return Fail(info, QStringLiteral("命令行中有一个空的参数。"));
        values << argument;
    }

    if (!chosen) {
        if (values.size() > 1)
            return Fail(info, QStringLiteral("只能打开一个文件，多余的参数：“%1”。").arg(values[1]));
        // With no switch, no value means FileNew and one value means FileOpen; value(0) then
        // yields an empty file name for FileNew.
        info.m_nShellCommand = values.isEmpty() ? ShellCommandLine::FileNew : ShellCommandLine::FileOpen;
        info.m_strFileName = values.value(0);
        return true;
    }

    // Example: /dde followed by a file, or /pt with only a file and a printer, fails here.
    if (values.size() != chosen->arguments) {
        switch (chosen->command) {
        case ShellCommandLine::FilePrint:
            return Fail(info, QStringLiteral("%1 需要一个文件名，而且只能有一个。").arg(chosenText));
        case ShellCommandLine::FilePrintTo:
            return Fail(info, QStringLiteral("%1 需要四个参数：文件名、打印机、驱动程序和端口。").arg(chosenText));
        default:
            return Fail(info, QStringLiteral("%1 后面不能有其他参数。").arg(chosenText));
        }
    }
    info.m_nShellCommand = chosen->command;
    // Values fill the file, printer, driver and port in that order; value() yields empty strings
    // past the end, so /p leaves the printer fields empty.
    info.m_strFileName = values.value(0);
    info.m_strPrinterName = values.value(1);
    info.m_strDriverName = values.value(2);
    info.m_strPortName = values.value(3);
    return true;
}
