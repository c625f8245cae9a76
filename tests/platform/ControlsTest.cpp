// Combo boxes and the report list.
#include "Controls.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ComboBoxTest, AddingEntriesLeavesTheListWithoutSelection)
{
    QComboBox widget;
    CComboBox combo;
    combo.Attach(&widget);
    combo.AddString(QStringLiteral("毫米"));
    combo.AddString(QStringLiteral("厘米"));
    // Adding entries selects nothing, so the selection stays CB_ERR until it is set.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    combo.AddString(QStringLiteral("米"));
    // Appending after a selection keeps index 1 selected.
    EXPECT_EQ(combo.GetCurSel(), 1);
}

TEST(ComboBoxTest, SelectionOutsideTheListLeavesNoneAndTheProgramsChoicesDoNotNotify)
{
    QComboBox widget;
    CComboBox combo;
    combo.Attach(&widget);
    int activated = 0;
    // Counts user activation signals; the program's own calls must fire none.
    QObject::connect(&widget, &QComboBox::activated, [&](int) { ++activated; });
    for (const char* s : {"a", "b", "c"})
        combo.AddString(QString::fromLatin1(s));
    EXPECT_EQ(combo.SetCurSel(2), 2);
    // An index past the end returns CB_ERR and clears the existing selection, as GetCurSel then
    // shows.
    EXPECT_EQ(combo.SetCurSel(3), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(activated, 0);
}

// A million rows whose texts say which rows were asked for.
class CountingSource : public CListItemSource {
public:
    std::size_t GetRowCount() const override { return 1'000'000; }
    QString GetCellText(std::size_t nRow, int nColumn) const override
    {
        // asked is mutable because GetCellText is const; it records every row that gets formatted.
        asked.insert(nRow);
        return QStringLiteral("%1/%2").arg(nRow).arg(nColumn);
    }
    mutable std::set<std::size_t> asked;
};

TEST(ReportListTest, HoldsAMillionRowsAndFormatsOnlyThoseShown)
{
    platform::ReportView view;
    view.resize(400, 300);
    CListCtrl list;
    list.Attach(&view);
    list.InsertColumn(0, QStringLiteral("高度（毫米）"), LVCFMT_RIGHT, 150);
    list.InsertColumn(1, QStringLiteral("体积（升）"), LVCFMT_RIGHT, 150);
    auto source = std::make_unique<CountingSource>();
    // Kept before the move hands ownership to the list, so asked can be read afterwards.
    const CountingSource* counting = source.get();
    list.SetItemSource(std::move(source));
    view.show();
    // Lets the view lay out and paint once before it scrolls to the bottom.
    QApplication::processEvents();
    view.scrollToBottom();
    view.viewport()->repaint();

    EXPECT_EQ(list.GetItemCount(), 1'000'000);
    EXPECT_EQ(list.GetItemText(999'999, 1), QStringLiteral("999999/1"));
    // The million rows exist only as a count. Fewer than 200 were formatted, including the one
    // GetItemText asked for.
    EXPECT_LT(counting->asked.size(), 200u);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 150);
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("体积（升）"));
    // LVCFMT_RIGHT shows up as right alignment in the model's alignment role.
    EXPECT_EQ(view.model()->data(view.model()->index(5, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // After DeleteAllItems, any row reads back as an empty string.
    EXPECT_EQ(list.GetItemText(0, 0), QString());
}

} // namespace
