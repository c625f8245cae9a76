// New, Save, Save As and Open of tank documents, with the bytes of the file.
#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Each test starts with the application running and one new document. Answers queued in
// fileAnswers are handed to file dialogs in order.
class DocumentTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(Start());
    }

    // Save As, answering the file dialog with `name` in the test folder.
    QString SaveAs(const QString& name)
    {
        // The answer must be queued before the command, because the dialog is answered while
        // Command runs.
        const QString path = FileName(name);
        fileAnswers.push_back(path);
        EXPECT_TRUE(Command(ID_FILE_SAVE_AS));
        return path;
    }

    // Takes a full path, unlike SaveAs, so it can open files written elsewhere in the test folder.
    QString Open(const QString& path)
    {
        fileAnswers.push_back(path);
        EXPECT_TRUE(Command(ID_FILE_OPEN));
        return path;
    }
};

// memcpy reads a value at any offset with no alignment rule, in the machine's byte order. The
// caller keeps offset + sizeof(T) within bytes.
template <class T>
T At(const QByteArray& bytes, int offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// The record starts after a 64-byte header, whose size field at offset 4 also holds 64. With a
// 128-byte record the file is 192 bytes.
constexpr int kPayload = 64;

// A new record is all zeros except byte 104 (record offset 40), the horizontal flag, which is set.
// The header holds "FCHC", the size 64, "1.00" and 52 zero bytes.
TEST_F(DocumentTest, SavingANewTankWritesTheNewRecord)
{
    const QString path = SaveAs(QStringLiteral("new.chc"));
    const QByteArray bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 192);
    EXPECT_EQ(bytes.left(4), QByteArray("FCHC"));
    EXPECT_EQ(At<std::int32_t>(bytes, 4), 64);
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("1.00"));
    EXPECT_EQ(bytes.mid(12, 52), QByteArray(52, '\0'));
    EXPECT_EQ(bytes.mid(kPayload, 40), QByteArray(40, '\0'));
    EXPECT_EQ(bytes[104], '\1');
    QByteArray rest = bytes.mid(105);
    EXPECT_EQ(rest, QByteArray(rest.size(), '\0'));
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - new.chc"));
}

// The default suffix turns the answer "plain" into plain.chc. The offered name My1.chc comes from
// the untitled document's title.
TEST_F(DocumentTest, SaveAsOffersTheTankFilterFirstAndAddsTheExtension)
{
    fileAnswers.push_back(FileName(QStringLiteral("plain")));
    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].bOpen);
    ASSERT_EQ(fileDialogs[0].filters.size(), 2);
    EXPECT_EQ(fileDialogs[0].filters[0], U("贮槽 文件 (*.chc)"));
    EXPECT_EQ(fileDialogs[0].defaultSuffix, U("chc"));
    EXPECT_EQ(fileDialogs[0].fileName, U("My1.chc"));
    EXPECT_EQ(ReadFile(FileName(QStringLiteral("plain.chc"))).size(), 192);
    // Save of a titled document writes without asking.
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    EXPECT_EQ(fileDialogs.size(), 1u);
}

// The record layout read back below: a 40-byte zero-terminated CP936 name, the flag at 40, the
// step kind at 44, four doubles from 48 and four unit indexes from 80. After reopening, the step
// unit list holds mass units, because step kind 2 was saved.
TEST_F(DocumentTest, SaveWritesTheFormValuesAndOpenShowsThemAgain)
{
    CMyView* view = View();
    Type(view, IDC_NAME, U("2号罐 Tank"));
    Pick(view, IDC_SHAPE, 0);
    Type(view, IDC_LENGTH, U("3.25"));
    Pick(view, IDC_LENGTH_UNIT, 3);
    Type(view, IDC_DIAMETER, U("180"));
    Pick(view, IDC_DIAMETER_UNIT, 1);
    Type(view, IDC_DENSITY, U("850"));
    Pick(view, IDC_DENSITY_UNIT, 1);
    Pick(view, IDC_STEP_KIND, 2);
    Pick(view, IDC_STEP_UNIT, 2);
    Type(view, IDC_STEP, U("0.5"));
    const QString path = SaveAs(QStringLiteral("tank2.chc"));

    const QByteArray bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 192);
    const std::string name = ToCp936(U("2号罐 Tank"));
    EXPECT_EQ(bytes.mid(kPayload, static_cast<int>(name.size())), QByteArray::fromStdString(name));
    EXPECT_EQ(bytes[kPayload + static_cast<int>(name.size())], '\0');
    EXPECT_EQ(bytes[104], '\0');                              // vertical
    EXPECT_EQ(At<std::int32_t>(bytes, kPayload + 44), 2);     // mass steps
    EXPECT_EQ(At<double>(bytes, kPayload + 48), 3.25);        // length
    EXPECT_EQ(At<double>(bytes, kPayload + 56), 180.0);       // diameter
    EXPECT_EQ(At<double>(bytes, kPayload + 64), 850.0);       // density
    EXPECT_EQ(At<double>(bytes, kPayload + 72), 0.5);         // step
    EXPECT_EQ(At<std::int32_t>(bytes, kPayload + 80), 3);     // length unit
    EXPECT_EQ(At<std::int32_t>(bytes, kPayload + 84), 1);     // diameter unit
    EXPECT_EQ(At<std::int32_t>(bytes, kPayload + 88), 1);     // density unit
    EXPECT_EQ(At<std::int32_t>(bytes, kPayload + 92), 2);     // step unit

    // Closing first makes Open read the file again. Opening a path that is already open only
    // activates its window.
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    Open(path);
    CMyView* opened = View();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Text(opened, IDC_NAME), U("2号罐 Tank"));
    EXPECT_EQ(Text(opened, IDC_LENGTH), U("3.25"));
    EXPECT_EQ(Selection(opened, IDC_SHAPE), 0);
    EXPECT_EQ(Selection(opened, IDC_STEP_KIND), 2);
    EXPECT_EQ(Entries(opened, IDC_STEP_UNIT), (QStringList{U("千克"), U("克"), U("吨")}));
    EXPECT_EQ(Selection(opened, IDC_STEP_UNIT), 2);
    EXPECT_EQ(Selection(opened, IDC_DENSITY_UNIT), 1);
}

// A file with stray bytes after the name's zero, in the gap, in the reserved area and in the
// header (size 99, 'z' fill). It still opens. Save writes a fresh header and a zero-padded name,
// but copies the gap (41..43), the numbers and indexes (44..95) and the reserved bytes (96..127)
// unchanged.
TEST_F(DocumentTest, ReopenedFileKeepsGapAndReservedBytesAndGetsAFreshHeader)
{
    TankData d = Record(true, 5000, 2000, 0.8, 1, 10);
    SetTankName(d, "abc");
    d.szName[10] = 'x'; // after the terminating zero
    d.byGap[0] = 0x11;
    d.byGap[2] = 0x33;
    for (int i = 0; i < 32; ++i)
        d.reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
    const TankFileBlock block = MakeTankFileBlock(d);
    QByteArray original(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
    original[4] = 99; // header size field
    for (int i = 12; i < 64; ++i)
        original[i] = 'z';
    const QString path = WriteFile(QStringLiteral("old.chc"), original);

    Open(path);
    ASSERT_EQ(Frame()->windowTitle(), U("Zelvon - old.chc"));
    ASSERT_TRUE(Command(ID_FILE_SAVE));
    const QByteArray saved = ReadFile(path);
    ASSERT_EQ(saved.size(), 192);
    EXPECT_EQ(At<std::int32_t>(saved, 4), 64);
    EXPECT_EQ(saved.mid(12, 52), QByteArray(52, '\0'));
    EXPECT_EQ(saved.mid(kPayload, 40), QByteArray("abc") + QByteArray(37, '\0'));
    EXPECT_EQ(saved.mid(kPayload + 41, 3), original.mid(kPayload + 41, 3));   // gap
    EXPECT_EQ(saved.mid(kPayload + 96, 32), original.mid(kPayload + 96, 32)); // reserved
    EXPECT_EQ(saved.mid(kPayload + 44, 52), original.mid(kPayload + 44, 52)); // numbers and indexes
}

// stored may be shorter than the 40-byte field; the test pads it with zeros.
struct NameCase {
    const char* name;
    QString typed;
    QByteArray stored; // the field's bytes before its zero padding
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedNameTest : public DocumentTest, public ::testing::WithParamInterface<NameCase> {};

// The name field keeps at most 39 bytes before its zero, and the cut falls only between CP936
// characters.
TEST_P(SavedNameTest, IsCutWithoutSplittingACharacter)
{
    Type(View(), IDC_NAME, GetParam().typed);
    const QByteArray bytes = ReadFile(SaveAs(QStringLiteral("name.chc")));
    ASSERT_EQ(bytes.size(), 192);
    const QByteArray field = bytes.mid(kPayload, 40);
    const QByteArray& stored = GetParam().stored;
    EXPECT_EQ(field, stored + QByteArray(40 - stored.size(), '\0'));
}

// "a" plus 19 two-byte characters is 1 + 38 = 39 bytes and fits. With "ab", 18 characters give 38
// bytes, and the 19th would need bytes 39 and 40. The emoji, one surrogate pair, becomes a single
// '?', and so does the Thai letter.
INSTANTIATE_TEST_SUITE_P(
    Names, SavedNameTest,
    ::testing::Values(
        NameCase{"Empty", QString(), QByteArray()},
        NameCase{"FortyFiveBytesKeepThirtyNine", QString(45, QLatin1Char('n')), QByteArray(39, 'n')},
        NameCase{"ThirtyNineBytesFillTheField", QString(39, QLatin1Char('m')), QByteArray(39, 'm')},
        // "a" and 20 two-byte characters: 41 bytes, cut after the 19th character.
        NameCase{"DoubleByteEndsAtTheLimit", U("a") + QString(20, QChar(0x7F50)),
                 QByteArray("a") + QByteArray::fromStdString(ToCp936(QString(19, QChar(0x7F50))))},
        // "ab" and 20 two-byte characters: the 39th byte would start a character.
        NameCase{"DoubleByteAcrossTheLimitIsLeftOut", U("ab") + QString(20, QChar(0x7F50)),
                 QByteArray("ab") + QByteArray::fromStdString(ToCp936(QString(18, QChar(0x7F50))))},
        NameCase{"OutsideTheCodePageBecomesQuestionMark", U("罐\U0001F600ก1"),
                 QByteArray::fromStdString(ToCp936(U("罐"))) + QByteArray("??1")}),
    [](const auto& info) { return std::string(info.param.name); });

// The second window's 2222 is not saved: Save As writes 1111, typed in the first window. The
// window titles follow the document title plus the window number.
TEST_F(DocumentTest, TwoWindowsOnOneDocumentSaveTheOlderWindowsValues)
{
    Type(View(), IDC_LENGTH, U("1111"));
    ASSERT_TRUE(Command(ID_WINDOW_NEW));
    std::vector<CMyView*> views = Views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(Frame()->GetChildFrames()[0]->windowTitle(), U("My1:1"));
    EXPECT_EQ(Frame()->GetChildFrames()[1]->windowTitle(), U("My1:2"));
    EXPECT_EQ(View(), views[1]);
    Type(views[1], IDC_LENGTH, U("2222"));
    const QByteArray bytes = ReadFile(SaveAs(QStringLiteral("two.chc")));
    ASSERT_EQ(bytes.size(), 192);
    EXPECT_EQ(At<double>(bytes, kPayload + 48), 1111.0);
    EXPECT_EQ(Frame()->GetChildFrames()[1]->windowTitle(), U("two.chc:2"));
}

// The new window shows the record, whose length is 0 after File New, not the 555 typed but never
// saved.
TEST_F(DocumentTest, NewWindowShowsWhatTheRecordHoldsNow)
{
    Type(View(), IDC_LENGTH, U("1111"));
    SaveAs(QStringLiteral("first.chc")); // the record now holds 1111
    ASSERT_TRUE(Command(ID_FILE_NEW)); // and now a new record
    Type(View(), IDC_LENGTH, U("555"));
    ASSERT_TRUE(Command(ID_WINDOW_NEW));
    EXPECT_EQ(Text(View(), IDC_LENGTH), U("0"));
}

// A file that is not a tank opens no window and leaves both the form's 1234 and the record's
// length 0 untouched.
TEST_F(DocumentTest, TextFileGivenToOpenIsRefusedAndOpenWindowsKeepTheirValues)
{
    Type(View(), IDC_LENGTH, U("1234"));
    const QString path = WriteFile(QStringLiteral("readme.txt"), QByteArray(300, 'x'));
    Open(path);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("非贮槽文件或文件损坏！"));
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u);
    EXPECT_EQ(Text(View(), IDC_LENGTH), U("1234"));
    EXPECT_EQ(theTankData.dLength, 0.0);
}

// Three frames: My1, twice.chc and the File New document. Opening twice.chc again makes no fourth
// frame. It activates the existing window, maximized, still showing the unsaved 4321.
TEST_F(DocumentTest, OpeningAnOpenFileActivatesItsWindowAndKeepsWhatItShows)
{
    const QString path = WriteTank(QStringLiteral("twice.chc"), Record(true, 5000, 2000, 1));
    Open(path);
    Type(View(), IDC_LENGTH, U("4321"));
    ASSERT_TRUE(Command(ID_FILE_NEW));
    Open(path);
    ASSERT_EQ(Frame()->GetChildFrames().size(), 3u);
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - twice.chc"));
    EXPECT_EQ(Text(View(), IDC_LENGTH), U("4321"));
    EXPECT_TRUE(Frame()->MDIGetActive()->isMaximized());
}

// A folder that does not exist makes the write fail. The message names the path, the title stays
// My1 and no file appears.
TEST_F(DocumentTest, SaveThatCannotWriteIsReportedAndTheDocumentKeepsItsTitle)
{
    const QString path = FileName(QStringLiteral("no-such-folder/tank.chc"));
    fileAnswers.push_back(path);
    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(path)) << boxes[0].text.toStdString();
    EXPECT_EQ(Frame()->windowTitle(), U("Zelvon - My1"));
    EXPECT_FALSE(QFile::exists(path));
}

// Unsaved edits do not block closing: no question box appears.
TEST_F(DocumentTest, ClosingAnEditedDocumentAsksNothing)
{
    Type(View(), IDC_NAME, U("edited"));
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Frame()->GetChildFrames().empty());
}

} // namespace
