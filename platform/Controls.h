// The controls the program's members attach to: a drop-down list (CComboBox)
// and a report list (CListCtrl). The report list holds no item per row: the
// program hands it a source that gives each cell's text when the view paints
// it, so a table of millions of rows appears at once.
#pragma once

#include "AfxDefs.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QTableView>

#include <cstddef>
#include <memory>
#include <vector>

// A drop-down list. Selections made by the program (SetCurSel, adding and
// removing entries) send no notification; only the user's choice does.
class CComboBox {
public:
    void Attach(QComboBox* pCombo) { m_pCombo = pCombo; }
    QComboBox* GetSafeCombo() const { return m_pCombo; }

    int AddString(const QString& text);
    void ResetContent();
    // Selects entry nSelect; an index the list does not have leaves it
    // without a selection and returns CB_ERR.
    int SetCurSel(int nSelect);
    int GetCurSel() const;
    int GetCount() const;
    QString GetLBText(int nIndex) const;

private:
    QComboBox* m_pCombo = nullptr;
};

// The rows of a report list, read on demand.
class CListItemSource {
public:
    virtual ~CListItemSource() = default;
    virtual std::size_t GetRowCount() const = 0;
    virtual QString GetCellText(std::size_t nRow, int nColumn) const = 0;
};

namespace platform {

class ReportModel : public QAbstractTableModel {
public:
    struct Column {
        QString heading;
        int nFormat;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int InsertColumn(int nCol, const QString& heading, int nFormat);
    void SetSource(std::unique_ptr<CListItemSource> source);
    const CListItemSource* Source() const { return m_source.get(); }

private:
    std::vector<Column> m_columns;
    std::unique_ptr<CListItemSource> m_source;
};

// The report-style list view: full-row selection, no grid, no row headers.
class ReportView : public QTableView {
public:
    explicit ReportView(QWidget* parent = nullptr);
    ReportModel* Model() const { return m_model; }

private:
    ReportModel* m_model;
};

} // namespace platform

class CListCtrl {
public:
    void Attach(platform::ReportView* pView) { m_pView = pView; }
    platform::ReportView* GetSafeView() const { return m_pView; }

    int InsertColumn(int nCol, const QString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    bool DeleteAllItems();
    // Replaces all rows by those of the source.
    void SetItemSource(std::unique_ptr<CListItemSource> source);
    int GetItemCount() const;
    QString GetItemText(int nItem, int nSubItem) const;

private:
    platform::ReportView* m_pView = nullptr;
};
