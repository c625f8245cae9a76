// Starting the application: the new tank it opens, the untitled names, and
// the command line.
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Uses UiTest unchanged; the fixture exists only to name these tests.
class StartupTest : public UiTest {};

TEST_F(StartupTest, WithoutArgumentsOpensOneMaximisedNewTankWindowTitledMy1)
{
    ASSERT_TRUE(Start());
    CMDIFrameWnd* frame = Frame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    ASSERT_EQ(frame->GetChildFrames().size(), 1u);
    EXPECT_TRUE(frame->GetChildFrames().front()->isMaximized());
    EXPECT_EQ(frame->GetChildFrames().front()->windowTitle(), U("My1"));
    EXPECT_EQ(frame->windowTitle(), U("Zelvon - My1"));
    // A new document puts up the document menu, IDR_MYTYPE, instead of the main frame's menu.
    EXPECT_EQ(frame->GetMenuID(), IDR_MYTYPE);
    EXPECT_EQ(MenuTitles(frame), (QStringList{U("文件(&F)"), U("查看(&V)"), U("窗口(&W)"), U("帮助(&H)")}));
}

TEST_F(StartupTest, NewTankFormShowsTheNewRecord)
{
    ASSERT_TRUE(Start());
    CMyView* view = View();
    // Number fields of a new record show "0", while the name and result fields stay empty.
    EXPECT_EQ(Text(view, IDC_NAME), QString());
    for (int id : {IDC_LENGTH, IDC_DIAMETER, IDC_DENSITY, IDC_STEP, IDC_QUERY_VALUE})
        EXPECT_EQ(Text(view, id), U("0")) << id;
    for (int id : {IDC_RESULT_HEIGHT, IDC_RESULT_VOLUME, IDC_RESULT_MASS})
        EXPECT_EQ(Text(view, id), QString()) << id;
    // A new record selects index 1, the second shape in the list. Records made with horizontal
    // false show index 0.
    EXPECT_EQ(Selection(view, IDC_SHAPE), 1);
    for (int id : {IDC_STEP_KIND, IDC_QUERY_KIND, IDC_LENGTH_UNIT, IDC_DIAMETER_UNIT, IDC_DENSITY_UNIT, IDC_STEP_UNIT,
                   IDC_QUERY_UNIT})
        EXPECT_EQ(Selection(view, id), 0) << id;
    EXPECT_EQ(RowCount(view), 0);
    EXPECT_EQ(Headings(view), (QStringList{U("高度（毫米）"), U("体积（升）"), U("质量（千克）")}));
}

struct ListCase {
    // The control whose drop-down list is checked, with its expected entries in UTF-8 and in
    // order.
    int nID;
    std::vector<const char*> entries;
};

// Shows the case by its control id in gtest output.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << "control " << c.nID;
}

class FormListTest : public UiTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FormListTest, ListHoldsItsEntriesInOrder)
{
    ASSERT_TRUE(Start());
    QStringList expected;
    for (const char* e : GetParam().entries)
        expected << U(e);
    EXPECT_EQ(Entries(View(), GetParam().nID), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FormListTest,
    ::testing::Values(ListCase{IDC_SHAPE, {"立式贮槽", "卧式贮槽"}},
                      ListCase{IDC_STEP_KIND, {"高度步长", "体积步长", "质量步长"}},
                      ListCase{IDC_QUERY_KIND, {"根据高度查询", "根据体积查询", "根据质量查询"}},
                      ListCase{IDC_LENGTH_UNIT, {"毫米", "厘米", "分米", "米"}},
                      ListCase{IDC_DIAMETER_UNIT, {"毫米", "厘米", "分米", "米"}},
                      ListCase{IDC_DENSITY_UNIT, {"千克/升", "千克/立方米", "吨/立方米", "克/毫升"}},
                      ListCase{IDC_STEP_UNIT, {"毫米", "厘米", "分米", "米"}},
                      ListCase{IDC_QUERY_UNIT, {"毫米", "厘米", "分米", "米"}}));

TEST_F(StartupTest, FormControlsStandAtTheirTemplatePlacesInDialogUnits)
{
    ASSERT_TRUE(Start());
    CMyView* view = View();
    // Dialog units are derived from the form's font. Each rectangle is given in template units (x,
    // y, width, height) and mapped to pixels the same way the form maps them.
    const platform::DialogUnits units(view->GetDlgItem(IDC_NAME)->font());
    EXPECT_EQ(view->GetDlgItem(IDC_CALCULATE)->geometry(), units.Map(178, 302, 47, 14));
    EXPECT_EQ(view->GetDlgItem(IDC_QUERY)->geometry(), units.Map(270, 302, 47, 14));
    EXPECT_EQ(view->GetDlgItem(IDC_LIST)->geometry(), units.Map(28, 154, 368, 126));
    EXPECT_EQ(view->GetDlgItem(IDC_NAME)->geometry(), units.Map(235, 11, 78, 12));
    // The whole form takes its size from the template too, 463 by 338 units.
    EXPECT_EQ(view->FormSize(), units.Map(463, 338));
    EXPECT_EQ(qobject_cast<QPushButton*>(view->GetDlgItem(IDC_CALCULATE))->text(), U("计  算"));
    EXPECT_EQ(qobject_cast<QPushButton*>(view->GetDlgItem(IDC_QUERY))->text(), U("查  询"));
    // The Song-style face the set-up installs stands for the template's font.
    EXPECT_TRUE(QFontInfo(view->GetDlgItem(IDC_NAME)->font()).family().contains(U("UMing")))
        << QFontInfo(view->GetDlgItem(IDC_NAME)->font()).family().toStdString();
}

// The untitled counter runs for the whole session and is never reused.
TEST_F(StartupTest, UntitledNamesCountUpOverTheWholeRun)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Command(ID_FILE_NEW));
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - My2"));
    Frame()->GetActiveView(); // My2 is active
    // Closing My2 leaves only My1, yet the next new document is still titled My3.
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u);
    ASSERT_TRUE(Command(ID_FILE_NEW));
    QStringList titles;
    for (CMDIChildWnd* child : Frame()->GetChildFrames())
        titles << child->windowTitle();
    EXPECT_EQ(titles, (QStringList{U("My1"), U("My3")}));
}

TEST_F(StartupTest, CommandLineFileOpensTitledWithItsName)
{
    TankData d = Record(false, 3000, 2000, 1.0, 0, 500);
    SetTankName(d, ToCp936(U("原料罐")));
    // Length unit 3 must come back as list index 3.
    d.nLengthUnit = 3;
    const QString path = WriteTank(QStringLiteral("raw.chc"), d);
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - raw.chc"));
    CMyView* view = View();
    EXPECT_EQ(Text(view, IDC_NAME), U("原料罐"));
    // Stored values such as 3000 and the step of 500 show with no decimals.
    EXPECT_EQ(Text(view, IDC_LENGTH), U("3000"));
    EXPECT_EQ(Text(view, IDC_STEP), U("500"));
    EXPECT_EQ(Selection(view, IDC_SHAPE), 0);
    EXPECT_EQ(Selection(view, IDC_LENGTH_UNIT), 3);
    // The document keeps the absolute path, even when the argument was given otherwise.
    EXPECT_EQ(view->GetDocument()->GetPathName(), AfxFullPath(path));
}

TEST_F(StartupTest, CommandLineTextFileIsRefusedAndTheStartFails)
{
    const QString path = WriteFile(QStringLiteral("notes.txt"), "just some text, not a tank\r\n");
    EXPECT_FALSE(Start({path}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("非贮槽文件或文件损坏！"));
    EXPECT_EQ(boxes[0].caption, U("Zelvon"));
    // Only the icon bits of the box type are compared, so the button bits may vary.
    EXPECT_EQ(boxes[0].nType & MB_ICONMASK, MB_ICONEXCLAMATION);
    // A refused file leaves no child window behind.
    EXPECT_TRUE(Frame()->GetChildFrames().empty());
}

TEST_F(StartupTest, CommandLineFileThatCannotBeOpenedIsReportedByNameAndTheStartFails)
{
    const QString path = FileName(QStringLiteral("missing.chc"));
    EXPECT_FALSE(Start({path}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(path)) << boxes[0].text.toStdString();
    // A missing file must give a different message than a file that is not a tank, so the two
    // failures can be told apart.
    EXPECT_NE(boxes[0].text, U("非贮槽文件或文件损坏！"));
}

TEST_F(StartupTest, RefusedCommandLineFileEndsTheProcessWithNonZeroStatus)
{
    // A four-byte file, too short to be a whole tank file.
    const QString path = WriteFile(QStringLiteral("short.chc"), "FCHC");
    AfxWinInit({QStringLiteral("zelvon"), path});
    EXPECT_NE(AfxWinRun(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("非贮槽文件或文件损坏！"));
    // After a refused start, no main window is kept.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST_F(StartupTest, AboutShowsTheVersionInItsBox)
{
    ASSERT_TRUE(Start());
    QString caption, text;
    // The handler collects the dialog's title and the joined label texts, and returns IDOK so the
    // dialog closes at once.
    platform::SetModalDialogHandler([&](CDialog& dlg) {
        caption = dlg.windowTitle();
        for (QLabel* label : dlg.findChildren<QLabel*>())
            text += label->text();
        return IDOK;
    });
    ASSERT_TRUE(Command(ID_APP_ABOUT));
    EXPECT_EQ(caption, U("关于 Zelvon"));
    EXPECT_EQ(text, U("Zelvon 1.00 版"));
}

} // namespace
