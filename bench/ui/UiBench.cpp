// Calculate of a 1,000,000-row table on the tank form: from the button press
// until the list shows the table and the event loop is idle again, with the
// growth of the resident memory.
//
//   QT_QPA_PLATFORM=offscreen zelvon_ui_bench
#include "Afx.h"
#include "Resource.h"
#include "Zelvon.h"
#include "ZelvonResources.h"
#include "ZelvonView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

// The second field of /proc/self/statm is the resident page count; multiplying by the page size
// gives bytes, so 25600 pages of 4096 bytes is 100 MB.
double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Sets the edit text directly; the control found by nID is assumed to be a QLineEdit.
void Type(CView* view, int nID, const char* text)
{
    qobject_cast<QLineEdit*>(view->GetDlgItem(nID))->setText(QString::fromUtf8(text));
}

void Pick(CView* view, int nID, int index)
{
    auto* combo = qobject_cast<QComboBox*>(view->GetDlgItem(nID));
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted here to run the handlers a real selection would.
    emit combo->activated(index);
}

// A horizontal tank of 2000 mm by 5000 mm (17802.358 L) stepped by 0.0178 L: 1,000,133 rows.
void BM_CalculateMillionRows(benchmark::State& state)
{
    CMyView* view = dynamic_cast<CMyView*>(theApp.GetMainFrame()->GetActiveView());
    Pick(view, IDC_SHAPE, 1);
    Type(view, IDC_LENGTH, "5000");
    Type(view, IDC_DIAMETER, "2000");
    Type(view, IDC_DENSITY, "0.8");
    Pick(view, IDC_STEP_KIND, 1);
    Type(view, IDC_STEP, "0.0178");
    auto* button = qobject_cast<QPushButton*>(view->GetDlgItem(IDC_CALCULATE));
    auto* list = dynamic_cast<QTableView*>(view->GetDlgItem(IDC_LIST));
    double growth = 0;
    for (auto _ : state) {
        // Clearing the list, flushing events, malloc_trim and the memory reading are left out of
        // the time. malloc_trim hands freed heap back to the system, so the previous table's
        // memory does not inflate the starting figure.
        state.PauseTiming();
        view->m_list.DeleteAllItems();
        QApplication::processEvents();
        malloc_trim(0);
        const double before = ResidentMegabytes();
        state.ResumeTiming();

        // The timed part is the click plus one event-loop pass.
        button->click();
        QApplication::processEvents(); // the list paints its first rows

        state.PauseTiming();
        // growth keeps the largest increase seen over the five iterations.
        growth = std::max(growth, ResidentMegabytes() - before);
        // The row-count check runs while timing is paused, so it adds nothing to the measured
        // time.
        if (list->model()->rowCount() != 1000133)
            state.SkipWithError("the table does not have 1,000,133 rows");
        state.ResumeTiming();
    }
    state.counters["rows"] = list->model()->rowCount();
    state.counters["rss_growth_MB"] = growth;
}
BENCHMARK(BM_CalculateMillionRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Scrolling: one page down through the million-row list, painted each time.
void BM_ScrollMillionRowList(benchmark::State& state)
{
    CMyView* view = dynamic_cast<CMyView*>(theApp.GetMainFrame()->GetActiveView());
    auto* list = dynamic_cast<QTableView*>(view->GetDlgItem(IDC_LIST));
    // Fills the list once outside the timed loop when no table is shown yet.
    if (list->model()->rowCount() == 0)
        qobject_cast<QPushButton*>(view->GetDlgItem(IDC_CALCULATE))->click();
    int position = 0;
    for (auto _ : state) {
        // Each step jumps 997 × 13 = 12961 rows, wrapping at the row count, so positions go 0,
        // 12961, 25922, and so on.
        position = (position + 997 * 13) % list->model()->rowCount();
        list->scrollTo(list->model()->index(position, 0));
        // repaint paints at once instead of queueing an update, so every iteration includes the
        // painting.
        list->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollMillionRowList)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[])
{
    // Must happen before QApplication is built. A platform chosen in the environment wins;
    // otherwise the offscreen one lets the benchmark run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's test mode points the standard locations at separate test directories, so settings
    // written during the run stay apart from normal ones.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    AfxSetResources(&ZelvonResources());
    AfxWinInit({QStringLiteral("zelvon")});
    if (!theApp.InitInstance())
        return 1;
    // One event pass lets the main window finish setting up before any benchmark starts.
    QApplication::processEvents();

    // Runs after QApplication, which has already taken its own options out of argc and argv, so
    // the benchmark library parses only what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AfxWinTerm();
    return 0;
}
