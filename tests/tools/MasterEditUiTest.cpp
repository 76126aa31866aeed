// The editor-mode window's menu bar and panes, drawn and clicked on the ImGui harness.
#include "tests/imgui/ImGuiHarness.h"
#include "tests/tools/MasterEditFixture.h"
#include "tools/ToolItems.h"

// Draws the editor's UI through the ImGui harness, so tests can find each labelled tool item's
// rectangle and click it by name.
class MasterEditUiTest : public MasterEditTest {
  protected:
    void SetUp() override {
        MasterEditTest::SetUp();
        // Every later frame and click goes through this harness, so the test stops here with the
        // harness's own error text if it could not start.
        ASSERT_TRUE(ui.Ok()) << ui.Error();
        // Each tool item drawn from now on goes to ImGuiHarness::Record, which is what lets ui.Has
        // and ui.Item find items by label.
        ToolSetItemHook(ImGuiHarness::Record);
        Enter();
    }
    void TearDown() override {
        // The hook is removed before the base teardown, undoing SetUp in reverse order.
        ToolSetItemHook(nullptr);
        MasterEditTest::TearDown();
    }
    void Frame() {
        ui.Frame([this] { editor.DrawUi(); });
    }
    void Click(const std::string& id) {
        ASSERT_TRUE(ui.Has(id)) << id << " is not on the screen";
        const ImGuiItemRect r = ui.Item(id);
        // The click lands on the item's centre, and the lambda draws the editor for the frame in
        // which the click is handled.
        ui.Click(r.CentreX(), r.CentreY(), [this] { editor.DrawUi(); });
    }
    // A menu's items exist only in a frame after its title is clicked, so each click follows a
    // frame that has drawn the item it aims at.
    void Choose(const std::string& menu, const std::string& item) {
        Frame();
        Click(menu);
        Frame();
        Click(item);
    }

    ImGuiHarness ui{EDITOR_WIDTH, EDITOR_HEIGHT};
};

TEST_F(MasterEditUiTest, TheMenusListTheirItemsInOrderAndRunTheirCommands) {
    EditProp* tent = MakeEditProp(world, "Tent", {0, 0, 10});
    editor.SelectAlone(tent);
    Frame();
    std::vector<std::string> titles;
    float lastX = -1;
    for (const char* title : {"File", "Entity", "View", "Options", "Scripts"}) {
        ASSERT_TRUE(ui.Has(title)) << title;
        // Titles must run left to right in the listed order; lastX starts at -1 so a first title
        // at x0 0 still passes.
        EXPECT_GT(ui.Item(title).x0, lastX) << title << " follows the one before";
        lastX = ui.Item(title).x0;
    }
    // The bar is one font line plus the frame padding above and below, truncated to int: a
    // 13-pixel font with 3 pixels of padding gives 19.
    EXPECT_EQ(editor.MenuBarHeight(),
              (int)(ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2.0f))
        << "the layout takes the bar's real height";
    EXPECT_EQ(editor.Rects().view.y, editor.MenuBarHeight());

    // The duplicate is found in the entity tree under the name Tentx.
    Choose("Entity", "Duplicate Entity");
    EXPECT_NE(EntTreeFindName(root, "Tentx"), nullptr);
    Choose("File", "Save");
    // Save is seen only through the beep it writes to the log.
    EXPECT_NE(Log().find("Beep 880 Hz 100 ms"), std::string::npos);

    Frame();
    Click("Entity");
    Frame();
    float lastY = -1;
    // Each item must sit lower than the one before, so the menu lists them top-down in this order.
    for (const char* item : {"Save Selected Entity", "Save All Changed Entities", "Undo changes!",
                             "Duplicate Entity", "Environment...", "Snap entity to view"}) {
        ASSERT_TRUE(ui.Has(item)) << item;
        EXPECT_GT(ui.Item(item).y0, lastY) << item;
        lastY = ui.Item(item).y0;
    }
}

TEST_F(MasterEditUiTest, ThePanesStandWhereTheLayoutPutsThemAndTheViewIsLeftClear) {
    Frame();
    Frame();
    const EditorRects& r = editor.Rects();
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    // Window backgrounds are translucent over the harness's black: compare with the blend.
    const uint32_t tool = ui.Pixel(r.tool.x + r.tool.width / 2, r.tool.y + r.tool.height / 2);
    // A translucent background over black leaves red times alpha, rounded: red 0.06 at alpha 0.94
    // gives 14.
    const int red = (int)(bg.x * bg.w * 255.0f + 0.5f);
    EXPECT_NEAR((int)((tool >> 16) & 0xFF), red, 2) << std::hex << tool;
    const uint32_t view = ui.Pixel(r.view.x + r.view.width / 2, r.view.y + r.view.height / 2);
    // The view's centre must differ from the pane colour, so no pane is drawn over the game view.
    EXPECT_NE(view, tool) << "no pane covers the game view";
    const uint32_t console = ui.Pixel(r.console.x + 20, r.console.y + r.console.height / 2);
    // The console is sampled 20 pixels in from its left edge and must show the same colour as the
    // tool pane.
    EXPECT_EQ(console, tool);
}
