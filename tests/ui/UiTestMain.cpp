// The UI tests run without a display, on Qt's offscreen platform. The shell
// integration that every start carries out (file type, request socket) goes
// to folders of this run, never to the user's own.
#include "Afx.h"
#include "ZelvonResources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir shellDirs; // private to this user, as a runtime folder must be
    if (!shellDirs.isValid())
        return 2;
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const QString dir = shellDirs.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, QFile::encodeName(dir));
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    AfxSetResources(&ZelvonResources());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
