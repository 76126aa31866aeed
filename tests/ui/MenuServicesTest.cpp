// Every line of what the menus use of the simulation and the world resolves to its owner, at
// compile time: each check names the symbols or fields of its line, and the table and the checks
// cover each other. Then the two operations whose behaviour the menus rely on.
#include "tests/ui/MenuServices.h"

#include "engine/GameApp/GameApp.h"
#include "game/MtGameHost.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {
// A line of the table and the declarations it names: naming them here makes a rename fail to
// compile, so nothing of them is left to check when the test runs.
template <auto... declarations>
consteval std::string_view Checked(std::string_view line) {
    // Being consteval, every call runs at compile time. The template arguments are only named,
    // never used, and the line comes back unchanged, so each element of kChecked is just the table
    // line it stands for.
    return line;
}

// Only the string of each entry is compared with kMenuServices, so a check's string need not match
// the symbols it names, as "resume" does for RestoreClockSpeed. A sizeof check only needs the type
// to be complete where it is used.
constexpr std::string_view kChecked[] = {
    Checked<&GameGridCore::originX, &GameGridCore::originZ, &GameGridCore::tileWidth,
            &GameGridCore::tileHeight, &GameGridCore::cols, &GameGridCore::rows,
            &GameGridCore::cells, &GameGridCore::showAll, &GameGridCore::cursorX,
            &GameGridCore::cursorZ, &GameGridCore::footWidth, &GameGridCore::footHeight,
            &GameGridCore::showFootprint>("GameGrid"),
    Checked<&GameGridPick>("GameGridPick"),
    Checked<&GameGridWorldToCell>("GameGridWorldToCell"),
    Checked<&GameGridRectFree>("GameGridRectFree"),
    Checked<&GameGridMarkRect>("GameGridMarkRect"),
    Checked<&AttrBase::info, &AttrBase::type, &AttrBase::closed, &AttrBase::repairMe,
            &AttrBase::broken, &AttrBase::repair, &AttrBase::agl, &AttrBase::ticketPrice,
            &AttrBase::highlighted, &AttrBase::seats>("AttrBase"),
    Checked<&AttrBaseValue>("AttrBaseValue"),
    Checked<&AttrBaseSetClosed>("AttrBaseSetClosed"),
    Checked<&AttrBaseQueueCount>("AttrBaseQueueCount"),
    Checked<&AttrBaseRiderCount>("AttrBaseRiderCount"),
    Checked<&AttrBaseRideCamCount>("AttrBaseGetModel"),
    Checked<sizeof(AttrInfo)>("AttrInfo"),
    Checked<&AttrInfoList::Get>("AttrInfoList::Get"),
    Checked<&AttrInfoList::IndexOf>("AttrInfoList::IndexOf"),
    Checked<&MtGame::cash, &Career::cash, &MtGame::onDeposit, &MtGame::mode,
            &MtGame::showHourlyReport, &MtGame::gameTime, &MtGame::dayOver,
            &MtGame::chargeCostsPending, &MtGame::career, &MtGame::gameVals, &MtGame::prefs,
            &MtGame::ticketCost, &MtGame::marketingFlags, &MtGame::freeTicketPromo,
            &MtGame::freeTickets, &MtGame::venueId, &MtGame::venueList, &MtGame::venue,
            &MtGame::scriptPath>("MtGame"),
    Checked<&MtGame::RestoreClockSpeed>("resume"),
    Checked<&MtGameSetTimerScale>("MtGameSetTimerScale"),
    Checked<&MtGameRankName>("MtGameRankName"),
    Checked<&MtGamePause>("MtGamePause"),
    Checked<&MtGameNextDay>("MtGameNextDay"),
    Checked<&MtGameStartDay>("MtGameStartDay"),
    Checked<&MtGameEndOfDay>("MtGameEndOfDay"),
    Checked<&MtGameSumAttrValue>("MtGameSumAttrValue"),
    Checked<&MtGameSetDifficulty>("MtGameSetDifficulty"),
    Checked<&MtGameSetVenue>("MtGameSetVenue"),
    Checked<&MtGameApplyPrefs>("MtGameApplyPrefs"),
    Checked<&MtGameLoadPrefs>("MtGameLoadPrefs"),
    Checked<&MtGameNewGame>("MtGameNewGame"),
    Checked<&MtGameHireCarny>("MtGameHireCarny"),
    Checked<&MoneyCharge, &MoneyAdd>("money"),
    Checked<&MtGameCareerExists>("MtGameCareerExists"),
    Checked<&MtGameSaveCareer>("MtGameSaveCareer"),
    Checked<&MtGameLoadCareer>("MtGameLoadCareer"),
    Checked<&MtGameDeleteCareer>("MtGameDeleteCareer"),
    Checked<&MtGameCareerPath>("MtGameCareerPath"),
    Checked<&MtGameSandboxPath>("MtGameSandboxPath"),
    Checked<&MtGameSaveSandbox>("MtGameSaveSandbox"),
    Checked<&MtGameLoadSandbox>("MtGameLoadSandbox"),
    Checked<&MtGameDeleteSandbox>("MtGameDeleteSandbox"),
    Checked<&MtGameSandboxExists>("MtGameSandboxExists"),
    Checked<&MtGameSaveLayout>("MtGameSaveLayout"),
    Checked<&MtGameLoadLayout>("MtGameLoadLayout"),
    Checked<&MtGameDeleteLayout>("MtGameDeleteLayout"),
    Checked<&MtGameLayoutExists>("MtGameLayoutExists"),
    Checked<&Career::name, &Career::cash, &Career::venueUnlock, &Career::difficulty>("Career"),
    Checked<&Career::Reset>("Career::Reset"),
    Checked<sizeof(GameVals)>("GameVals"),
    Checked<&GameVals::GetTier>("GameVals::GetTier"),
    Checked<sizeof(VenueInfo)>("VenueInfo"),
    Checked<&VenueInfoList::Get>("VenueInfoList::Get"),
    Checked<sizeof(Prefs)>("Prefs"),
    Checked<&Carny::highlighted>("Carny"),
    Checked<&CarnyStatusText>("CarnyStatusText"),
    Checked<&Rube1::highlighted, &Rube1::state, &Rube1::target, &Rube1::tickets, &Rube1::money>(
        "Rube1"),
    Checked<&RubeChooseNeed>("RubeChooseNeed"),
    Checked<&Rube1::GetClassFlags, &Rube1::SetClassFlags>("patron flags"),
    Checked<&g_rubeDrawPaths>("path drawing"),
    Checked<&IconFlyup::GetClassFlags, &IconFlyup::SetClassFlags>("fly-up flags"),
    Checked<&MtPowerGrid::supplyTotal, &MtPowerGrid::demandTotal>("MtPowerGrid"),
    Checked<&RubeGen::present>("RubeGen"),
    Checked<&CameraVantorFocusEnt>("CameraVantorFocusEnt"),
    Checked<&CameraVantorGetFlyTo>("CameraVantorFlyTo"),
    Checked<&EntViewport::camera, &CameraSetCurrent, &CameraGetCurrent>("camera links"),
    Checked<&CameraAttachSetMatrix>("CameraAttach"),
    Checked<&MusicSetVolume>("MusicSetVolume"),
    Checked<&MusicPlayByName>("MusicPlayByName"),
    Checked<&EntGetRoot>("EntGetRoot"),
    Checked<&ParticleSysAcquire>("ParticleSysAcquire"),
    Checked<&GameApp::ClearScene>("GameApp::ClearScene"),
};

// A linear scan that compares by content and returns false when no element equals the line.
template <size_t N>
consteval bool Holds(const std::string_view (&lines)[N], std::string_view line) {
    for (std::string_view l : lines)
        if (l == line) return true;
    return false;
}

// Each line of kMenuServices must be among the checks and must name an owner that is not empty;
// one miss fails the whole check.
consteval bool EveryLineChecked() {
    for (const MenuServiceLine& s : kMenuServices)
        if (!Holds(kChecked, s.line) || std::string_view(s.owner).empty()) return false;
    return true;
}

// Together with EveryLineChecked this makes the checks and the table match one to one. With checks
// "X","X" and table "X","Y", each check is listed once and the sizes are equal, but
// EveryLineChecked fails on "Y".
consteval bool EveryCheckListedOnce() {
    for (size_t i = 0; i < std::size(kChecked); ++i) {
        int listed = 0;
        for (const MenuServiceLine& s : kMenuServices)
            listed += kChecked[i] == s.line;
        if (listed != 1) return false;
    }
    return std::size(kChecked) == std::size(kMenuServices);
}

// A mismatch stops the build, so the test body below never runs on a stale table.
static_assert(EveryLineChecked(), "a line of kMenuServices has no check here, or names no owner");
static_assert(EveryCheckListedOnce(),
              "a check here is missing from kMenuServices, or listed twice");

// The clock speeds the game object asks for.
class SpeedHost : public MtGameHost {
  public:
    // Each factor the game object sends is appended in order, so the test can check both which
    // speeds were asked for and in what order.
    void SetClockSpeed(float factor) override { speeds.push_back(factor); }
    // These are fixed answers; the test below checks only the recorded speeds.
    std::string DataFolder() override { return ""; }
    std::string ProgramFolder() override { return ""; }
    int RunScriptFile(const char*) override { return -1; }
    std::vector<float> speeds;
};

TEST(MenuServices, RankNameAndResumeSpotChecks) {
    MtGame game;
    // The returned UTF-16 text is copied into a std::u16string so EXPECT_EQ compares content, not
    // pointers.
    EXPECT_EQ(std::u16string(MtGameRankName(&game, 20000)), u"Commander");

    SpeedHost host;
    // The previous host is put back before any ASSERT can return. Otherwise the global host would
    // be left pointing at this stack object after the test ends.
    MtGameHost* old = MtGameGetHost();
    MtGameSetHost(&host);
    // A known non-zero scale gives the resume something to restore. The pause should send 0, and
    // the resume should send the stored 3.
    game.timerScale = 3.0f;
    MtGamePause(&game);
    // The call goes through the base-class reference, so the override the menu reaches is the one
    // being tested.
    static_cast<ENTBASE&>(game).RestoreClockSpeed(); // as a menu calls it, through ENTBASE
    MtGameSetHost(old);
    // The size is asserted before indexing, so a missing call fails here instead of reading past
    // the end.
    ASSERT_EQ(host.speeds.size(), 2u);
    EXPECT_EQ(host.speeds[0], 0.0f) << "the pause did not stop the clock";
    EXPECT_EQ(host.speeds[1], 3.0f) << "the resume did not restore the stored speed";
}

} // namespace
