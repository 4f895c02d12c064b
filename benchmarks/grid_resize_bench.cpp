// One resize of the Bya page holding 100 result sheets of 50 rows: the page's layout, the grid's
// new place and the re-fit of every sheet's columns; beside a bare QTableWidget per sheet with the
// same content, resized alike, as the reference. Median and worst of the rounds, in milliseconds.
// Usage: grid_resize_bench [rounds]   (default 40; run by hand, never by the tests)
#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bya/bya_grid_init.h"
#include "bya/bya_grid_layout.h"
#include "pages/page_layout.h"
#include "platform/grid/spread_grid.h"

namespace {

constexpr int kSheets = 100;
constexpr int kRows = 50;
constexpr int kTwipsPerPixel = 15;
// The two window sizes the rounds go between, in pixels.
constexpr int kWide[2] = {1400, 900};
constexpr int kHigh[2] = {900, 600};

QString CellText(int sheet, int col, int row) {
    return QStringLiteral("Titre %1 de la page %2, colonne %3").arg(row).arg(sheet).arg(col);
}

struct Figures {
    double median = 0;
    double worst = 0;
};

// Times each round of resize(round), with the events it leaves run before the clock stops.
Figures Time(int rounds, const std::function<void(int)>& resize) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        resize(round);
        QApplication::processEvents();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

Figures OurPage(int rounds) {
    Grid::SpreadGrid grid;
    grid.SetTwipsPerPixel(kTwipsPerPixel);
    grid.SetSheetCount(kSheets);
    for (int16_t sheet = 1; sheet <= kSheets; ++sheet) {
        Lib_Tableur::InitGeneralTableurBya(grid, sheet, true, true);
        grid.SetRowCount(kRows);
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= Lib_Tableur::kByaColumnCount; ++col) {
                grid.SetCellText(col, row, CellText(sheet, col, row));
            }
        }
    }
    grid.SetActiveSheet(1);
    grid.resize(kWide[0], kHigh[0]);
    grid.show();
    QApplication::processEvents();

    return Time(rounds, [&](int round) {
        Lib_Resize::PageLayoutInput input;
        input.places[QStringLiteral("SftTabsMain")] = {0, 0,
                                                       double(kWide[round % 2] * kTwipsPerPixel),
                                                       double(kHigh[round % 2] * kTwipsPerPixel)};
        const Lib_Resize::PageLayout layout = Lib_Resize::LayOutCurrentPage(input);
        if (const auto* place = layout.Find(QStringLiteral("fpSpreadBya_0"))) {
            grid.setGeometry(
                int(place->rect.left / kTwipsPerPixel), int(place->rect.top / kTwipsPerPixel),
                int(place->rect.width / kTwipsPerPixel), int(place->rect.height / kTwipsPerPixel));
        }
        for (int16_t sheet = 1; sheet <= kSheets; ++sheet) {
            Lib_Tableur::InitGeneralTableurBya(grid, sheet, false, true);
        }
    });
}

Figures BareTables(int rounds) {
    QStackedWidget stack;
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        auto* table = new QTableWidget(kRows, Lib_Tableur::kByaColumnCount, &stack);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < Lib_Tableur::kByaColumnCount; ++col) {
                table->setItem(row, col, new QTableWidgetItem(CellText(sheet, col + 1, row + 1)));
            }
        }
        stack.addWidget(table);
    }
    stack.resize(kWide[0], kHigh[0]);
    stack.show();
    QApplication::processEvents();
    return Time(rounds, [&](int round) { stack.resize(kWide[round % 2], kHigh[round % 2]); });
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const Figures ours = OurPage(rounds);
    const Figures bare = BareTables(rounds);
    std::printf("Resize of the Bya page, %d sheets of %d rows, %d rounds (ms)\n", kSheets, kRows,
                rounds);
    std::printf("%-40s %10s %10s\n", "", "median", "worst");
    std::printf("%-40s %10.2f %10.2f\n", "layout and re-fit of every sheet", ours.median,
                ours.worst);
    std::printf("%-40s %10.2f %10.2f\n", "bare QTableWidget per sheet, resized", bare.median,
                bare.worst);
    return 0;
}
