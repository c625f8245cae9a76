// Drives Zelvon as a user would: starts it with a command line, types into
// controls by id, picks list entries, presses buttons, chooses menu commands,
// and reads back what the user would see. Message boxes and file dialogs are
// answered here, and what they showed is recorded.
#pragma once

#include "Afx.h"
#include "Resource.h"
#include "Zelvon.h"
#include "ZelvonDoc.h"
#include "ZelvonView.h"
#include "DialogTemplate.h"

#include "TankData.h"
#include "TankFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace uitest {

using Row = std::array<QString, 3>;

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Lets queued work (state updates, deferred closes) run.
inline void Idle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return (r.nType & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& r) -> std::optional<QString> {
            fileDialogs.push_back(r);
            if (fileAnswers.empty())
                return std::nullopt;
            std::optional<QString> answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }

    void TearDown() override
    {
        if (m_running)
            Stop();
        platform::SetMessageBoxHandler({});
        platform::SetFileDialogHandler({});
        platform::SetModalDialogHandler({});
    }

    // Starts the application as with these command-line arguments; returns
    // what its start-up returned.
    bool Start(const QStringList& args = {})
    {
        QStringList argv{QStringLiteral("zelvon")};
        argv << args;
        AfxWinInit(argv);
        m_running = true;
        const bool ok = theApp.InitInstance();
        Idle();
        return ok;
    }

    // Ends it as at exit (settings written).
    void Stop()
    {
        AfxWinTerm();
        m_running = false;
        Idle();
    }

    CMDIFrameWnd* Frame() const { return theApp.GetMainFrame(); }
    CMyView* View() const { return dynamic_cast<CMyView*>(Frame()->GetActiveView()); }

    std::vector<CMyView*> Views() const
    {
        std::vector<CMyView*> views;
        for (CMDIChildWnd* child : Frame()->GetChildFrames())
            views.push_back(dynamic_cast<CMyView*>(child->GetActiveView()));
        return views;
    }

    // Chooses a menu command (or presses its tool bar button): it runs only
    // when enabled. Returns whether it ran.
    bool Command(UINT nID)
    {
        const bool ran = Frame()->SendCommand(nID);
        Idle();
        return ran;
    }

    bool Enabled(UINT nID)
    {
        Idle();
        return Frame()->GetCommandAction(nID)->isEnabled();
    }

    QString FileName(const QString& name) const { return m_dir.filePath(name); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = FileName(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A tank file made by the file writer from a record.
    QString WriteTank(const QString& name, const TankData& data) const
    {
        const TankFileBlock block = MakeTankFileBlock(data);
        return WriteFile(name, QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size())));
    }

    std::vector<platform::MessageBoxRequest> boxes;
    std::vector<platform::FileDialogRequest> fileDialogs;
    std::deque<std::optional<QString>> fileAnswers;

private:
    QTemporaryDir m_dir;
    bool m_running = false;
};

// --- the form ---------------------------------------------------------------

inline QLineEdit* Edit(CView* view, int nID)
{
    auto* edit = qobject_cast<QLineEdit*>(view->GetDlgItem(nID));
    EXPECT_NE(edit, nullptr) << "no edit field " << nID;
    return edit;
}

inline QComboBox* Combo(CView* view, int nID)
{
    auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(nID));
    EXPECT_NE(combo, nullptr) << "no combo box " << nID;
    return combo;
}

inline void Type(CView* view, int nID, const QString& text)
{
    QLineEdit* edit = Edit(view, nID);
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

inline QString Text(CView* view, int nID)
{
    return Edit(view, nID)->text();
}

// The user picks entry `index` of a drop-down list.
inline void Pick(CView* view, int nID, int index)
{
    QComboBox* combo = Combo(view, nID);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    Idle();
}

inline int Selection(CView* view, int nID)
{
    return Combo(view, nID)->currentIndex();
}

inline QStringList Entries(CView* view, int nID)
{
    QStringList entries;
    QComboBox* combo = Combo(view, nID);
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

inline void Press(CView* view, int nID)
{
    auto* button = qobject_cast<QPushButton*>(view->GetDlgItem(nID));
    ASSERT_NE(button, nullptr);
    button->click();
    Idle();
}

inline QAbstractItemModel* ListModel(CView* view)
{
    auto* table = dynamic_cast<QTableView*>(view->GetDlgItem(IDC_LIST));
    EXPECT_NE(table, nullptr);
    return table->model();
}

inline int RowCount(CView* view)
{
    return ListModel(view)->rowCount();
}

inline Row RowAt(CView* view, int row)
{
    QAbstractItemModel* model = ListModel(view);
    Row r;
    for (int c = 0; c < 3; ++c)
        r[static_cast<std::size_t>(c)] = model->data(model->index(row, c), Qt::DisplayRole).toString();
    return r;
}

inline QStringList Headings(CView* view)
{
    QAbstractItemModel* model = ListModel(view);
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return headings;
}

// The texts of the menu bar's popups as shown.
inline QStringList MenuTitles(CMDIFrameWnd* frame)
{
    QStringList titles;
    for (QMenu* menu : frame->GetMenuPopups())
        titles << menu->title();
    return titles;
}

// The visible items of a popup, separators as "-".
inline QStringList MenuItems(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList items;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return items;
}

inline QMenu* Popup(CMDIFrameWnd* frame, int index)
{
    return frame->GetMenuPopups().value(index);
}

// A record as New makes it, with the given sizes.
inline TankData Record(bool horizontal, double length, double diameter, double density, int kind = 0,
                       double step = 0)
{
    TankData d = NewTankData();
    d.bHorizontal = horizontal ? 1 : 0;
    d.dLength = length;
    d.dDiameter = diameter;
    d.dDensity = density;
    d.nKind = kind;
    d.dStep = step;
    return d;
}

} // namespace uitest
