// The hourly cost report.
#include "ui/Menus/MenuReportHourly.h"

#include "engine/WideFormat.h"
#include "game/AttrInfo.h"
#include "game/Ents/Carny.h"
#include "game/MtGame.h"
#include "ui/MenuKit.h"
#include "ui/Menus/MenuReportRows.h"
#include "ui/UiClass.h"

#include <cstring>

namespace {
// The row test for ReportCollect: a carny, or an attraction that ReportIsRide accepts. Anything
// else gets no row.
bool IsCostItem(ENTBASE* entity) {
    return ReportIsCarny(entity) || ReportIsRide(entity);
}

// Copies at most REPORT_LABEL_MAX - 1 characters and always ends the label with a 0, so a
// 200-character name keeps its first 127. A null text leaves an empty label.
void CopyLabel(char16_t* out, const char16_t* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < REPORT_LABEL_MAX; ++i)
        out[i] = text[i];
    out[i] = 0;
}
} // namespace

int MenuReportHourly::Create(EntNode* n) {
    MenuReportBase::Create(n); // registers the names and runs the screen script, once
    BeginList(10, u"HOURLY COST REPORT", kReportWideColumns);
    // The box starts from the game's saved choice, and starts unchecked when there is no game.
    const int checked = mtGame && mtGame->showHourlyReport ? 1 : 0;
    MenuKitCheckBox(REPORT_EXTRA, u"Show this report every hour.", 512.0f, 620.0f, checked, -1,
                    this);
    LinkExtraButton();
    FinishList("MenuReportHourly");
    return 1;
}

// Rows are refilled in walk order. A carny costs CARNY_WAGE and an attraction its type's idleCost,
// both in cents. Rows past rowCount keep whatever an earlier collection left there.
void MenuReportHourly::Collect() {
    EntRef found[REPORT_ROWS_MAX];
    rowCount = ReportCollect(EntGetRoot(this), IsCostItem, found, REPORT_ROWS_MAX);
    for (int32_t i = 0; i < rowCount; ++i) {
        ReportCostRow& row = rows[i];
        row.entity = found[i];
        if (Carny* carny = ReportCarny(found[i].Get())) {
            row.cost = float(CARNY_WAGE);
            // One more than the name's longest length leaves room for the ending 0. CopyLabel then
            // trims the result to the label's size.
            char16_t name[ENTBASE::NAME_LEN_MAX + 1];
            WideFromNarrow(carny->name, name, ENTBASE::NAME_LEN_MAX + 1);
            CopyLabel(row.label, name);
        } else if (const AttrInfo* info = ReportAttrInfo(found[i].Get())) {
            row.cost = float(info->idleCost);
            CopyLabel(row.label, info->name);
        }
    }
}

void MenuReportHourly::ForgetEntity(ENTBASE* gone) {
    // A null gone returns at once. A cleared row keeps its cost and label but drops out of both
    // the drawn page and the total below.
    if (!gone) return;
    for (int32_t i = 0; i < rowCount; ++i)
        if (rows[i].entity.Address() == gone) rows[i].entity = EntRef();
}

void MenuReportHourly::ListCells(ReportSink& sink) {
    const int32_t last = ListHead(sink, {u"Cost Item", u"Hourly Cost"});
    // A negative last draws neither the rows nor the hour's total.
    if (last < 0) return;
    // What the carnival costs an hour, every row still standing and not only the page shown, on
    // a line of its own under the page (the Viewing line's right holds the check box).
    double total = 0.0;
    for (int32_t i = 0; i < rowCount; ++i)
        if (rows[i].entity.Get()) total += double(rows[i].cost);
    const float totalY = HourlyTotalY(this);
    sink.Text(columnX[0], totalY, kReportHeaderColour, u"Total per hour");
    // Costs are kept in cents and printed in dollars: 1250 prints as $12.50.
    sink.TextF(columnX[1], totalY, kReportHeaderColour, u"$%5.2f", total * 0.01);
    for (int32_t i = firstVisible; i < last; ++i) {
        const ReportCostRow& row = rows[i];
        if (!row.entity.Get()) continue;
        // Rows are placed from the first shown row: row firstVisible + 2 sits two row heights
        // below listTop.
        const float y = listTop + float(i - firstVisible) * rowHeight;
        sink.Text(columnX[0], y, kReportRowColour, row.label);
        sink.TextF(columnX[1], y, kReportRowColour, u"$%5.2f", double(row.cost) * 0.01);
    }
}

// While inactive the menu takes no event. A click on the check box is handled here, and every
// other event goes to the base.
int MenuReportHourly::OnMessage(const SlEvent* e) {
    if (!active) return 0;
    if (e && e->type == CTL3_EVENT && e->b == CTL3_CLICK) {
        if (e->a == REPORT_EXTRA) {
            // With no game there is nowhere to keep the choice, so the box is put back unchecked.
            if (mtGame)
                mtGame->showHourlyReport = GetCtlChecked(REPORT_EXTRA) ? 1 : 0;
            else
                SetCtlChecked(REPORT_EXTRA, false);
            return 1;
        }
    }
    return MenuReportBase::OnMessage(e);
}

namespace {
const WorldClassDef kClass = {"MenuReportHourly", nullptr, WorldMake<MenuReportHourly>, nullptr};
} // namespace

intptr_t EcMenuReportHourlyProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

// The name passed is the same one kClass registers the class under.
Menu3Base* MenuReportHourlyOpen(ENTBASE* parent, ENTBASE** viewed, ENTBASE* opener) {
    return MenuReportOpen("MenuReportHourly", parent, viewed, opener);
}
