/*
 * Builds, once, the program's resource set: the string table, the two menus, the accelerators, the
 * tool bar layout, the pictures, the About box and tank form dialog templates, and the version
 * block. Most entries are keyed by the ids of Resource.h: IDR_MAINFRAME for the main frame's
 * pieces, IDR_MYTYPE for the document type's and the IDD ids for the dialogs.
 * LoadFrame(IDR_MAINFRAME) and the document template in Zelvon.cpp ask for those ids. The helpers
 * here only assemble values. ZelvonResources is the one function outside the anonymous namespace,
 * and it keeps the result in a function-local static.
 */
#include "ZelvonResources.h"

#include "Resource.h"

namespace {

// Every text in this file is written as UTF-8 and decoded by this helper.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::map<UINT, QString> StringTable()
{
    std::map<UINT, QString> s;
    s[IDR_MAINFRAME] = U("Zelvon");
    // Fields of the tank document type, separated by newlines; they include the file filter
    // (*.chc) and its extension.
    s[IDR_MYTYPE] = U("\nMy\nMy\n贮槽 文件 (*.chc)\n.chc\nMy.Document\nMy Document");
    s[ID_FILE_SAVE_TEXT] = U("将贮槽的计算结果存入文本文件");
    s[AFX_IDS_APP_TITLE] = U("Zelvon");
    s[AFX_IDS_IDLEMESSAGE] = U("就绪");
    // Command prompts: the text before the newline is the long description and the part after it
    // the short name.
    s[ID_FILE_NEW] = U("建立新贮槽\n新建");
    s[ID_FILE_OPEN] = U("打开一个现有贮槽文件\n打开");
    s[ID_FILE_CLOSE] = U("关闭活动贮槽文件\n关闭");
    s[ID_FILE_SAVE] = U("将贮槽的相关数据保存\n保存");
    s[ID_FILE_SAVE_AS] = U("将贮槽的相关数据另存为\n另存为");
    s[ID_FILE_PAGE_SETUP] = U("改变打印选项\n页面设置");
    s[ID_FILE_PRINT_SETUP] = U("改变打印机及打印选项\n打印设置");
    s[ID_FILE_PRINT] = U("打印活动文档\n打印");
    s[ID_FILE_PRINT_PREVIEW] = U("显示整页\n打印预览");
    // Each recent-file id from 1 through 16, inclusive, gets the same prompt; the loop relies on
    // these ids being consecutive.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id)
        s[id] = U("打开该文档");
    s[ID_EDIT_CLEAR] = U("删除被选对象\n删除");
    s[ID_EDIT_CLEAR_ALL] = U("全部删除\n全部删除");
    s[ID_EDIT_COPY] = U("复制被选对象并将其置于剪贴板上\n复制");
    s[ID_EDIT_CUT] = U("剪切被选对象并将其置于剪贴板上\n剪切");
    s[ID_EDIT_FIND] = U("查找指定的正文\n查找");
    s[ID_EDIT_PASTE] = U("插入剪贴板内容\n粘贴");
    s[ID_EDIT_REPEAT] = U("重复上一步操作\n重复");
    s[ID_EDIT_REPLACE] = U("用不同的正文替换指定的正文\n替换");
    s[ID_EDIT_SELECT_ALL] = U("选择整个文档\n选择全部");
    s[ID_EDIT_UNDO] = U("撤消最后一步操作\n撤消");
    s[ID_EDIT_REDO] = U("重新执行先前已撤消的操作\n重新执行");
    s[ID_WINDOW_NEW] = U("为活动文档打开另一个窗口\n新建窗口");
    s[ID_WINDOW_ARRANGE] = U("将图标排列在窗口底部\n排列图标");
    s[ID_WINDOW_CASCADE] = U("排列窗口成相互重叠\n层叠窗口");
    s[ID_WINDOW_TILE_HORZ] = U("排列窗口成互不重叠\n平铺窗口");
    s[ID_WINDOW_TILE_VERT] = U("排列窗口成互不重叠\n平铺窗口");
    s[ID_WINDOW_SPLIT] = U("将活动的窗口分隔成窗格\n分隔");
    s[ID_APP_ABOUT] = U("显示程序信息，版本号和版权\n关于");
    s[ID_APP_EXIT] = U("退出应用程序；提示保存文档\n退出");
    s[ID_NEXT_PANE] = U("切换到下一个窗格\n下一窗格");
    s[ID_PREV_PANE] = U("切换回前一个窗格\n前一窗格");
    s[ID_INDICATOR_EXT] = U("扩展名");
    // Texts of the status bar indicators; the main frame shows the Caps, Num and Scroll ones.
    s[ID_INDICATOR_CAPS] = U("大写");
    s[ID_INDICATOR_NUM] = U("数字");
    s[ID_INDICATOR_SCRL] = U("滚动");
    s[ID_INDICATOR_OVR] = U("改写");
    s[ID_INDICATOR_REC] = U("记录");
    s[ID_VIEW_TOOLBAR] = U("显示或隐藏工具栏\n显隐工具栏");
    s[ID_VIEW_STATUS_BAR] = U("显示或隐藏状态栏\n显隐状态栏");
    return s;
}

MenuItemResource Item(UINT nID, const char* text)
{
    // An enabled item without a submenu.
    return MenuItemResource{nID, U(text), false, {}};
}

MenuItemResource Separator()
{
    // A default item, with id 0, no text and no submenu, stands for a separator.
    return MenuItemResource{};
}

MenuItemResource Grayed(UINT nID, const char* text)
{
    // The same as Item, but greyed.
    return MenuItemResource{nID, U(text), true, {}};
}

MenuItemResource Popup(const char* text, std::vector<MenuItemResource> items)
{
    // A popup has id 0; its items form the submenu.
    return MenuItemResource{0, U(text), false, std::move(items)};
}

MenuItemResource ViewPopup()
{
    // Shared by both menus, so their View entries are the same.
    return Popup("查看(&V)", {Item(ID_VIEW_TOOLBAR, "工具栏(&T)"), Item(ID_VIEW_STATUS_BAR, "状态栏(&S)")});
}

MenuItemResource HelpPopup()
{
    return Popup("帮助(&H)", {Item(ID_APP_ABOUT, "关于 Zelvon(&A)...")});
}

MenuResource MainFrameMenu()
{
    // The main frame's menu: New, Open, Print Setup, the recent-file placeholder and Exit, then
    // View and Help.
    return MenuResource{{
        Popup("文件(&F)", {Item(ID_FILE_NEW, "新建(&N)\tCtrl+N"), Item(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"), Separator(),
                           Item(ID_FILE_PRINT_SETUP, "打印设置(&R)..."), Separator(),
                           Grayed(ID_FILE_MRU_FILE1, "最近文件"), Separator(), Item(ID_APP_EXIT, "退出(&X)")}),
        ViewPopup(),
        HelpPopup(),
    }};
}

MenuResource DocumentMenu()
{
    // The tank document's menu adds Close, Save, Save As, the text export ID_FILE_SAVE_TEXT,
    // Print, Print Preview and a Window menu.
    return MenuResource{{
        Popup("文件(&F)",
              {Item(ID_FILE_NEW, "新建(&N)\tCtrl+N"), Item(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
               Item(ID_FILE_CLOSE, "关闭(&C)"), Item(ID_FILE_SAVE, "保存(&S)\tCtrl+S"),
               Item(ID_FILE_SAVE_AS, "另存为(&A)..."), Item(ID_FILE_SAVE_TEXT, "另存入(&T)"), Separator(),
               Item(ID_FILE_PRINT, "打印(&P)...\tCtrl+P"), Item(ID_FILE_PRINT_PREVIEW, "打印预览(&V)"),
               Item(ID_FILE_PRINT_SETUP, "打印设置(&R)..."), Separator(), Grayed(ID_FILE_MRU_FILE1, "最近文件"),
               Separator(), Item(ID_APP_EXIT, "退出(&X)")}),
        ViewPopup(),
        Popup("窗口(&W)", {Item(ID_WINDOW_NEW, "新建窗口(&N)"), Item(ID_WINDOW_CASCADE, "层叠(&C)"),
                           Item(ID_WINDOW_TILE_HORZ, "平铺(&T)"), Item(ID_WINDOW_ARRANGE, "排列图标(&A)")}),
        HelpPopup(),
    }};
}

std::vector<AcceleratorEntry> MainFrameAccelerators()
{
    // Each entry binds a key combination to a command id. Several commands have two bindings; e.g.
    // Ctrl+Z and Alt+Backspace both undo.
    return {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
        {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
        {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
}

ToolBarResource MainFrameToolBar()
{
    // Images are 16 x 15. The eight non-separator buttons match, in order, the eight images of
    // ToolBarBitmap's 128-pixel strip: New, Open, Save, Cut, Copy, Paste, Print, About.
    return ToolBarResource{16, 15,
                           {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
                            ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT}};
}

DialogTemplate AboutBox()
{
    DialogTemplate t;
    // A modal popup with caption and system menu, in the font set below.
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 235;
    t.cy = 55;
    t.caption = U("关于 Zelvon");
    t.fontFace = U("宋体");
    t.nPointSize = 9;
    // Each control gives its kind, id (-1 for static texts), text, x, y, width, height and style;
    // the icon also names the resource whose icon it shows.
    t.controls = {
        {ControlKind::Icon, -1, {}, 11, 17, 20, 20, SS_ICON, IDR_MAINFRAME},
        {ControlKind::Static, -1, U("Zelvon 1.00 版"), 40, 10, 119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {ControlKind::PushButton, IDOK, U("确定"), 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    };
    return t;
}

DialogTemplate TankForm()
{
    // Shared styles: centred labels, bordered scrolling edits with tab stops, and drop-down lists
    // with a scroll bar.
    constexpr DWORD kCentred = SS_CENTER | SS_CENTERIMAGE;
    constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    DialogTemplate t;
    // A child template with no caption, to be placed inside a parent window.
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 463;
    t.cy = 338;
    t.fontFace = U("宋体");
    t.nPointSize = 9;
    // Labels use id -1. Each value edit sits at x 72 with its unit combo at x 131 on the same row;
    // the length pair, for example, is at y 66.
    t.controls = {
        {ControlKind::Static, -1, U("贮槽名称"), 188, 12, 41, 10, kCentred},
        {ControlKind::Edit, IDC_NAME, {}, 235, 11, 78, 12, kEdit},
        {ControlKind::Static, -1, U("贮槽外观："), 25, 37, 47, 12, kCentred},
        {ControlKind::Static, -1, U("步长设置："), 156, 37, 42, 12, kCentred},
        {ControlKind::Static, -1, U("查询设置："), 292, 37, 38, 12, kCentred},
        {ControlKind::ComboBox, IDC_SHAPE, {}, 73, 38, 62, 35, kCombo},
        {ControlKind::ComboBox, IDC_STEP_KIND, {}, 204, 39, 62, 56, kCombo},
        {ControlKind::ComboBox, IDC_QUERY_KIND, {}, 334, 37, 62, 52, kCombo},
        {ControlKind::Static, -1, U("贮槽长度："), 28, 66, 40, 12, kCentred},
        {ControlKind::Edit, IDC_LENGTH, {}, 72, 66, 53, 12, kEdit},
        {ControlKind::ComboBox, IDC_LENGTH_UNIT, {}, 131, 66, 42, 55, kCombo},
        {ControlKind::Static, -1, U("贮槽直径："), 28, 85, 40, 12, kCentred},
        {ControlKind::Edit, IDC_DIAMETER, {}, 72, 85, 53, 12, kEdit},
        {ControlKind::ComboBox, IDC_DIAMETER_UNIT, {}, 131, 85, 42, 55, kCombo},
        {ControlKind::Static, -1, U("液体密度："), 28, 103, 40, 12, kCentred},
        {ControlKind::Edit, IDC_DENSITY, {}, 72, 103, 53, 12, kEdit},
        {ControlKind::ComboBox, IDC_DENSITY_UNIT, {}, 131, 104, 42, 55, kCombo},
        {ControlKind::Static, -1, U("计算步长："), 28, 122, 40, 12, kCentred},
        {ControlKind::Edit, IDC_STEP, {}, 72, 122, 53, 12, kEdit},
        {ControlKind::ComboBox, IDC_STEP_UNIT, {}, 131, 122, 42, 55, kCombo},
        {ControlKind::Static, -1,
         U("注：本软件中的贮槽长度不包括封头，如果你的数据包括封头长度，请按如下公式转换：         "
           "长度=总的长度-贮槽直径/2"),
         191, 67, 58, 66, SS_LEFT},
        {ControlKind::GroupBox, -1, U("查询结果"), 272, 80, 125, 54, BS_GROUPBOX},
        {ControlKind::Static, -1, U("高度（毫米）："), 278, 90, 55, 11, SS_LEFT},
        {ControlKind::Static, -1, U("体积（升）："), 279, 106, 55, 11, SS_LEFT},
        {ControlKind::Static, -1, U("质量（千克）："), 279, 121, 55, 11, SS_LEFT},
        {ControlKind::Edit, IDC_RESULT_HEIGHT, {}, 350, 88, 44, 12, kEdit},
        {ControlKind::Edit, IDC_RESULT_VOLUME, {}, 350, 102, 44, 12, kEdit},
        {ControlKind::Edit, IDC_RESULT_MASS, {}, 350, 117, 44, 12, kEdit},
        {ControlKind::ListView, IDC_LIST, {}, 28, 154, 368, 126, LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
        {ControlKind::Static, -1, U("查询数据："), 273, 62, 40, 12, kCentred},
        {ControlKind::Edit, IDC_QUERY_VALUE, {}, 317, 62, 36, 12, kEdit},
        {ControlKind::ComboBox, IDC_QUERY_UNIT, {}, 356, 62, 42, 55, kCombo},
        {ControlKind::PushButton, IDC_CALCULATE, U("计  算"), 178, 302, 47, 14, BS_PUSHBUTTON | WS_TABSTOP},
        {ControlKind::PushButton, IDC_QUERY, U("查  询"), 270, 302, 47, 14, BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

VersionResource Version()
{
    VersionResource v;
    // The numbers are dotted here and written with commas in the string block.
    v.fileVersion = U("1.0.0.1");
    v.productVersion = U("1.0.0.1");
    v.strings = {
        {U("CompanyName"), QString()},
        {U("FileDescription"), U("Zelvon Microsoft 基础类应用程序")},
        {U("FileVersion"), U("1, 0, 0, 1")},
        {U("InternalName"), U("Zelvon")},
        {U("LegalCopyright"), QString()},
        {U("LegalTrademarks"), QString()},
        {U("OriginalFilename"), U("Zelvon.EXE")},
        {U("ProductName"), U("Zelvon 应用程序")},
        {U("ProductVersion"), U("1, 0, 0, 1")},
    };
    return v;
}

} // namespace

const ResourceSet& ZelvonResources()
{
    // Built once, on the first call; as a function-local static its creation is thread-safe, and
    // later calls return the same object.
    static const ResourceSet set = [] {
        ResourceSet r;
        r.strings = StringTable();
        r.menus[IDR_MAINFRAME] = MainFrameMenu();
        r.menus[IDR_MYTYPE] = DocumentMenu();
        r.accelerators[IDR_MAINFRAME] = MainFrameAccelerators();
        r.toolBars[IDR_MAINFRAME] = MainFrameToolBar();
        // Pictures are stored as functions, so they are drawn only when called, not when the set
        // is built.
        r.bitmaps[IDR_MAINFRAME] = &ToolBarBitmap;
        r.icons[IDR_MAINFRAME] = &MainFrameIcon;
        r.icons[IDR_MYTYPE] = &DocumentIcon;
        r.dialogs[IDD_ABOUTBOX] = AboutBox();
        // IDD_MY_FORM carries the tank form with the control ids of Resource.h.
        r.dialogs[IDD_MY_FORM] = TankForm();
        r.version = Version();
        return r;
    }();
    return set;
}
