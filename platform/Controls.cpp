/*
 * Wraps a Qt combo box and builds the report list on Qt's model/view classes. CListCtrl forwards
 * to a ReportView, whose ReportModel keeps the column list itself but asks a CListItemSource for
 * the row count and for each cell's text only when the view queries the model. Columns and the
 * source change through InsertColumn and SetSource, which wrap the change in Qt's begin/end calls
 * so attached views refresh. The model owns the source, so replacing it, or passing null, destroys
 * the old one.
 */
#include "Controls.h"

#include <QHeaderView>

#include <algorithm>

int CComboBox::AddString(const QString& text)
{
    // Adding to an empty Qt combo box would select the new entry: keep the
    // current selection (or none) as it was.
    const int nSel = m_pCombo->currentIndex();
    // The entry is always appended, so the new entry's index is count - 1.
    m_pCombo->addItem(text);
    if (m_pCombo->currentIndex() != nSel)
        m_pCombo->setCurrentIndex(nSel);
    return m_pCombo->count() - 1;
}

void CComboBox::ResetContent()
{
    m_pCombo->clear();
}

int CComboBox::SetCurSel(int nSelect)
{
    // Any index outside the list, including -1, clears the selection; SetCurSel(5) on three
    // entries gives no selection and CB_ERR.
    if (nSelect < 0 || nSelect >= m_pCombo->count()) {
        m_pCombo->setCurrentIndex(-1);
        return CB_ERR;
    }
    m_pCombo->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::GetCurSel() const
{
    const int n = m_pCombo->currentIndex();
    // Qt reports no selection as -1, which becomes CB_ERR.
    return n < 0 ? CB_ERR : n;
}

int CComboBox::GetCount() const
{
    return m_pCombo->count();
}

QString CComboBox::GetLBText(int nIndex) const
{
    return m_pCombo->itemText(nIndex);
}

namespace platform {

int ReportModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows, as in a flat table. With no source the table has zero rows but keeps
    // its columns.
    if (parent.isValid() || !m_source)
        return 0;
    return static_cast<int>(m_source->GetRowCount());
}

int ReportModel::columnCount(const QModelIndex& parent) const
{
    // The column count comes from the model's own list, independent of the source.
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

namespace {

Qt::Alignment AlignmentOf(int nFormat)
{
    // Any format other than right or centre is left-aligned.
    switch (nFormat) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    // Cell text is fetched from the source each time the view asks, which is when it paints.
    // Nothing is cached.
    if (role == Qt::DisplayRole)
        return m_source->GetCellText(static_cast<std::size_t>(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(m_columns[static_cast<std::size_t>(index.column())].nFormat));
    return {};
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header has labels, and the view hides the vertical header.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(m_columns[static_cast<std::size_t>(section)].nFormat));
    return {};
}

int ReportModel::InsertColumn(int nCol, const QString& heading, int nFormat)
{
    // The position is clamped into range: -1 becomes 0, and 10 with three columns becomes 3, which
    // appends. The actual position is returned.
    nCol = std::clamp(nCol, 0, static_cast<int>(m_columns.size()));
    beginInsertColumns(QModelIndex(), nCol, nCol);
    m_columns.insert(m_columns.begin() + nCol, Column{heading, nFormat});
    endInsertColumns();
    return nCol;
}

void ReportModel::SetSource(std::unique_ptr<CListItemSource> source)
{
    // The old source is destroyed by the move inside the reset bracket, while views are told not
    // to read the model.
    beginResetModel();
    m_source = std::move(source);
    endResetModel();
}

ReportView::ReportView(QWidget* parent) : QTableView(parent), m_model(new ReportModel)
{
    // The model is created without a parent and then parented to the view, so the view deletes it.
    m_model->setParent(this);
    setModel(m_model);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

} // namespace platform

int CListCtrl::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth)
{
    const int n = m_pView->Model()->InsertColumn(nCol, heading, nFormat);
    // The width applies to the position actually used after clamping. A negative width keeps the
    // header's default size.
    if (nWidth >= 0)
        m_pView->horizontalHeader()->resizeSection(n, nWidth);
    return n;
}

bool CListCtrl::DeleteAllItems()
{
    // Dropping the source empties the rows and keeps the columns.
    m_pView->Model()->SetSource(nullptr);
    return true;
}

void CListCtrl::SetItemSource(std::unique_ptr<CListItemSource> source)
{
    m_pView->Model()->SetSource(std::move(source));
}

int CListCtrl::GetItemCount() const
{
    return m_pView->Model()->rowCount();
}

QString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const CListItemSource* source = m_pView->Model()->Source();
    // The row is checked against the source. The column index is passed to the source as given.
    if (!source || nItem < 0 || static_cast<std::size_t>(nItem) >= source->GetRowCount())
        return {};
    return source->GetCellText(static_cast<std::size_t>(nItem), nSubItem);
}
