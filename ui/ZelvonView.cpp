/*
 * Provides the tank form view. The user enters a tank's shape, sizes, density and units; the view
 * fills the list with a level, volume and mass table, answers single queries in three result
 * fields, and exports or prints the table. Every action first copies the controls into the members
 * with UpdateData(true). FormInput then packs those members and the combo selections into a
 * TankInput for the table, query, export and print checks. Refusals all go through ShowRefusal.
 * The constructor seeds the fields from theTankData, and OnInitialUpdate seeds the lists and
 * selections from it after DoDataExchange has bound the controls.
 */
#include "ZelvonView.h"

#include "ZelvonDoc.h"
#include "ZelvonPrint.h"

#include "TankData.h"
#include "TextExport.h"

#include <QFile>

#include <cassert>

namespace {

// The rows of a computed table, formatted when the list shows them.
class TableRowSource : public CListItemSource {
public:
    // The rows are moved in, and the source keeps them for as long as the list holds it.
    explicit TableRowSource(std::vector<TableRow> rows) : m_rows(std::move(rows)) {}

    std::size_t GetRowCount() const override { return m_rows.size(); }

    QString GetCellText(std::size_t nRow, int nColumn) const override
    {
        const TableRow& row = m_rows[nRow];
        // Column 0 shows level and column 1 volume; any other column shows mass. nRow is not
        // range-checked, so it must be below GetRowCount().
        const double value = nColumn == 0 ? row.dLevel : nColumn == 1 ? row.dVolume : row.dMass;
        return QString::fromLatin1(CellText(value));
    }

private:
    std::vector<TableRow> m_rows;
};

// Entries are appended in order, so combo index i is names[i]. The names array must hold at least
// count entries.
void AddEntries(CComboBox& list, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        list.AddString(QString::fromUtf8(names[i]));
}

// The units of a step or query kind; no entries for a kind outside 0..2.
void FillValueUnits(CComboBox& list, int nKind)
{
    list.ResetContent();
    // For a kind with no names, the reset leaves the list empty.
    if (const char* const* names = ValueUnitNames(nKind))
        AddEntries(list, names, ValueUnitCount(nKind));
}

// The user picked a kind: its units replace the unit list, the first selected.
void ReplaceValueUnits(const CComboBox& kindList, CComboBox& unitList)
{
    const int nKind = kindList.GetCurSel();
    // For a kind with no units, the unit list keeps its old entries and selection.
    if (ValueUnitCount(nKind) == 0)
        return;
    FillValueUnits(unitList, nKind);
    unitList.SetCurSel(0);
}

const QString kNonZeroMessage = QStringLiteral("请输入非零数据!");

} // namespace

// Links the class record to CFormView's, which the IsKindOf check in GetDocument relies on.
// CreateObjectOf lets the framework build the view.
const CRuntimeClass CMyView::classCMyView{"CMyView", &CreateObjectOf<CMyView>, &CFormView::classCFormView};

const CRuntimeClass* CMyView::GetRuntimeClass() const
{
    return &classCMyView;
}

CMyView::CMyView() : CFormView(IDD)
{
    m_strName = FromCp936(TankName(theTankData));
    m_dDiameter = theTankData.dDiameter;
    m_dLength = theTankData.dLength;
    m_dDensity = theTankData.dDensity;
    m_dStep = theTankData.dStep;
    m_dQuery = 0.0;
}

CMyView::~CMyView() = default;

CMyDoc* CMyView::GetDocument() const
{
    // The check exists only in builds where assert is active; release builds cast unchecked.
    assert(m_pDocument == nullptr || m_pDocument->IsKindOf(RUNTIME_CLASS(CMyDoc)));
    return static_cast<CMyDoc*>(m_pDocument);
}

void CMyView::AssertValid() const
{
    CFormView::AssertValid();
}

void CMyView::Dump(CDumpContext& dc) const
{
    CFormView::Dump(dc);
}

const MessageMap* CMyView::GetMessageMap() const
{
    // The print entries go to the CView base handlers. The range covers every command ID from
    // ID_FILE_PRINT to ID_FILE_PRINT_DIRECT.
    static const MessageMapEntry entries[] = {
        msg::SelChange<&CMyView::OnSelChangeStepKind>(IDC_STEP_KIND),
        msg::SelChange<&CMyView::OnSelChangeQueryKind>(IDC_QUERY_KIND),
        msg::Clicked<&CMyView::OnCalculate>(IDC_CALCULATE),
        msg::Clicked<&CMyView::OnQuery>(IDC_QUERY),
        msg::Command<&CMyView::OnFileSaveText>(ID_FILE_SAVE_TEXT),
        msg::CommandRange<&CView::OnFilePrint>(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT),
        msg::Command<&CView::OnFilePrintPreview>(ID_FILE_PRINT_PREVIEW),
    };
    // Built once, on the first call. Chaining to the CFormView map leaves messages not listed here
    // to the base.
    static const MessageMap map{CFormView::GetMessageMap(), entries};
    return &map;
}

bool CMyView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFormView::PreCreateWindow(cs);
}

// Binds the combo and list controls; OnInitialUpdate fills them only after this has run.
void CMyView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUERY_UNIT, m_cbQueryUnit);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_STEP_UNIT, m_cbStepUnit);
    DDX_Control(pDX, IDC_DENSITY_UNIT, m_cbDensityUnit);
    DDX_Control(pDX, IDC_LENGTH_UNIT, m_cbLengthUnit);
    DDX_Control(pDX, IDC_DIAMETER_UNIT, m_cbDiameterUnit);
    DDX_Control(pDX, IDC_SHAPE, m_cbShape);
    DDX_Control(pDX, IDC_STEP_KIND, m_cbStepKind);
    DDX_Control(pDX, IDC_QUERY_KIND, m_cbQueryKind);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_DIAMETER, m_dDiameter);
    DDX_Text(pDX, IDC_LENGTH, m_dLength);
    DDX_Text(pDX, IDC_DENSITY, m_dDensity);
    DDX_Text(pDX, IDC_STEP, m_dStep);
    DDX_Text(pDX, IDC_RESULT_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_RESULT_VOLUME, m_strVolume);
    DDX_Text(pDX, IDC_RESULT_MASS, m_strMass);
    DDX_Text(pDX, IDC_QUERY_VALUE, m_dQuery);
}

void CMyView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    ResizeParentToFit();

    const TankData& record = theTankData;
    AddEntries(m_cbShape, g_ShapeNames, 2);
    // Selection 1 when bHorizontal, otherwise 0.
    m_cbShape.SetCurSel(record.bHorizontal ? 1 : 0);

    AddEntries(m_cbStepKind, g_StepKindNames, 3);
    m_cbStepKind.SetCurSel(record.nKind);

    AddEntries(m_cbQueryKind, g_QueryKindNames, 3);
    m_cbQueryKind.SetCurSel(0);

    AddEntries(m_cbLengthUnit, g_LengthUnitNames, 4);
    m_cbLengthUnit.SetCurSel(record.nLengthUnit);

    AddEntries(m_cbDiameterUnit, g_LengthUnitNames, 4);
    m_cbDiameterUnit.SetCurSel(record.nDiameterUnit);

    AddEntries(m_cbDensityUnit, g_DensityUnitNames, 4);
    m_cbDensityUnit.SetCurSel(record.nDensityUnit);

    FillValueUnits(m_cbStepUnit, record.nKind);
    m_cbStepUnit.SetCurSel(record.nValueUnit);

    // The query units start as the four length names, matching query kind 0 selected above. A kind
    // change replaces them through ReplaceValueUnits.
    AddEntries(m_cbQueryUnit, g_LengthUnitNames, 4);
    m_cbQueryUnit.SetCurSel(0);

    // These column indices 0..2 match TableRowSource: level, volume, mass.
    m_list.InsertColumn(0, QStringLiteral("高度（毫米）"), LVCFMT_RIGHT, 150);
    m_list.InsertColumn(1, QStringLiteral("体积（升）"), LVCFMT_RIGHT, 150);
    m_list.InsertColumn(2, QStringLiteral("质量（千克）"), LVCFMT_RIGHT, 150);
}

void CMyView::OnSelChangeStepKind()
{
    ReplaceValueUnits(m_cbStepKind, m_cbStepUnit);
}

void CMyView::OnSelChangeQueryKind()
{
    ReplaceValueUnits(m_cbQueryKind, m_cbQueryUnit);
}

// Only the kind and unit lists differ between table and query; every other value is shared.
TankInput CMyView::FormInput(const CComboBox& kindList, const CComboBox& unitList) const
{
    TankInput input;
    input.nShape = m_cbShape.GetCurSel();
    input.dLength = m_dLength;
    input.dDiameter = m_dDiameter;
    input.dDensity = m_dDensity;
    input.nLengthUnit = m_cbLengthUnit.GetCurSel();
    input.nDiameterUnit = m_cbDiameterUnit.GetCurSel();
    input.nDensityUnit = m_cbDensityUnit.GetCurSel();
    input.nKind = kindList.GetCurSel();
    input.nValueUnit = unitList.GetCurSel();
    return input;
}

void CMyView::ShowRefusal(CalcError error)
{
    // The zero-value refusal uses a plain box, and every other error gets an exclamation icon.
    if (error == CalcError::ZeroValue)
        MessageBox(kNonZeroMessage);
    else
        MessageBox(QString::fromUtf8(CalcErrorMessage(error)), QString(), MB_OK | MB_ICONEXCLAMATION);
}

void CMyView::OnCalculate()
{
    // Reads the edits first, so the job sees the current values.
    UpdateData(true);

    // The whole table is planned, counted and checked before any row exists.
    const TableJob job(FormInput(m_cbStepKind, m_cbStepUnit), m_dStep);
    switch (job.Error()) {
    case CalcError::None:
        break;
    case CalcError::NoKind:
        // No step kind: the table is emptied and stays empty.
        m_list.DeleteAllItems();
        ShowRefusal(job.Error());
        UpdateData(false);
        return;
    // Any other error returns here, before the list is touched.
    default:
        // Refused: the list and the fields keep what they show.
        ShowRefusal(job.Error());
        return;
    }

    m_list.DeleteAllItems();
    // Cells are formatted on demand from the stored rows.
    m_list.SetItemSource(std::make_unique<TableRowSource>(job.AllRows()));

    UpdateData(false);
}

void CMyView::OnQuery()
{
    UpdateData(true);

    // The row is only read after RunQuery reports no error.
    TableRow row{};
    const CalcError error = RunQuery(FormInput(m_cbQueryKind, m_cbQueryUnit), m_dQuery, row);
    if (error != CalcError::None) {
        ShowRefusal(error);
        return;
    }
    // Reached only on success; after a refusal, the three fields keep their previous text.
    m_strHeight = QString::fromLatin1(QueryText(row.dLevel));
    m_strVolume = QString::fromLatin1(QueryText(row.dVolume));
    m_strMass = QString::fromLatin1(QueryText(row.dMass));

    UpdateData(false);
}

void CMyView::OnFileSaveText()
{
    UpdateData(true);
    // Refuses before the file dialog opens, so no path is asked for values that would be refused.
    if (!PassesNonZeroTest(m_dDiameter, m_dLength, m_dDensity, m_dStep)) {
        ShowRefusal(CalcError::ZeroValue);
        return;
    }

    platform::FileDialogRequest request;
    request.bOpen = false;
    // With no main window, the dialog has no owner.
    request.owner = AfxGetApp()->m_pMainWnd ? AfxGetApp()->m_pMainWnd->GetSafeWidget() : nullptr;
    request.title = QStringLiteral("另存为");
    request.fileName = QStringLiteral("贮槽");
    request.filters = platform::NameFiltersFromFilterString(QStringLiteral("TXT File(*.TXT)|*.TXT|All Files(*.*)|*.*||"));
    request.defaultSuffix = QString();
    request.bOverwritePrompt = true;
    const std::optional<QString> path = platform::GetFileName(request);
    // An empty result means the dialog gave no path, and nothing is written.
    if (!path)
        return;

    ExportForm form;
    form.strName = ToCp936(m_strName);
    form.tank = FormInput(m_cbStepKind, m_cbStepUnit);
    form.dStep = m_dStep;
    // The export can still refuse with a calculation error or fail to write. The failure message
    // shows the path with result.cause.
    const ExportResult result = WriteTextExport(std::filesystem::path(QFile::encodeName(*path).toStdString()), form);
    if (result.error != CalcError::None)
        ShowRefusal(result.error);
    else if (!result.written)
        MessageBox(QStringLiteral("无法写入文件“%1”：%2").arg(*path, QString::fromLocal8Bit(result.cause)), QString(),
                   MB_OK | MB_ICONEXCLAMATION);
}

// --- printing ---------------------------------------------------------------

void CMyView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CFormView::OnPrepareDC(pDC, pInfo);
    // Runs after the base class has prepared the device context.
    EndJobIfPastLastPage(pDC, pInfo);
}

bool CMyView::OnPreparePrinting(CPrintInfo* pInfo)
{
    UpdateData(true);
    // UpdateData first, so the job uses the current edits. If PreparePrintJob refuses, && skips
    // DoPreparePrinting and printing stops.
    return PreparePrintJob(FormInput(m_cbStepKind, m_cbStepUnit), m_dStep, pInfo) && DoPreparePrinting(pInfo);
}

void CMyView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CMyView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    PrintTankPage(pDC, pInfo);
}

void CMyView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    FinishPrintJob(pDC, pInfo);
}

// Qualified with ::, because the unqualified name would find this member and recurse.
void CMyView::PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    ::PrintHeaderFooter(pDC, pInfo);
}
