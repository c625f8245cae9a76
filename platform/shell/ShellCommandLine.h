// The program's command line, parsed the way the framework parses it.
//
//   (nothing)                          a new tank
//   FILE                               open FILE
//   /p FILE                            print FILE without the print dialog, then end
//   /pt FILE PRINTER DRIVER PORT       the same on the named printer
//   /dde                               start without a document and wait for a request
//   /Unregister, /Unregserver          remove the shell registration and the user's settings
//
// Switches begin with "/" or "-" and are matched without regard to case. An
// argument is a switch only when it is one of these names, so an absolute
// path such as /home/a/tank.chc is a file name. The command line is
// untrusted input: anything that does not fit one of the forms above is a
// usage error, not a guess.
//
// The result carries the fields of the framework's CCommandLineInfo under
// the same names, and its commands in the same order, so that
// CWinApp::ParseCommandLine copies them over.
#pragma once

#include <QString>
#include <QStringList>

struct ShellCommandLine {
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strError; // set when the command line is not usable: what is wrong, then the usage
};

// arguments: the command line without the program's name. Returns false on a
// usage error (info.m_strError says why).
bool ParseShellCommandLine(const QStringList& arguments, ShellCommandLine& info);

// The forms of the command line, for the user.
QString CommandLineUsage();
