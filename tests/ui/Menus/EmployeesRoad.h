// The employees' report as a player reaches it from the real HUD, for the interface harness's
// tests that play through the HUD (Base is the harness or a fixture built on it).
#pragma once

#include "tests/support/TestSupport.h"
#include "tests/ui/Menus/ReportTestWorld.h"
#include "ui/Menus/MenuGameRunning.h"
#include "ui/Menus/MenuReportBase.h"
#include "ui/Menus/MenuReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Base>
class EmployeesRoad : public Base {
  protected:
    // Reports, Employees, Hire `hires` times: the names the report lists, then OK.
    std::vector<std::string> HireInReports(MenuGameRunning* hud, int hires) {
        std::vector<std::string> names;
        this->ClickOn(hud->FindCtl(HUD_REPORTS));
        Menu3Base* hub = this->ShownMenu("MenuReports");
        EXPECT_NE(hub, nullptr) << "Reports opened no hub";
        if (!hub) return names;
        this->ClickOn(hub->FindCtl(REPORTS_EMPLOYEES));
        auto* report = dynamic_cast<MenuReportBase*>(this->ShownMenu("MenuReportEmployees"));
        EXPECT_NE(report, nullptr);
        if (!report) return names;
        for (int i = 0; i < hires; ++i)
            this->ClickOn(report->FindCtl(REPORT_EXTRA));
        this->Step();
        for (const ReportCellReader::Cell& c : ReportCells(report).cells)
            if (c.x == 160.0f && c.colour == kReportRowColour) names.push_back(Narrow(c.text));
        this->ClickOn(report->FindCtl(REPORT_OK));
        EXPECT_TRUE(hud->active) << "the report did not give the HUD back";
        return names;
    }
};
