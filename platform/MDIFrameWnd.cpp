/*
 * Builds the multiple-document main window on a QMdiArea, with the document windows living in it
 * as sub-windows. A command goes first to the active document window (its view, then the window
 * itself), then to the main window's own map, then to the application. Menus and accelerators
 * reach OnCmdMsg through one QAction per command ID, kept in m_actions. Menus are built once per
 * resource ID and swapped at idle time to the active child's menu when it has one. Item states are
 * refreshed through CCmdUI at idle time and again just before a popup opens, and document windows
 * are deleted through a queued DestroyWindow rather than inside their own close event.
 */
#include "MDIFrameWnd.h"

#include "ControlBars.h"
#include "DocTemplate.h"
#include "Document.h"
#include "RecentFileList.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

// ---------------------------------------------------------------------------
// The main window

const CRuntimeClass CMDIFrameWnd::classCMDIFrameWnd{"CMDIFrameWnd", nullptr, &CFrameWnd::classCFrameWnd};

const CRuntimeClass* CMDIFrameWnd::GetRuntimeClass() const
{
    return &classCMDIFrameWnd;
}

const MessageMap* CMDIFrameWnd::GetMessageMap() const
{
    // Both tile commands go to the same handler, and the four arrangement commands and Window New
    // share one update handler. The tool bar and status bar toggles are a command range whose IDs
    // are looked up in m_controlBars.
    static const MessageMapEntry entries[] = {
        msg::Command<&CMDIFrameWnd::OnWindowNew>(ID_WINDOW_NEW),
        msg::Command<&CMDIFrameWnd::OnMDIWindowArrange>(ID_WINDOW_ARRANGE),
        msg::Command<&CMDIFrameWnd::OnMDIWindowCascade>(ID_WINDOW_CASCADE),
        msg::Command<&CMDIFrameWnd::OnMDIWindowTile>(ID_WINDOW_TILE_HORZ),
        msg::Command<&CMDIFrameWnd::OnMDIWindowTile>(ID_WINDOW_TILE_VERT),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_NEW),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_ARRANGE),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_CASCADE),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_TILE_HORZ),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_TILE_VERT),
        msg::CommandRange<&CMDIFrameWnd::OnBarCheck>(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateControlBarMenu>(ID_VIEW_TOOLBAR),
        msg::UpdateCommandUI<&CMDIFrameWnd::OnUpdateControlBarMenu>(ID_VIEW_STATUS_BAR),
    };
    // Chained to CFrameWnd's map as its base; being static, the table is built once and shared by
    // every main window.
    static const MessageMap map{CFrameWnd::GetMessageMap(), entries};
    return &map;
}

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The filter was installed on the whole application in LoadFrame, so it must go with this
    // object. Clearing m_pMainWnd keeps the application from pointing at a deleted window.
    qApp->removeEventFilter(this);
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

bool CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd*, CCreateContext*)
{
    m_nIDHelp = nIDResource;
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    // Only the first part of the resource string becomes the title.
    m_strTitle = AfxExtractSubString(AfxLoadString(nIDResource), 0);
    cs.lpszName = m_strTitle;
    // PreCreateWindow may change cs.style, and the style is read back only after it, so a derived
    // frame can add or drop FWS_ADDTOTITLE or the box styles.
    if (!PreCreateWindow(cs))
        return false;
    m_dwStyle = cs.style;

    // Title, system menu and close button are always shown; the minimise and maximise buttons
    // appear only when the style asks for them.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_dwStyle & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_dwStyle & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (m_dwStyle & WS_MAXIMIZE)
        setWindowState(Qt::WindowMaximized);
    setWindowIcon(AfxLoadIcon(nIDResource));
    setWindowTitle(m_strTitle);
    // Closing must not delete the window, because closeEvent may refuse the close after asking to
    // save.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // History order is what lets MDIGetActive fall back to the most recently active window when
    // the area has no current one.
    m_pMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pMdiArea);
    // Each switch of document window updates the main title and asks for an idle update, so menus
    // and command states follow the new window.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        OnUpdateFrameTitle(true);
        if (CWinApp* app = AfxGetApp())
            app->RequestIdleUpdate();
    });

    const auto& accelerators = AfxGetResources().accelerators;
    // A resource ID with no accelerator table leaves m_pAccelerators null, and
    // TranslateAccelerator then ignores keys.
    if (const auto it = accelerators.find(nIDResource); it != accelerators.end())
        m_pAccelerators = &it->second;
    // Filtering at application level catches keys whichever child widget has focus; eventFilter
    // then checks that the key belongs to this window.
    qApp->installEventFilter(this);

    ShowMenu(nIDResource);
    // OnCreate runs last, once the MDI area, accelerators and menu exist; returning -1 from it
    // fails the load.
    if (OnCreate(&cs) == -1)
        return false;
    OnUpdateFrameTitle(true);
    return true;
}

bool CMDIFrameWnd::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    // The active document window goes first, so its view's handler wins over the main frame's and
    // the application's for the same ID.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return true;
    if (DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    QString title = m_strTitle;
    // The document title is added only when the style has FWS_ADDTOTITLE; for example, title "App"
    // with active document "a.txt" gives "App - a.txt".
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE)) {
        if (CDocument* doc = GetActiveDocument())
            title += QStringLiteral(" - ") + doc->GetTitle();
    }
    // The title is remembered so changeEvent can restore it. setWindowTitle is skipped when
    // nothing changed, which avoids another title-change event.
    m_strShownTitle = title;
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMDIFrameWnd::changeEvent(QEvent* event)
{
    // A maximised document window would add its own title in brackets; the
    // title stays the application's and the active document's.
    if (event->type() == QEvent::WindowTitleChange && !m_strShownTitle.isNull() && windowTitle() != m_strShownTitle)
        setWindowTitle(m_strShownTitle);
    QMainWindow::changeEvent(event);
}

void CMDIFrameWnd::EnableDocking(DWORD)
{
    // Every side of a main window takes tool bars; each bar says where it may go.
    setDockOptions(QMainWindow::AnimatedDocks);
}

void CMDIFrameWnd::DockControlBar(CToolBar* pBar)
{
    // A null bar from GetSafeBar docks nothing.
    if (QToolBar* bar = pBar->GetSafeBar())
        addToolBar(Qt::TopToolBarArea, bar);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow* sub = m_pMdiArea->currentSubWindow();
    if (!sub) {
        // The area forgets its current window while the main window is not
        // active; the most recently active one still counts.
        const auto list = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        // Walks back from the end of the history list, which holds the most recently active
        // window, and skips hidden windows such as a frame still being loaded.
        for (auto it = list.rbegin(); it != list.rend() && !sub; ++it)
            if (auto* child = dynamic_cast<CMDIChildWnd*>(*it); child && !child->isHidden())
                sub = *it;
    }
    auto* child = dynamic_cast<CMDIChildWnd*>(sub);
    // A hidden current window, or a sub-window that is not a CMDIChildWnd, counts as no active
    // frame.
    return child && !child->isHidden() ? child : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> frames;
    // Creation order keeps the Window menu numbering stable as activation moves between windows.
    if (m_pMdiArea)
        for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<CMDIChildWnd*>(sub))
                frames.push_back(child);
    return frames;
}

QAction* CMDIFrameWnd::GetCommandAction(UINT nID)
{
    // There is one action per command ID; it is created on first request and reused by every later
    // caller that names the ID.
    if (const auto it = m_actions.find(nID); it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    const QString prompt = AfxLoadString(nID);
    // The resource string's first part is the status-bar prompt and its second part the tool tip.
    action->setStatusTip(AfxExtractSubString(prompt, 0));
    action->setToolTip(AfxExtractSubString(prompt, 1));
    // UpdateMenuActions reads this stored ID to find which command a menu item stands for.
    action->setProperty("commandId", nID);
    connect(action, &QAction::triggered, this, [this, nID] {
        // After the command runs, an idle update is requested so menus and titles reflect whatever
        // it changed.
        AfxCallReportingErrors([&] { OnCmdMsg(nID, CN_COMMAND); });
        if (CWinApp* app = AfxGetApp())
            app->RequestIdleUpdate();
    });
    m_actions[nID] = action;
    return action;
}

bool CMDIFrameWnd::IsCommandEnabled(UINT nID)
{
    QAction* action = GetCommandAction(nID);
    // Runs the command's update handlers against the shared action, so the answer matches the
    // state its menu item would show.
    CCmdUI state(nID, action);
    state.DoUpdate(this, true);
    return action->isEnabled();
}

bool CMDIFrameWnd::SendCommand(UINT nID)
{
    // A disabled command is not dispatched and the caller gets false. An enabled one yields true
    // whether or not any handler took it.
    if (!IsCommandEnabled(nID))
        return false;
    AfxCallReportingErrors([&] { OnCmdMsg(nID, CN_COMMAND); });
    if (CWinApp* app = AfxGetApp())
        app->RequestIdleUpdate();
    return true;
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    const CMDIChildWnd* child = MDIGetActive();
    // The active document window's menu replaces the main menu only when a menu resource exists
    // for its ID; otherwise the frame's own m_nIDHelp menu is shown. ShowMenu runs only on a
    // change.
    const UINT wanted = child && AfxFindMenu(child->GetResourceID()) ? child->GetResourceID() : m_nIDHelp;
    if (wanted != m_nShownMenu)
        ShowMenu(wanted);
    UpdateRecentFileItems();
    // Every action ever created is updated, including those in menus not shown at the moment.
    for (const auto& [nID, action] : m_actions) {
        CCmdUI state(nID, action);
        state.DoUpdate(this, true);
    }
    OnUpdateFrameTitle(true);
}

QList<QMenu*> CMDIFrameWnd::GetMenuPopups() const
{
    QList<QMenu*> popups;
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            popups << a->menu();
    return popups;
}

void CMDIFrameWnd::ShowMenu(UINT nMenuID)
{
    const std::vector<QMenu*>& popups = BuildMenu(nMenuID);
    // The popups are children of the main window and are cached in m_menus, so clearing the bar
    // only detaches them; switching back reuses them.
    menuBar()->clear();
    for (QMenu* popup : popups)
        menuBar()->addMenu(popup);
    m_nShownMenu = nMenuID;
}

const std::vector<QMenu*>& CMDIFrameWnd::BuildMenu(UINT nMenuID)
{
    if (const auto it = m_menus.find(nMenuID); it != m_menus.end())
        return it->second;
    // The cache entry is made before filling, so an ID without a menu resource caches an empty
    // list and is not looked up again.
    std::vector<QMenu*>& popups = m_menus[nMenuID];
    if (const MenuResource* menu = AfxFindMenu(nMenuID)) {
        for (const MenuItemResource& item : menu->popups) {
            auto* popup = new QMenu(item.text, this);
            FillPopup(popup, item);
            // Items are brought up to date just before the popup opens, not only at idle time.
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenuActions(popup); });
            popups.push_back(popup);
        }
    }
    return popups;
}

void CMDIFrameWnd::FillPopup(QMenu* menu, const MenuItemResource& popup)
{
    for (const MenuItemResource& item : popup.popup) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (!item.popup.empty()) {
            auto* sub = menu->addMenu(item.text);
            FillPopup(sub, item);
        } else if (item.nID == ID_FILE_MRU_FILE1) {
            // The place of the recent files: one item per entry the list can hold.
            QAction* first = GetCommandAction(item.nID);
            first->setText(item.text);
            // The first recent-file slot keeps the resource text, which is shown again when the
            // list is empty.
            first->setProperty("placeholderText", item.text);
            menu->addAction(first);
            const CRecentFileList* list = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
            // The remaining slots get consecutive IDs after ID_FILE_MRU_FILE1 and start hidden;
            // for example, a list of size 4 adds ID_FILE_MRU_FILE1 + 1 to + 3.
            for (int i = 1; list && i < list->GetSize(); ++i) {
                QAction* a = GetCommandAction(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
                a->setVisible(false);
                menu->addAction(a);
            }
        } else {
            QAction* action = GetCommandAction(item.nID);
            action->setText(item.text);
            // A grayed resource item starts disabled; update handlers may enable it later.
            if (item.bGrayed)
                action->setEnabled(false);
            menu->addAction(action);
        }
    }
}

void CMDIFrameWnd::UpdateMenuActions(QMenu* menu)
{
    UpdateRecentFileItems();
    for (QAction* action : menu->actions()) {
        const QVariant id = action->property("commandId");
        // Separators and submenu entries carry no commandId and are skipped.
        if (!id.isValid())
            continue;
        CCmdUI state(id.toUInt(), action);
        state.DoUpdate(this, true);
    }
    // The window list goes only into the popup that holds the Window New action. With no such
    // action, the search is for nullptr, which no popup's list contains.
    if (menu->actions().contains(m_actions.count(ID_WINDOW_NEW) ? m_actions[ID_WINDOW_NEW] : nullptr))
        UpdateWindowList(menu);
}

void CMDIFrameWnd::UpdateRecentFileItems()
{
    CWinApp* app = AfxGetApp();
    const CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    if (!list)
        return;
    // GetSize is the number of slots and GetCount the number of entries in use. With 4 slots and 2
    // files, slots 0 and 1 show file names and slots 2 and 3 are hidden; with no files, slot 0
    // shows its placeholder.
    for (int i = 0; i < list->GetSize(); ++i) {
        const auto it = m_actions.find(ID_FILE_MRU_FILE1 + static_cast<UINT>(i));
        if (it == m_actions.end())
            continue;
        QAction* action = it->second;
        if (i < list->GetCount()) {
            action->setText(list->GetMenuText(i));
            action->setVisible(true);
        } else if (i == 0) {
            action->setText(action->property("placeholderText").toString());
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

void CMDIFrameWnd::UpdateWindowList(QMenu* menu)
{
    // Entries from the previous opening are removed and deleted first, so the list is never
    // repeated.
    for (QAction* a : m_windowListActions) {
        menu->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const std::vector<CMDIChildWnd*> frames = GetChildFrames();
    if (frames.empty())
        return;
    // The separator is tracked with the window entries so it is removed with them next time.
    m_windowListActions.push_back(menu->addSeparator());
    const CMDIChildWnd* active = MDIGetActive();
    int n = 0;
    for (CMDIChildWnd* frame : frames) {
        ++n;
        QString title = frame->windowTitle();
        // Each '&' in a title is doubled so it shows as text instead of marking a mnemonic.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Windows 1 to 9 get a numbered mnemonic, for example "&3 a.txt"; from the tenth window
        // on, only the title is shown.
        QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
        a->setStatusTip(QStringLiteral("激活此窗口"));
        a->setCheckable(true);
        a->setChecked(frame == active);
        // The QPointer turns null if the window is deleted, so an entry left over from a stale
        // menu does nothing.
        QPointer<QMdiSubWindow> target(frame);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_pMdiArea->setActiveSubWindow(target);
        });
        m_windowListActions.push_back(a);
    }
}

bool CMDIFrameWnd::TranslateAccelerator(QKeyEvent* event)
{
    if (!m_pAccelerators)
        return false;
    const QKeyCombination key = event->keyCombination();
    // Only Shift, Ctrl, Alt and Meta count; other modifier bits, such as keypad, are masked off
    // before comparing.
    const Qt::KeyboardModifiers mods =
        key.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const AcceleratorEntry& entry : *m_pAccelerators) {
        if (entry.key.key() == key.key() && entry.key.keyboardModifiers() == mods) {
            // The key is the accelerator's even when its command is disabled.
            SendCommand(entry.nID);
            return true;
        }
    }
    return false;
}

bool CMDIFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride arrives before KeyPress. Accepting it for an accelerator key keeps Qt's own
    // shortcuts and the focused control from taking the key, and the KeyPress that follows is
    // translated here.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys aimed at widgets inside this top-level window count, and open menus keep their
        // own keys.
        if (widget && widget->window() == this && !qobject_cast<QMenu*>(widget)) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Keep the focused control from claiming an accelerator's key.
                const QKeyCombination key = keyEvent->keyCombination();
                if (m_pAccelerators)
                    for (const AcceleratorEntry& entry : *m_pAccelerators)
                        if (entry.key == key) {
                            event->accept();
                            return true;
                        }
                return false;
            }
            if (TranslateAccelerator(keyEvent))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMDIFrameWnd::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The message pane shows the prompt, and the idle message without one.
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Returning true stops QMainWindow from handling the same tip again.
            bar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        }
    }
    return QMainWindow::event(event);
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    CWinApp* app = AfxGetApp();
    // If saving any modified document is refused or cancelled, the close is ignored and the window
    // stays open.
    if (app && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (app)
        app->CloseAllDocuments(false);
    event->accept();
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Only URL drags are accepted, and only when the frame has drops enabled.
    if (acceptDrops() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    // A drop with no local files is left unaccepted.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Brings the main window forward before the files open, in drop order.
    activateWindow();
    for (const QString& path : paths)
        AfxCallReportingErrors([&] { AfxGetApp()->OpenDocumentFile(path); });
    AfxGetApp()->RequestIdleUpdate();
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    // Does nothing when there is no active document or the document has no template.
    if (!docTemplate)
        return;
    // Opens a second window on the same document: the template makes a frame for doc, using the
    // active one as a model, then gives it its initial update, which renumbers the document's
    // frames.
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (!frame)
        return;
    docTemplate->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnMDIWindowCascade()
{
    m_pMdiArea->cascadeSubWindows();
}

void CMDIFrameWnd::OnMDIWindowTile()
{
    m_pMdiArea->tileSubWindows();
}

void CMDIFrameWnd::OnMDIWindowArrange()
{
    // Minimised windows in a row along the bottom edge, from the left.
    int x = 0;
    // For example, two minimised windows 160 wide in a viewport 600 high go to (0, 600 minus their
    // height) and (160, the same height).
    const int bottom = m_pMdiArea->viewport()->height();
    for (CMDIChildWnd* frame : GetChildFrames()) {
        if (!frame->isMinimized())
            continue;
        const QSize size = frame->size();
        frame->move(x, bottom - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

void CMDIFrameWnd::OnBarCheck(UINT nID)
{
    // Flips the bar's visibility; an ID with no registered bar is ignored.
    if (const auto it = m_controlBars.find(nID); it != m_controlBars.end())
        it->second->setVisible(it->second->isHidden());
}

void CMDIFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    const auto it = m_controlBars.find(pCmdUI->m_nID);
    pCmdUI->Enable(it != m_controlBars.end());
    // An unregistered bar shows disabled and unchecked.
    pCmdUI->SetCheck(it != m_controlBars.end() && !it->second->isHidden());
}

void CMDIFrameWnd::RegisterControlBar(UINT nID, QWidget* pBar)
{
    m_controlBars[nID] = pBar;
}

// ---------------------------------------------------------------------------
// Document windows

const CRuntimeClass CMDIChildWnd::classCMDIChildWnd{"CMDIChildWnd", nullptr, &CFrameWnd::classCFrameWnd};

const CRuntimeClass* CMDIChildWnd::GetRuntimeClass() const
{
    return &classCMDIChildWnd;
}

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd()
{
    // This is set before the view goes, so GetActiveView returns null to anything called during
    // teardown, and DestroyWindow returns at once.
    m_bDestroying = true;
    // The view leaves its document while this frame is still whole.
    if (QWidget* view = widget()) {
        setWidget(nullptr);
        delete view;
    }
}

bool CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

bool CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    // Fails unless the parent is a CMDIFrameWnd and a context is given, because the view and the
    // sub-window need both.
    auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!mainFrame || !pContext)
        return false;
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    if (!PreCreateWindow(cs))
        return false;
    m_dwStyle = cs.style;

    // Unlike the main window, each title-bar part is added only when the style asks for it.
    Qt::WindowFlags flags = Qt::SubWindow;
    if (m_dwStyle & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (m_dwStyle & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_dwStyle & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_dwStyle & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(AfxLoadIcon(nIDResource));

    // The view is made and attached to the document before the frame joins the MDI area.
    CView* view = CreateView(pContext);
    if (!view)
        return false;
    setWidget(view);
    mainFrame->GetMdiArea()->addSubWindow(this);
    // The frame joins the area hidden; MDIGetActive ignores it until ActivateFrame shows it.
    hide();
    if (OnCreate(&cs) == -1)
        return false;
    return true;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* mainFrame = GetMDIFrame();
    if (nCmdShow == -1) {
        const CMDIChildWnd* active = mainFrame ? mainFrame->MDIGetActive() : nullptr;
        // With the default -1, a new window opens maximised when another active window is
        // maximised, so the area keeps its maximised layout.
        nCmdShow = (active && active != this && active->isMaximized()) ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    MDIActivate();
}

CView* CMDIChildWnd::GetActiveView() const
{
    return m_bDestroying ? nullptr : m_pView;
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc) {
        QString title = doc->GetTitle();
        // An m_nWindow above 0 adds the frame's number; for example, "a.txt:2" for the second
        // window on a document.
        if (m_nWindow > 0)
            title += QStringLiteral(":%1").arg(m_nWindow);
        setWindowTitle(title);
    }
    // The main title is refreshed even when this frame's own title is left unchanged.
    if (CMDIFrameWnd* mainFrame = GetMDIFrame())
        mainFrame->OnUpdateFrameTitle(true);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // Walks up through the parents, because the sub-window sits inside the MDI area's viewport,
    // not directly in the main frame.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(w))
            return frame;
    return nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* mainFrame = GetMDIFrame())
        mainFrame->GetMdiArea()->setActiveSubWindow(this);
}

void CMDIChildWnd::DestroyWindow()
{
    // Returns at once when called again or once the destructor has started.
    if (m_bDestroying)
        return;
    if (CWinApp* app = AfxGetApp())
        app->RequestIdleUpdate();
    delete this;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    // Not inside this window's own event: close once the event is done.
    event->ignore();
    // The event is ignored so Qt never closes the sub-window itself; the queued DestroyWindow
    // deletes it once the event has returned.
    QMetaObject::invokeMethod(
        this, [this] { DestroyWindow(); }, Qt::QueuedConnection);
}
