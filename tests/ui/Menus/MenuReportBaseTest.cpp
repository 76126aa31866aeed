// The report list base, seen through the maintenance report: paging, lines, row picks, the empty
// list, and the pulsing, gliding highlight bar.
#include "tests/ui/Menus/ReportTestWorld.h"

#include "engine/Input/SlInput.h"
#include "game/Ents/AttrBase.h"
#include "ui/Menus/MenuReportMaint.h"
#include "ui/StaticGraphic.h"

#include <algorithm>

namespace {
// The type id passed to every attraction made for the report.
constexpr int kRideType = 14; // a ride of the shipped list

class ReportBaseTest : public ReportTest {
  protected:
    // Creates the requested number of attractions before opening the report. One frame then lets
    // the report build its rows.
    MenuReportMaint* OpenMaint(int rides) {
        for (int i = 0; i < rides; ++i)
            MakeAttr(kRideType, 0.1f);
        auto* report =
            dynamic_cast<MenuReportMaint*>(MenuReportMaintOpen(Menus(), &hud->pending, hud));
        Step();
        return report;
    }
    // Delivers an event straight to the report's handler, bypassing the input queue, so many
    // events can be sent within one frame.
    static void Send(MenuReportBase* report, int32_t type, intptr_t a, intptr_t b) {
        const SlEvent e = {type, a, b, 0};
        report->OnMessage(&e);
    }
};
} // namespace

TEST_F(ReportBaseTest, PagesAndLinesMoveTheFirstRowAndTheSelection) {
    StartReports();
    MenuReportMaint* report = OpenMaint(20);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->rowCount, 20);
    // A page size of 12 is forced so the paging arithmetic is fixed. With 20 rows, the last full
    // page starts at 20 - 12 = 8, so the first page down clamps there.
    report->rowsPerPage = 12; // the base's page

    auto at = [&] { return std::make_pair(report->firstVisible, report->selected); };
    ClickId(report, REPORT_PAGE_DOWN);
    EXPECT_EQ(at(), std::make_pair(8, 8)) << "a page down is clamped to the last full page";
    ClickId(report, REPORT_PAGE_DOWN);
    EXPECT_EQ(at(), std::make_pair(19, 19)) << "past the last page it stops on the last row";
    ClickId(report, REPORT_PAGE_UP);
    EXPECT_EQ(at(), std::make_pair(7, 7));
    ClickId(report, REPORT_PAGE_UP);
    EXPECT_EQ(at(), std::make_pair(0, 0));

    // Eleven lines down reach row 11, the last row of a page that starts at 0. The twelfth line
    // down moves the first visible row to 1.
    for (int i = 0; i < 11; ++i)
        Send(report, CTL3_EVENT, REPORT_DOWN, CTL3_CLICK);
    EXPECT_EQ(at(), std::make_pair(0, 11)) << "the page's last row is still on the page";
    ClickId(report, REPORT_DOWN);
    EXPECT_EQ(at(), std::make_pair(1, 12)) << "a line past the page moves the first row";
    for (int i = 0; i < 30; ++i)
        Send(report, CTL3_EVENT, REPORT_DOWN, CTL3_CLICK);
    EXPECT_EQ(at(), std::make_pair(8, 19)) << "the selection stops at the last row";
    ClickId(report, REPORT_UP);
    EXPECT_EQ(at(), std::make_pair(8, 18));
    for (int i = 0; i < 30; ++i)
        Send(report, CTL3_EVENT, REPORT_UP, CTL3_CLICK);
    EXPECT_EQ(at(), std::make_pair(0, 0));

    // Row 15 lies below the page starting at 0, so the first visible row becomes 15 - 11 = 4,
    // making row 15 the page's last row. Row 2 lies above 4, so selecting it brings the first row
    // up to 2.
    report->SelectRow(15);
    EXPECT_EQ(at(), std::make_pair(4, 15)) << "a row beyond the page brings the page to it";
    report->SelectRow(-1);
    report->SelectRow(20);
    EXPECT_EQ(at(), std::make_pair(4, 15)) << "-1 and the count are no rows";
    report->SelectRow(2);
    EXPECT_EQ(at(), std::make_pair(2, 2));
}

TEST_F(ReportBaseTest, RowsAreFoundOnlyInsideTheListAndAboveItsEnd) {
    StartReports();
    MenuReportMaint* report = OpenMaint(3);
    ASSERT_NE(report, nullptr);
    const float h = report->rowHeight;
    // The list spans x from 160 to 866 and starts at y = 280. A point 2.5 row heights down falls
    // in row 2, while 3.5 row heights down would be row 3, which a three-row list does not have.
    EXPECT_EQ(report->RowAt(160.0f, 280.0f), 0);
    EXPECT_EQ(report->RowAt(866.0f, 280.0f + 2.5f * h), 2);
    EXPECT_EQ(report->RowAt(159.0f, 300.0f), -1);
    EXPECT_EQ(report->RowAt(867.0f, 300.0f), -1);
    EXPECT_EQ(report->RowAt(500.0f, 279.0f), -1);
    EXPECT_EQ(report->RowAt(500.0f, report->listBottom + 1.0f), -1);
    EXPECT_EQ(report->RowAt(500.0f, 280.0f + 3.5f * h), -1) << "below the last row of a short list";

    // The player's pointer and button, through the input layer.
    MouseMove(500.0f, 280.0f + 1.5f * h);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_EQ(report->selected, 1);
    MouseMove(500.0f, 280.0f + 5.5f * h);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_EQ(report->selected, 1) << "a press below the last row selected something";
}

TEST_F(ReportBaseTest, AnEmptyReportDrawsNothingAndIgnoresScrolling) {
    StartReports();
    MenuReportMaint* report = OpenMaint(0);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->rowCount, 0);
    EXPECT_TRUE(ReportCells(report).cells.empty()) << "an empty list shows no headers";
    ClickId(report, REPORT_PAGE_DOWN);
    ClickId(report, REPORT_DOWN);
    // Every offset from REPORT_UP through REPORT_UP + 3 is cycled together with mouse presses. An
    // empty list must stay at 0 without going negative.
    for (int i = 0; i < 3000; ++i) {
        Send(report, CTL3_EVENT, REPORT_UP + i % 4, CTL3_CLICK);
        Send(report, SL_MOUSE0DOWN, 0, 0);
    }
    // Alternating wheel events are queued and all handled in the single Step that follows.
    for (int i = 0; i < 1000; ++i) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = i % 2 ? 1 : -1;
        SDL_PushEvent(&wheel);
    }
    Step();
    EXPECT_EQ(std::make_tuple(report->firstVisible, report->selected, report->rowCount),
              std::make_tuple(0, 0, 0));
    EXPECT_TRUE(ReportCells(report).cells.empty());
    EXPECT_EQ(Find<MenuReportMaint>("MenuReportMaint"), report) << "scrolling closed the report";
}

TEST_F(ReportBaseTest, TheBarPulsesOnceASecondAndGlidesToANewRow) {
    StartReports();
    MenuReportMaint* report = OpenMaint(6);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->highlight, nullptr);
    std::vector<int> alphas;
    // One hundred frames make two seconds, so each frame advances 0.02 s.
    for (int i = 0; i < 100; ++i) { // two seconds
        Step();
        // The alpha is the colour's top byte. It must stay between 89 and 114 and come within one
        // of each end.
        alphas.push_back(int(report->highlight->colour >> 24));
        EXPECT_EQ(report->highlight->colour & 0xFFFFFFu, 0xFFFFFFu) << "the bar is white";
    }
    const auto [lo, hi] = std::minmax_element(alphas.begin(), alphas.end());
    EXPECT_GE(*lo, 89);
    EXPECT_LE(*hi, 114);
    EXPECT_LE(*lo, 90) << "the pulse never reached its low end";
    EXPECT_GE(*hi, 113) << "the pulse never reached its high end";
    // Samples 50 frames apart match to within one, which makes the pulse period one second.
    for (size_t i = 0; i + 50 < alphas.size(); ++i)
        EXPECT_NEAR(alphas[i], alphas[i + 50], 1) << "the pulse is not one second long at " << i;

    const float h = report->rowHeight;
    // The bar is centred on a row, here row 0 at 280 plus half a row height.
    EXPECT_NEAR(report->highlight->pos.y, 280.0f + 0.5f * h, 0.01f);
    report->SelectRow(4);
    // After 15 frames (0.3 s) the bar must be within half a row of row 4. After 25 more frames it
    // must have settled on it.
    Step(15); // 0.3 s
    EXPECT_NEAR(report->highlight->pos.y, 280.0f + 4.5f * h, 0.5f * h)
        << "the bar has not reached the row";
    Step(25);
    EXPECT_NEAR(report->highlight->pos.y, 280.0f + 4.5f * h, 0.05f) << "the bar did not settle";
    EXPECT_EQ(report->highlight->pos.x, 508.0f);
}
