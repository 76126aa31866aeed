// The venue set-up: its texts and the terms it writes to the game object, Start and Back, and a
// set-up opened with no venue.
#include "tests/ui/Menus/NumberBoxFit.h"
#include "tests/ui/Menus/VenueMenuFixture.h"

#include "game/MtGame.h"
#include "ui/GraphicCheckBox.h"
#include "ui/IncDecButton.h"
#include "ui/Menus/MenuMidwaySelector.h"
#include "ui/Menus/MenuVenueSetup.h"
#include "ui/Menus/MenuWorldLoader.h"
#include "ui/StaticText.h"

#include <cstdio>

namespace {
class VenueSetupTest : public VenueMenuTest {
  protected:
    // Opens the set-up under the menus node and runs frames so it lays out and takes focus. It
    // returns the menu as MenuVenueSetup, or null if what opened is of another class.
    MenuVenueSetup* Open() {
        Menu3Base* made = MenuVenueSetupOpen(app.GetMenus());
        Frames();
        return dynamic_cast<MenuVenueSetup*>(made);
    }
    // GetCtlChecked gives nonzero for a checked control. Turning it into a bool lets the
    // expectations below read as plain true or false.
    bool Checked(MenuVenueSetup* s, int32_t id) { return s->GetCtlChecked(id) != 0; }
    // Clicks a half of the free-ticket button.
    void ClickHalf(IncDecButton* b, bool up) {
        // The click lands 4 pixels inside the right edge. It is 3 pixels below the top for the
        // upper half, or 3 pixels above the bottom for the lower half, so each call steps the
        // count by one.
        ClickAt(b->rect.right - 4.0f, up ? b->rect.top + 3.0f : b->rect.bottom - 3.0f);
    }
};
} // namespace

TEST_F(VenueSetupTest, TermsAreWrittenAsTheyAreClickedAndTheCostsFollow) {
    WriteVenues(3);
    StartVenues(MTGAME_SANDBOX);
    MtGame* game = Game();
    GameVals& vals = game->gameVals;
    // Costs are kept in hundredths of a dollar. Bills at 20000 is shown as $200, and the rent of
    // 100000 is shown as "Venue Rental: $1000".
    vals.billsCost = 20000;
    vals.paperCost = 50000;
    vals.radioCost = 150000;
    vals.tvCost = 250000;
    MtGameSetVenue(game, 0);
    game->venue->rent = 100000;
    game->ticketCost = 75;
    // Career cash of 98765 would be shown as $987. A sandbox set-up must not show it, but the
    // career set-up at the end must.
    game->career.cash = 98765;
    MenuVenueSetup* setup = Open();
    ASSERT_TRUE(setup);
    // A price of 75 matches none of the three price buttons, so opening the set-up writes 50 back
    // to the game.
    EXPECT_TRUE(Checked(setup, SETUP_PRICE_50)) << "a price that is no choice becomes $ .50";
    EXPECT_EQ(game->ticketCost, 50);
    EXPECT_FALSE(Checked(setup, SETUP_PRICE_25) || Checked(setup, SETUP_PRICE_100));
    // Start holds the first focus, which the key-driven tests rely on when they press Enter or
    // count Down presses.
    EXPECT_TRUE(Ctl3IsFocused(setup->FindCtl(SETUP_START)));
    for (const char16_t* label :
         {u"Bills ($200)", u"Newspaper ($500)", u"Radio ($1500)", u"TV ($2500)", u"Venue 0",
          u"Venue Rental: $1000", u"Promotions: $0", u"TOTAL DAILY COST: $1000", u"Cash: $10000"})
        EXPECT_TRUE(VenueHasLabel(setup, label)) << std::u16string(label).size();
    // The sandbox shows its own cash, not career.cash.
    EXPECT_FALSE(VenueHasLabel(setup, u"Cash: $987"))
        << "a new sandbox showed the cash kept from a sandbox loaded before";
    // The right column stands clear of the left one's headings.
    const auto labelled = [setup](const std::u16string& text) -> Ctl3Base* {
        for (EntNode* c = setup->node->firstChild; c; c = c->next)
            if (auto* t = dynamic_cast<StaticText*>(c->object); t && t->label == text) return t;
        return nullptr;
    };
    Ctl3Base* advertising = labelled(u"ADVERTISING (per day)");
    Ctl3Base* fixed = labelled(u"FIXED DAILY COSTS:");
    Ctl3Base* pricing = labelled(u"TICKET PRICING");
    Ctl3Base* promo = labelled(u"FREE TICKET PROMO");
    ASSERT_TRUE(advertising && fixed && pricing && promo);
    // Each left-column heading must end before the right-column heading on the same row begins.
    EXPECT_LT(advertising->rect.right, fixed->rect.left) << "the two columns' headings touch";
    EXPECT_LT(pricing->rect.right, promo->rect.left);

    // Bills ($200) plus TV ($2500) gives Promotions $2700, and adding the $1000 rent gives a total
    // of $3700. Clicking Bills again removes its $200.
    ClickOn(setup->FindCtl(SETUP_BILLS));
    ClickOn(setup->FindCtl(SETUP_TV));
    EXPECT_EQ(VenueLabel(setup->promotionsText), u"Promotions: $2700");
    EXPECT_EQ(VenueLabel(setup->totalText), u"TOTAL DAILY COST: $3700");
    ClickOn(setup->FindCtl(SETUP_BILLS));
    EXPECT_EQ(VenueLabel(setup->promotionsText), u"Promotions: $2500");
    EXPECT_EQ(VenueLabel(setup->totalText), u"TOTAL DAILY COST: $3500");
    // Only the TV bit may be left in the flags after Bills is switched off.
    EXPECT_EQ(game->marketingFlags, uint32_t(MKT_TV));

    // Each price click writes ticketCost at once and unchecks the other prices.
    ClickOn(setup->FindCtl(SETUP_PRICE_100));
    EXPECT_EQ(game->ticketCost, 100);
    EXPECT_TRUE(Checked(setup, SETUP_PRICE_100));
    EXPECT_FALSE(Checked(setup, SETUP_PRICE_50)) << "the prices are one radio group";

    IncDecButton* tickets = setup->freeTickets;
    ASSERT_TRUE(tickets);
    Frames();
    ExpectDrawnWhole(tickets, u"0 Tickets");
    // Twenty-three up-clicks from 0 stop at 20, so the count is clamped at its top. The drawn text
    // must fit the button whole.
    for (int i = 0; i < 23; ++i)
        ClickHalf(tickets, true);
    EXPECT_EQ(tickets->value, 20);
    Frames();
    ExpectDrawnWhole(tickets, u"20 Tickets");
    EXPECT_EQ(game->freeTickets, 20);
    // Each click writes the new count to the game right away, not only when Start is pressed.
    ClickHalf(tickets, false);
    EXPECT_EQ(game->freeTickets, 19);
    // Twenty-two down-clicks from 19 stop at 0, not below it.
    for (int i = 0; i < 22; ++i)
        ClickHalf(tickets, false);
    EXPECT_EQ(tickets->value, 0);
    EXPECT_EQ(game->freeTickets, 0);
    ClickHalf(tickets, true);
    EXPECT_EQ(game->freeTickets, 1);
    EXPECT_EQ(game->freeTicketPromo, 0) << "the promotion flag is not this screen's";
    EXPECT_EQ(game->surveyBought, 0) << "the survey is not bought on this road";

    // Back keeps every term; a new set-up shows them.
    TapKey(SDL_SCANCODE_ESCAPE);
    // Escape acts as Back: the set-up closes and the selector opens with MenuMain as its return
    // target. No term is undone.
    EXPECT_FALSE(Find("MenuVenueSetup"));
    auto* sel = dynamic_cast<MenuMidwaySelector*>(Find("MidwaySelector"));
    ASSERT_TRUE(sel);
    EXPECT_STREQ(sel->returnTo, "MenuMain");
    EXPECT_EQ(game->ticketCost, 100);
    EXPECT_EQ(game->marketingFlags, uint32_t(MKT_TV));
    EXPECT_EQ(game->freeTickets, 1);
    // The selector is destroyed so the next Open builds a fresh set-up, which must read every term
    // back from the game.
    EntDestroyTree(sel);
    setup = Open();
    ASSERT_TRUE(setup);
    EXPECT_TRUE(Checked(setup, SETUP_PRICE_100));
    EXPECT_TRUE(Checked(setup, SETUP_TV));
    EXPECT_FALSE(Checked(setup, SETUP_BILLS));
    EXPECT_EQ(setup->freeTickets->value, 1);
    // A career's set-up shows the career's own cash.
    EntDestroyTree(setup);
    // In career mode the cash label comes from career.cash, so 98765 shows as $987.
    game->mode = MTGAME_CAREER;
    setup = Open();
    ASSERT_TRUE(setup);
    EXPECT_TRUE(VenueHasLabel(setup, u"Cash: $987"));
}

TEST_F(VenueSetupTest, StartOpensTheLoaderInSandboxModeAndTheLayoutsInCareerMode) {
    WriteVenues(2);
    StartVenues(MTGAME_SANDBOX);
    MtGame* game = Game();
    MtGameSetVenue(game, 1);
    // The script path is copied with "%s" into the game's buffer. Start must hand this string to
    // the loader.
    std::snprintf(game->scriptPath, sizeof game->scriptPath, "%s", "Venues\\Default\\World.lua");
    ASSERT_TRUE(Open());
    // The click point lies on the Start button, which in sandbox mode closes the set-up and opens
    // the world loader.
    ClickAt(779.0f, 667.0f);
    EXPECT_FALSE(Find("MenuVenueSetup"));
    auto* loader = dynamic_cast<MenuWorldLoader*>(Find("WorldLoader"));
    ASSERT_TRUE(loader) << "Start did not open the world loader";
    EXPECT_STREQ(loader->scriptFileName, "Venues\\Default\\World.lua");
    EntDestroyTree(loader);

    // In career mode, Start opens the layout loader and no world loader.
    game->mode = MTGAME_CAREER;
    ASSERT_TRUE(Open());
    TapKey(SDL_SCANCODE_RETURN); // the focus is on Start
    EXPECT_FALSE(Find("MenuVenueSetup"));
    EXPECT_TRUE(Opened("MenuLoadLayout"));
    EXPECT_FALSE(Find("WorldLoader"));
}

TEST_F(VenueSetupTest, AVenueIdOutsideTheListGoesBackToTheSelector) {
    keepLog = true;
    WriteVenues(3);
    StartVenues(MTGAME_SANDBOX);
    // Only three venues were written, so id 7 has no venue.
    Game()->venueId = 7;
    // Opening still returns a menu. The following frame lets it notice that there is no venue, log
    // it and go back to the selector.
    ASSERT_TRUE(MenuVenueSetupOpen(app.GetMenus()));
    Frames();
    EXPECT_FALSE(Find("MenuVenueSetup"));
    auto* sel = dynamic_cast<MenuMidwaySelector*>(Find("MidwaySelector"));
    ASSERT_TRUE(sel) << "the set-up with no venue did not return to the selector";
    EXPECT_STREQ(sel->returnTo, "MenuMain");
    EXPECT_NE(LogText().find("MenuVenueSetup: no venue 7"), std::string::npos);
}

// Every term set by keys alone: from Start down to the free tickets, stepped by Right; Left to
// Back, up to TV, Enter; up the column to $1.00, Enter; down past Back round to $ .25.
TEST_F(VenueSetupTest, EveryTermIsReachedAndSetByKeys) {
    WriteVenues(1);
    StartVenues(MTGAME_SANDBOX);
    MtGame* game = Game();
    MtGameSetVenue(game, 0);
    // The terms are cleared so every change seen below comes from the keys.
    game->marketingFlags = 0;
    game->freeTickets = 0;
    MenuVenueSetup* setup = Open();
    ASSERT_TRUE(setup);
    // One Down from Start, which holds the first focus, reaches the free-ticket button.
    TapKey(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(Ctl3IsFocused(setup->FindCtl(SETUP_FREE_TICKETS)));
    // On the ticket button, each Right adds one ticket, so two presses take 0 to 2.
    TapKey(SDL_SCANCODE_RIGHT);
    TapKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(game->freeTickets, 2);
    TapKey(SDL_SCANCODE_UP);
    TapKey(SDL_SCANCODE_LEFT);
    ASSERT_TRUE(Ctl3IsFocused(setup->FindCtl(SETUP_BACK)));
    // Up from Back lands on TV, and Enter toggles it on.
    TapKey(SDL_SCANCODE_UP);
    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(game->marketingFlags, uint32_t(MKT_TV));
    // Four presses of Up climb the column from TV to the $1.00 price.
    for (int i = 0; i < 4; ++i)
        TapKey(SDL_SCANCODE_UP);
    TapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(game->ticketCost, 100);
    // Six presses of Down go past Back and wrap round to the $ .25 price.
    for (int i = 0; i < 6; ++i)
        TapKey(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(Ctl3IsFocused(setup->FindCtl(SETUP_PRICE_25)));
}
