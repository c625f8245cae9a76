// The tank window's text export and print commands, run from the menu with
// their dialogs answered here.
#include "UiTestSupport.h"

#include "PdfPages.h"
#include "PrintJob.h"
#include "ZelvonPrint.h"

#include "TextExport.h"

#include <QPrinter>

using namespace uitest;

namespace {

// What the user puts into the form.
struct FormCase {
    // One value for each form control, in the order Fill sets them. shape 0 is a vertical tank,
    // kind 2 mass steps, and the remaining numbers are list indexes.
    const char* name;
    const char* tankName;
    int shape;
    double length, diameter, density;
    int lengthUnit, diameterUnit, densityUnit;
    int kind, stepUnit;
    double step;
};

// Prints only the case name for gtest's parameter output.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

// Seventeen significant digits let any double survive the trip through the text field: 1.2 is
// typed as 1.1999999999999999 and read back as the same double.
QString Number(double value)
{
    return QString::number(value, 'g', 17);
}

// The step kind is picked before the step unit, because the kind decides which units the step unit
// list offers.
void Fill(CMyView* view, const FormCase& c)
{
    Type(view, IDC_NAME, U(c.tankName));
    Pick(view, IDC_SHAPE, c.shape);
    Type(view, IDC_LENGTH, Number(c.length));
    Type(view, IDC_DIAMETER, Number(c.diameter));
    Type(view, IDC_DENSITY, Number(c.density));
    Pick(view, IDC_LENGTH_UNIT, c.lengthUnit);
    Pick(view, IDC_DIAMETER_UNIT, c.diameterUnit);
    Pick(view, IDC_DENSITY_UNIT, c.densityUnit);
    Pick(view, IDC_STEP_KIND, c.kind);
    Pick(view, IDC_STEP_UNIT, c.stepUnit);
    Type(view, IDC_STEP, Number(c.step));
}

// The engine's input holds only the tank and unit fields. The name and the step travel beside it,
// and stepUnit goes into nValueUnit.
TankInput InputOf(const FormCase& c)
{
    TankInput input;
    input.nShape = c.shape;
    input.dLength = c.length;
    input.dDiameter = c.diameter;
    input.dDensity = c.density;
    input.nLengthUnit = c.lengthUnit;
    input.nDiameterUnit = c.diameterUnit;
    input.nDensityUnit = c.densityUnit;
    input.nKind = c.kind;
    input.nValueUnit = c.stepUnit;
    return input;
}

// The export writer's bytes for the same values.
QByteArray ExpectedExport(const FormCase& c)
{
    // The expected file comes from the export writer itself, with the name converted to CP936. A
    // writer error is recorded as a failure, but the bytes are still returned and compared.
    ExportForm form;
    form.strName = ToCp936(U(c.tankName));
    form.tank = InputOf(c);
    form.dStep = c.step;
    std::string bytes;
    EXPECT_EQ(TextExportBytes(form, bytes).error, CalcError::None);
    return QByteArray::fromStdString(bytes);
}

// A vertical tank of 2 m by 1 m stepped by 0.5 m: five rows.
const FormCase kWorkedExample{"WorkedExample", "原料罐", 0, 2, 1, 1, 3, 3, 0, 0, 3, 0.5};

// Tests call Start themselves, because some start with a tank file given on the command line.
class ExportTest : public UiTest {};

// The dialog asks before overwriting and adds no suffix, so the typed name is used as it is.
TEST_F(ExportTest, DialogIsTheSaveDialogOfTextFiles)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
    ASSERT_EQ(fileDialogs.size(), 1u);
    const platform::FileDialogRequest& r = fileDialogs[0];
    EXPECT_FALSE(r.bOpen);
    EXPECT_EQ(r.fileName, U("贮槽"));
    EXPECT_TRUE(r.bOverwritePrompt);
    EXPECT_TRUE(r.defaultSuffix.isEmpty());
    // Text files first, where the dialog starts; then all files.
    EXPECT_EQ(r.filters, (QStringList{U("TXT File(*.TXT) (*.TXT *.txt)"), U("All Files(*.*) (*)")}));
    EXPECT_TRUE(boxes.empty());
}

// Steps of 0.5 m over 2 m give the levels 0, 500, 1000, 1500 and 2000 mm. Rows go two to a line,
// so the fifth stands alone. π × 0.5² × 2 m³ is 1570.80 litres, and with density 1 the mass shows
// the same figure.
TEST_F(ExportTest, WorkedExampleEndsWithItsFifthRowAlone)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    const QString path = FileName(QStringLiteral("tank.txt"));
    fileAnswers.push_back(path);
    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith(ToCp936(U("贮槽名称：原料罐\r\n贮槽外观：立式贮槽\r\n贮槽长度：   2000.00毫米\r\n")).c_str()));
    EXPECT_TRUE(bytes.endsWith("\r\n   2000.00     1570.80     1570.80  ")) << bytes.right(40).toStdString();
    EXPECT_TRUE(boxes.empty());
}

class ExportBytesTest : public UiTest, public ::testing::WithParamInterface<FormCase> {};

// Calculate and the step typed twice leave rows on the form that differ from the export's. The
// 100000-byte file must shrink to exactly the writer's bytes. memcmp over the whole record also
// catches changes in its unnamed bytes.
TEST_P(ExportBytesTest, FileHoldsTheWritersBytesForTheFormsValues)
{
    ASSERT_TRUE(Start());
    CMyView* view = View();
    Fill(view, GetParam());
    // Rows that the form shows from an earlier Calculate do not matter.
    Press(view, IDC_CALCULATE);
    Type(view, IDC_STEP, Number(GetParam().step * 2));
    Type(view, IDC_STEP, Number(GetParam().step));
    boxes.clear();
    // An existing file is replaced once the dialog has asked.
    const QString path = WriteFile(QStringLiteral("table.txt"), QByteArray(100000, 'x'));
    fileAnswers.push_back(path);
    const TankData before = theTankData;

    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
    EXPECT_EQ(ReadFile(path), ExpectedExport(GetParam()));
    // The message is streamed only when the check fails, so front() is read only when boxes holds
    // an entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    // Nothing else changes: the record and what the form shows.
    EXPECT_EQ(std::memcmp(&before, &theTankData, sizeof before), 0);
    EXPECT_EQ(Text(view, IDC_NAME), U(GetParam().tankName));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportBytesTest,
    ::testing::Values(kWorkedExample,
                      // an even number of rows, volume steps in cubic metres on a horizontal tank
                      FormCase{"HorizontalVolumeSteps", "", 1, 3000, 2000, 1.2, 0, 0, 0, 1, 2, 1.5},
                      // mass steps in tonnes, units other than the first everywhere
                      FormCase{"MassStepsInTonnes", "储罐 B-2", 1, 30, 20, 0.8, 2, 2, 2, 2, 2, 0.5},
                      // a negative length on a vertical tank: the headings alone
                      FormCase{"NegativeLengthHasNoRows", "负", 0, -2, 1, 1, 3, 3, 0, 0, 3, 0.5}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// With no answer queued, the dialog counts as cancelled. The folder listing must come out
// unchanged.
TEST_F(ExportTest, CancelledDialogWritesNothingAndSaysNothing)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    const QStringList before = QDir(FileName(QString())).entryList(QDir::Files);
    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT)); // no answer: cancelled
    EXPECT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(QDir(FileName(QString())).entryList(QDir::Files), before);
    EXPECT_TRUE(boxes.empty());
}

// Fill runs again on each pass so that only one field is zero at a time. Every refusal comes
// before any file dialog opens.
TEST_F(ExportTest, ZeroValueIsRefusedBeforeTheDialog)
{
    ASSERT_TRUE(Start());
    for (int id : {IDC_LENGTH, IDC_DIAMETER, IDC_DENSITY, IDC_STEP}) {
        Fill(View(), kWorkedExample);
        Type(View(), id, U("0"));
        boxes.clear();
        ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_EQ(boxes[0].text, U("请输入非零数据!"));
        EXPECT_EQ(boxes[0].caption, U("Zelvon"));
        EXPECT_EQ(boxes[0].nType, MB_OK);
    }
    EXPECT_TRUE(fileDialogs.empty());
}

// The text starts with the quoted path, and the system's reason for the failure follows.
// MB_ICONMASK keeps only the icon bits of the box type.
TEST_F(ExportTest, UnwritableFileIsReportedWithItsNameAndNothingIsLeft)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    const QString path = FileName(QStringLiteral("no-such-folder/tank.txt"));
    fileAnswers.push_back(path);
    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(U("无法写入文件“%1”：").arg(path))) << boxes[0].text.toStdString();
    EXPECT_GT(boxes[0].text.size(), U("无法写入文件“%1”：").arg(path).size()); // the system's cause follows
    EXPECT_EQ(boxes[0].nType & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExportTest, UnitOutsideItsListIsRefusedWithTheEnginesMessage)
{
    // A record whose density unit no list entry has: the form opens with no
    // selection there, and the export refuses instead of reading past a table.
    TankData d = Record(false, 3000, 2000, 1.0, 0, 500);
    // Index 9 lies past the end of the density unit list.
    d.nDensityUnit = 9;
    const QString tank = WriteTank(QStringLiteral("odd.chc"), d);
    ASSERT_TRUE(Start({tank}));
    ASSERT_EQ(Selection(View(), IDC_DENSITY_UNIT), -1);
    const QString path = FileName(QStringLiteral("odd.txt"));
    fileAnswers.push_back(path);
    ASSERT_TRUE(Command(ID_FILE_SAVE_TEXT));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(CalcErrorMessage(CalcError::BadUnit)));
    EXPECT_FALSE(QFile::exists(path));
}

// --- printing ---------------------------------------------------------------

// A table of many rows: several pages on any paper.
const FormCase kLongTable{"LongTable", "长表", 0, 3000, 2000, 1, 0, 0, 0, 0, 0, 10};

// Replaces the print, setup and preview dialog hooks with recorders, and saves them along with the
// application printer's output settings. TearDown restores all of them, because that printer and
// those hooks outlive each test. The print hook cancels when printTo is empty and otherwise
// redirects the printer to that PDF file.
class PrintCommandTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_savedDialogs = CurrentPrintDialogs();
        m_savedFormat = AppPrinter().outputFormat();
        m_savedOutput = AppPrinter().outputFileName();
        CurrentPrintDialogs().print = [this](QPrinter& printer, CPrintInfo&, QWidget* parent) {
            ++printDialogs;
            dialogParent = parent;
            if (printTo.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
            return true;
        };
        CurrentPrintDialogs().setup = [this](QPrinter& printer, QWidget* parent) {
            ++setupDialogs;
            setupPrinter = &printer;
            dialogParent = parent;
            return true;
        };
        // The preview hook renders at once into previewDevice, so a test can inspect every call
        // drawn on it.
        CurrentPrintDialogs().preview = [this](QPrinter&, QWidget*, int pages, const std::function<void(CDC&)>& render) {
            ++previewWindows;
            previewPages = pages;
            render(previewDevice);
        };
    }

    void TearDown() override
    {
        CurrentPrintDialogs() = m_savedDialogs;
        AppPrinter().setOutputFileName(m_savedOutput);
        AppPrinter().setOutputFormat(m_savedFormat);
        UiTest::TearDown();
    }

    // The centred texts of the preview's pages: heading and footer of each.
    QStringList PreviewHeadings() const
    {
        // Headings and footers are the centred texts drawn within the top 60 device units of the
        // preview area.
        QStringList texts;
        for (const DcCall& c : previewDevice.Calls())
            if (c.kind == DcCall::TextOut && (c.align & TA_CENTER) && c.device.y < 60)
                texts << c.text;
        return texts;
    }

    QString printTo; // the PDF file the print dialog chooses; empty: cancel
    int printDialogs = 0, setupDialogs = 0, previewWindows = 0, previewPages = 0;
    QWidget* dialogParent = nullptr;
    QPrinter* setupPrinter = nullptr;
    // A device 2000 wide and 200 + 25 × 20 = 700 high.
    RecordingDC previewDevice{CRect{0, 0, 2000, 200 + 25 * 20}};

private:
    PrintDialogs m_savedDialogs;
    QPrinter::OutputFormat m_savedFormat{};
    QString m_savedOutput;
};

// The command's page count must equal the one FilePrint gives on a separate printer with the same
// page layout, fed the same values directly.
TEST_F(PrintCommandTest, PrintOfTheActiveFormGoesToThePdfOfTheDialog)
{
    ASSERT_TRUE(Start());
    Fill(View(), kLongTable);
    printTo = FileName(QStringLiteral("table.pdf"));
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(dialogParent, View());
    EXPECT_TRUE(boxes.empty());

    // The same values printed by the page code alone, on the same paper.
    QPrinter reference;
    reference.setPageLayout(AppPrinter().pageLayout());
    reference.setOutputFormat(QPrinter::PdfFormat);
    reference.setOutputFileName(FileName(QStringLiteral("reference.pdf")));
    UsePrinterDots(reference);
    // The lambda supplies the form values each time the page code asks for them.
    TankPrintView pages([] { return PrintForm{InputOf(kLongTable), kLongTable.step}; });
    const PrintResult expected = FilePrint(pages, nullptr, true, &reference);
    ASSERT_EQ(expected.outcome, PrintOutcome::Printed);
    ASSERT_GT(expected.pages, 1);
    EXPECT_EQ(PdfPageCount(printTo), expected.pages);
}

TEST_F(PrintCommandTest, PrintThatCannotWriteItsFileIsReported)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    printTo = FileName(QStringLiteral("no-such-folder/table.pdf"));
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(printTo)) << boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(printTo));
}

TEST_F(PrintCommandTest, CancelledPrintDialogPrintsNothing)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    ASSERT_TRUE(Command(ID_FILE_PRINT));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QDir(FileName(QString())).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

// The preview heading takes the name from the record, not the edited name field, and the sizes and
// density from the form. Printing stores those numbers and the shape in the record, but keeps its
// name.
TEST_F(PrintCommandTest, PagesCarryTheRecordsNameAndTheFormsNumbers)
{
    TankData d = Record(false, 3000, 2000, 1.0, 0, 500);
    SetTankName(d, ToCp936(U("原料罐")));
    const QString tank = WriteTank(QStringLiteral("raw.chc"), d);
    {
        QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Zelvon"));
        // The block ends before Start, so QSettings is destroyed and the page count is written
        // before the application reads it.
        settings.setValue(QStringLiteral("Settings/PreviewPages"), 2);
    }
    ASSERT_TRUE(Start({tank}));
    CMyView* view = View();
    Type(view, IDC_NAME, U("改过的名字"));
    Type(view, IDC_LENGTH, U("2500"));
    Pick(view, IDC_SHAPE, 0);
    Type(view, IDC_DENSITY, U("0.85"));

    ASSERT_TRUE(Command(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewWindows, 1);
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(printDialogs, 0);
    const QStringList headings = PreviewHeadings();
    ASSERT_FALSE(headings.isEmpty());
    for (const QString& heading : headings)
        EXPECT_EQ(heading, U("原料罐    Φ2000×2500  ρ=0.85千克/升"));
    // The record holds the printed numbers and shape, and still its name.
    EXPECT_EQ(FromCp936(TankName(theTankData)), U("原料罐"));
    EXPECT_EQ(theTankData.dLength, 2500);
    EXPECT_EQ(theTankData.dDensity, 0.85);
    EXPECT_EQ(theTankData.bHorizontal, 0);
    EXPECT_EQ(Text(view, IDC_NAME), U("改过的名字"));
}

class PrintRefusalTest : public PrintCommandTest, public ::testing::WithParamInterface<UINT> {};

// Each of the three print commands refuses a zero length. It shows no dialog, no preview and no
// file, and leaves the record byte for byte as it was.
TEST_P(PrintRefusalTest, ZeroIsRefusedWithoutDialogOrPreviewAndTheRecordStays)
{
    ASSERT_TRUE(Start());
    Fill(View(), kWorkedExample);
    Type(View(), IDC_LENGTH, U("0"));
    printTo = FileName(QStringLiteral("never.pdf"));
    const TankData before = theTankData;
    ASSERT_TRUE(Command(GetParam()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("请输入非零数据!"));
    EXPECT_EQ(boxes[0].caption, U("Zelvon"));
    EXPECT_EQ(boxes[0].nType, MB_OK);
    EXPECT_EQ(printDialogs + previewWindows, 0);
    EXPECT_FALSE(QFile::exists(printTo));
    EXPECT_EQ(std::memcmp(&before, &theTankData, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, PrintRefusalTest,
                         ::testing::Values(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW));

// Print Setup also works with no tank window open. The dialog gets the application's own printer
// and the frame's widget as its parent.
TEST_F(PrintCommandTest, PrintSetupOpensTheDialogOnTheApplicationsPrinter)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Command(ID_FILE_CLOSE)); // served without a tank window too
    ASSERT_TRUE(Command(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(setupDialogs, 1);
    EXPECT_EQ(setupPrinter, &AppPrinter());
    EXPECT_EQ(dialogParent, Frame()->GetSafeWidget());
}

} // namespace
