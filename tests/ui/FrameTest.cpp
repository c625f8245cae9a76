// The main window: menus, tool bar, accelerators, status bar, the Window
// menu, recent files, dropped files.
#include "UiTestSupport.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

using namespace uitest;

namespace {

class FrameTest : public UiTest {
protected:
    // findChild returns the first QToolBar under the frame, which is the one these tests inspect.
    QToolBar* ToolBar() const { return Frame()->findChild<QToolBar*>(); }

    void Key(QWidget* target, QKeyCombination key)
    {
        // As Qt delivers a key: the shortcut check first, then the key itself.
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(target, &override);
        // Only Key_D carries text, so that the ordinary-key check can insert "d". The editing
        // shortcuts are sent without text.
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(),
                        key.key() == Qt::Key_D ? QStringLiteral("d") : QString());
        QApplication::sendEvent(target, &press);
        Idle();
    }
};

// Closing the only tank window switches the frame to its own three-popup menu and shows the bare
// application title. The document commands are disabled there, and New brings back the tank menu.
TEST_F(FrameTest, ClosingTheLastWindowSwitchesToTheMainMenu)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    EXPECT_EQ(Frame()->GetMenuID(), IDR_MAINFRAME);
    EXPECT_EQ(MenuTitles(Frame()), (QStringList{U("文件(&F)"), U("查看(&V)"), U("帮助(&H)")}));
    EXPECT_EQ(MenuItems(Popup(Frame(), 0)),
              (QStringList{U("新建(&N)\tCtrl+N"), U("打开(&O)...\tCtrl+O"), U("-"), U("打印设置(&R)..."), U("-"),
                           U("最近文件"), U("-"), U("退出(&X)")}));
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon"));
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
    EXPECT_TRUE(Enabled(ID_FILE_OPEN));
    EXPECT_TRUE(Enabled(ID_APP_ABOUT));
    ASSERT_TRUE(Command(ID_FILE_NEW));
    EXPECT_EQ(Frame()->GetMenuID(), IDR_MYTYPE);
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// Popup 2 is the Window menu, which has its own test below.
TEST_F(FrameTest, DocumentFileMenuHasEveryItemInOrder)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuItems(Popup(Frame(), 0)),
              (QStringList{U("新建(&N)\tCtrl+N"), U("打开(&O)...\tCtrl+O"), U("关闭(&C)"), U("保存(&S)\tCtrl+S"),
                           U("另存为(&A)..."), U("另存入(&T)"), U("-"), U("打印(&P)...\tCtrl+P"), U("打印预览(&V)"),
                           U("打印设置(&R)..."), U("-"), U("最近文件"), U("-"), U("退出(&X)")}));
    EXPECT_EQ(MenuItems(Popup(Frame(), 1)), (QStringList{U("工具栏(&T)"), U("状态栏(&S)")}));
    EXPECT_EQ(MenuItems(Popup(Frame(), 3)), (QStringList{U("关于 Zelvon(&A)...")}));
}

TEST_F(FrameTest, ToolBarHasItsButtonsAndCutCopyPasteStayDisabled)
{
    ASSERT_TRUE(Start());
    QStringList items;
    // Buttons are named by tooltip and separators by "-", so the order of both is compared.
    for (QAction* a : ToolBar()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
    EXPECT_EQ(items, (QStringList{U("新建"), U("打开"), U("保存"), U("-"), U("剪切"), U("复制"), U("粘贴"), U("-"),
                                  U("打印"), U("-"), U("关于")}));
    EXPECT_TRUE(ToolBar()->isMovable());
    EXPECT_FALSE(Enabled(ID_EDIT_CUT));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    for (QAction* a : ToolBar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull());
        }
    }
}

TEST_F(FrameTest, PrintAndExportCommandsAreServedWhileATankWindowIsActive)
{
    ASSERT_TRUE(Start());
    // The items of the tank window's File menu and the Print button.
    QMenu* file = Popup(Frame(), 0);
    // The update handlers run when the menu is about to show, so the signal is emitted before any
    // enabled state is read.
    emit file->aboutToShow();
    for (const char* item : {"另存入(&T)", "打印(&P)...\tCtrl+P", "打印预览(&V)", "打印设置(&R)..."}) {
        QAction* shown = nullptr;
        // Items are matched by their text. If several matched, the last would be kept.
        for (QAction* a : file->actions())
            if (a->text() == U(item))
                shown = a;
        ASSERT_NE(shown, nullptr) << item;
        EXPECT_TRUE(shown->isEnabled()) << item;
    }
    QAction* printButton = nullptr;
    for (QAction* a : ToolBar()->actions())
        if (a->toolTip() == U("打印"))
            printButton = a;
    ASSERT_NE(printButton, nullptr);
    EXPECT_TRUE(printButton->isEnabled());

    // Without a tank window only Print Setup is left: the application serves it.
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    // Once the window is closed these commands are checked by ID, because the File menu has
    // changed.
    for (UINT nID : {ID_FILE_SAVE_TEXT, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_FALSE(printButton->isEnabled());
    EXPECT_TRUE(Enabled(ID_FILE_PRINT_SETUP));
}

TEST_F(FrameTest, EditingKeysInAFieldAreTakenByTheAcceleratorsAndDoNothing)
{
    ASSERT_TRUE(Start());
    QLineEdit* name = Edit(View(), IDC_NAME);
    name->setText(U("abc"));
    name->setFocus();
    name->selectAll();
    QApplication::clipboard()->setText(U("XYZ"));
    // Copy would have put "abc" on the clipboard. Cut, undo, the paste keys and Alt+Backspace
    // would have changed the text. Neither may happen, because the accelerators take every key.
    for (QKeyCombination key : {QKeyCombination(Qt::CTRL | Qt::Key_X), QKeyCombination(Qt::CTRL | Qt::Key_V),
                                QKeyCombination(Qt::SHIFT | Qt::Key_Delete), QKeyCombination(Qt::SHIFT | Qt::Key_Insert),
                                QKeyCombination(Qt::CTRL | Qt::Key_Z), QKeyCombination(Qt::ALT | Qt::Key_Backspace),
                                QKeyCombination(Qt::CTRL | Qt::Key_C)})
        Key(name, key);
    EXPECT_EQ(name->text(), U("abc"));
    EXPECT_EQ(QApplication::clipboard()->text(), U("XYZ"));
    // An ordinary key still reaches the field.
    name->deselect();
    name->end(false);
    Key(name, QKeyCombination(Qt::Key_D));
    EXPECT_EQ(name->text(), U("abcd"));
}

TEST_F(FrameTest, AcceleratorFromAFocusedFieldRunsItsCommand)
{
    ASSERT_TRUE(Start());
    // Ctrl+N pressed inside a field still opens a new document, the second one, so the title ends
    // in My2.
    Key(Edit(View(), IDC_LENGTH), QKeyCombination(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(Frame()->GetChildFrames().size(), 2u);
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - My2"));
}

TEST_F(FrameTest, StatusBarShowsTheIdleMessageAndPromptsOfHighlightedItems)
{
    ASSERT_TRUE(Start());
    QStatusBar* bar = Frame()->statusBar();
    auto panes = bar->findChildren<QLabel*>();
    ASSERT_FALSE(panes.isEmpty());
    EXPECT_EQ(panes[0]->text(), U("就绪"));
    QMenu* file = Popup(Frame(), 0);
    file->popup(QPoint(0, 0));
    Idle();
    // Highlighting an item shows its prompt as the status bar message.
    file->setActiveAction(Frame()->GetCommandAction(ID_FILE_NEW));
    Idle();
    EXPECT_EQ(bar->currentMessage(), U("建立新贮槽"));
    file->setActiveAction(Frame()->GetCommandAction(ID_FILE_SAVE));
    Idle();
    EXPECT_EQ(bar->currentMessage(), U("将贮槽的相关数据保存"));
    file->hide();
    // An empty status tip clears the message, while the idle pane stays visible.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(Frame(), &none);
    EXPECT_EQ(bar->currentMessage(), QString());
    EXPECT_TRUE(panes[0]->isVisible());
}

TEST_F(FrameTest, ToolBarAndStatusBarCommandsHideAndShowThemWithACheckMark)
{
    ASSERT_TRUE(Start());
    QAction* toolbarItem = Frame()->GetCommandAction(ID_VIEW_TOOLBAR);
    // Idle lets the update handler set the check mark before it is read.
    Idle();
    EXPECT_TRUE(toolbarItem->isChecked());
    ASSERT_TRUE(Command(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(ToolBar()->isHidden());
    EXPECT_FALSE(toolbarItem->isChecked());
    ASSERT_TRUE(Command(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(Frame()->statusBar()->isHidden());
    // A second Toolbar command shows the bar again.
    ASSERT_TRUE(Command(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(ToolBar()->isHidden());
}

TEST_F(FrameTest, TileRestoresTheWindowsAndANewWindowComesMaximised)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Command(ID_FILE_NEW));
    ASSERT_TRUE(Command(ID_WINDOW_TILE_HORZ));
    for (CMDIChildWnd* child : Frame()->GetChildFrames())
        EXPECT_FALSE(child->isMaximized());
    // New Window adds a third window on the active document. It opens maximised even though tiling
    // restored the others, and Cascade restores it again.
    ASSERT_TRUE(Command(ID_WINDOW_NEW));
    ASSERT_EQ(Frame()->GetChildFrames().size(), 3u);
    EXPECT_TRUE(Frame()->MDIGetActive()->isMaximized());
    ASSERT_TRUE(Command(ID_WINDOW_CASCADE));
    EXPECT_FALSE(Frame()->MDIGetActive()->isMaximized());
}

TEST_F(FrameTest, WindowMenuListsTheOpenWindowsWithTheActiveOneChecked)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Command(ID_FILE_NEW));
    QMenu* window = Popup(Frame(), 2);
    // The fixed items come first, then a separator and one numbered entry per window. The second
    // window, being active, is the checked one.
    EXPECT_EQ(MenuItems(window), (QStringList{U("新建窗口(&N)"), U("层叠(&C)"), U("平铺(&T)"), U("排列图标(&A)"),
                                              U("-"), U("&1 My1"), U("&2 My2")}));
    QAction* first = window->actions().at(5);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(window->actions().at(6)->isChecked());
    // Triggering the first entry activates its window, as the title shows.
    first->trigger();
    Idle();
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - My1"));
}

TEST_F(FrameTest, ClosingAWindowByItsCloseButtonClosesItsDocument)
{
    ASSERT_TRUE(Start());
    // The window is closed through the widget rather than by command, and its document goes with
    // it.
    Frame()->MDIGetActive()->close();
    Idle();
    EXPECT_TRUE(Frame()->GetChildFrames().empty());
    EXPECT_EQ(Frame()->GetMenuID(), IDR_MAINFRAME);
    EXPECT_TRUE(theApp.GetDocTemplates().front()->GetDocuments().empty());
}

TEST_F(FrameTest, RecentFileListKeepsTheLastFourAcrossARestart)
{
    ASSERT_TRUE(Start());
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        // Five files are opened, t1 to t5, with lengths of 1000 to 5000. The list keeps only four
        // of them.
        paths << WriteTank(QStringLiteral("t%1.chc").arg(i), Record(true, 1000 * i, 2000, 1));
        ASSERT_NE(theApp.OpenDocumentFile(paths.back()), nullptr);
    }
    Idle();
    auto recent = [&] {
        const QStringList items = MenuItems(Popup(Frame(), 0));
        QStringList names;
        for (const QString& item : items)
            if (item.startsWith(QLatin1Char('&')))
                names << item;
        return names;
    };
    const QStringList before = recent();
    ASSERT_EQ(before.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(before[i].startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        // The newest entry comes first, so entry i holds t(5 − i).
        EXPECT_TRUE(before[i].endsWith(QStringLiteral("t%1.chc").arg(5 - i))) << before[i].toStdString();
        // Without the 3-character "&n " prefix, the shown path is at most 30 characters long.
        EXPECT_LE(before[i].size() - 3, 30) << before[i].toStdString();
    }
    Stop();

    // After Stop the settings hold full paths, newest first, in File1 to File4, and nothing under
    // File5.
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Zelvon"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toString(),
                  AfxFullPath(paths[4 - i]));
    EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File5")));

    ASSERT_TRUE(Start());
    EXPECT_EQ(recent(), before);
    // The first entry opens its file.
    ASSERT_TRUE(Command(ID_FILE_MRU_FILE1));
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - t5.chc"));
    EXPECT_EQ(Text(View(), IDC_LENGTH), U("5000"));
}

TEST_F(FrameTest, RecentEntryOfARefusedFileIsRemovedAndOfAnUnreadableOneKept)
{
    ASSERT_TRUE(Start());
    const QString good = WriteTank(QStringLiteral("good.chc"), Record(true, 1000, 2000, 1));
    const QString spoilt = WriteTank(QStringLiteral("spoilt.chc"), Record(true, 1000, 2000, 1));
    const QString gone = WriteTank(QStringLiteral("gone.chc"), Record(true, 1000, 2000, 1));
    // The files are opened in the order good, spoilt, gone, so gone becomes the newest entry at
    // index 0.
    for (const QString& p : {good, spoilt, gone})
        ASSERT_NE(theApp.OpenDocumentFile(p), nullptr);
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    // The spoilt file is overwritten with text that is not a tank, and the gone file is deleted.
    WriteFile(QStringLiteral("spoilt.chc"), "not a tank any more");
    QFile::remove(gone);
    const CRecentFileList* list = theApp.GetRecentFileList();
    ASSERT_EQ(list->GetCount(), 3);
    ASSERT_EQ((*list)[0], AfxFullPath(gone));

    // A missing file gives a box naming it, but its entry is kept.
    ASSERT_TRUE(Command(ID_FILE_MRU_FILE1)); // gone.chc
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("gone.chc")));
    EXPECT_EQ(list->GetCount(), 3);

    // A file whose content is refused loses its entry, so good moves up to index 1.
    ASSERT_TRUE(Command(ID_FILE_MRU_FILE1 + 1)); // spoilt.chc
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, U("非贮槽文件或文件损坏！"));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ((*list)[1], AfxFullPath(good));
    // No window is opened, and only the start's new tank remains.
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u); // the new tank of the start
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - My1"));
}

TEST_F(FrameTest, FilesDroppedOnTheMainWindowAreOpened)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame()->acceptDrops());
    const QString a = WriteTank(QStringLiteral("drop-a.chc"), Record(false, 100, 200, 1));
    const QString b = WriteTank(QStringLiteral("drop-b.chc"), Record(false, 300, 400, 1));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // The drag must be accepted on entry before the drop is sent.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &drop);
    Idle();
    // Both files open beside the start window, and the last one dropped is active with its
    // diameter of 400.
    ASSERT_EQ(Frame()->GetChildFrames().size(), 3u);
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - drop-b.chc"));
    EXPECT_EQ(Text(View(), IDC_DIAMETER), U("400"));
}

} // namespace
