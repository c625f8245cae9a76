// Starts Zelvon without a display, types a tank into its form, presses
// Calculate and Query, and saves a picture of the main window.
//
//   zelvon-screenshot [output.png]
#include "Afx.h"
#include "Resource.h"
#include "Zelvon.h"
#include "ZelvonResources.h"
#include "ZelvonView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <cstdio>

namespace {

void Type(CView* view, int nID, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(view->GetDlgItem(nID));
    edit->setFocus();
    edit->setText(text);
}

void Pick(CView* view, int nID, int index)
{
    auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(nID));
    combo->setCurrentIndex(index);
    emit combo->activated(index); // as the user's choice
}

void Press(CView* view, int nID)
{
    qobject_cast<QPushButton*>(view->GetDlgItem(nID))->click();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshot.png");

    QStandardPaths::setTestModeEnabled(true); // leave the user's recent files alone
    AfxSetResources(&ZelvonResources());
    AfxWinInit({QStringLiteral("zelvon")});
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "Zelvon did not start\n");
        return 1;
    }
    CMDIFrameWnd* frame = theApp.GetMainFrame();
    frame->showNormal();
    frame->setGeometry(0, 0, 900, 700);

    CView* view = frame->GetActiveView();
    Type(view, IDC_NAME, QStringLiteral("1号卧式贮槽"));
    Type(view, IDC_LENGTH, QStringLiteral("5000"));
    Type(view, IDC_DIAMETER, QStringLiteral("2000"));
    Type(view, IDC_DENSITY, QStringLiteral("0.8"));
    Type(view, IDC_STEP, QStringLiteral("100"));
    Press(view, IDC_CALCULATE);
    Pick(view, IDC_QUERY_KIND, 1);
    Type(view, IDC_QUERY_VALUE, QStringLiteral("8000"));
    Press(view, IDC_QUERY);
    for (int i = 0; i < 5; ++i) // let the tool bar take its commands' states
        QApplication::processEvents();

    const bool saved = frame->grab().save(output);
    AfxWinTerm();
    if (!saved) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
