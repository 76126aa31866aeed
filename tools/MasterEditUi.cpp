// The editor-mode window's ImGui half: the menu bar and the three panes as fixed windows. The
// game view is what the panes leave free.
#include "I3d/Device.h"
#include "tools/MasterEdit.h"
#include "tools/ToolItems.h"

#include <imgui.h>

#include <cstdint>

namespace {

// Each entry's text is what the menu shows, and its id is what DrawUi hands to Command when the
// entry is clicked.
struct MenuItem {
    const char* text;
    int id;
};

// One top-level menu: its title, and its items as a pointer into one of the item arrays plus their
// count.
struct Menu {
    const char* title;
    const MenuItem* items;
    int count;
};

// Items without an action of their own carry ids the command table does not know.
const MenuItem kFile[] = {{"Save", EDCMD_SAVE}, {"Exit", EDCMD_EXIT}};
const MenuItem kEntity[] = {
    {"Save Selected Entity", EDCMD_SAVE_SELECTED},
    {"Save All Changed Entities", EDCMD_SAVE_CHANGED},
    {"Undo changes!", EDCMD_UNDO},
    {"Duplicate Entity", EDCMD_DUPLICATE},
    {"Environment...", 40040},
    {"Terrain...", 40041},
    {"Water...", 40042},
    {"Sky Dome...", 40043},
    {"Sky Box...", 40044},
    {"Sun...", 40045},
    {"Snap entity to view", 40046},
};
const MenuItem kView[] = {
    {"DevInfo", EDCMD_DEVINFO},
    {"EntDev", 40050},
    {"Radar", 40051},
    {"Map", 40052},
    {"Sky", 40053},
    {"Terrain", 40054},
    {"Water", 40055},
    {"Detail Map", 40056},
    {"Wireframe", 40057},
};
const MenuItem kOptions[] = {
    {"1/4 Speed", 40060}, {"1/2 Speed", 40061}, {"Normal Speed", 40062},
    {"2X Speed", 40063},  {"4X Speed", 40064},  {"Pause", 40065},
};
const MenuItem kScripts[] = {
    {"Script1.lua", EDCMD_SCRIPT1}, {"Script2.lua", EDCMD_SCRIPT2}, {"Script3.lua", EDCMD_SCRIPT3}};

// The count comes from the array's size, so kFile's two entries give 2; it holds only when given a
// true array, not a pointer.
#define MENU(title, items)                                                                         \
    { title, items, (int)(sizeof(items) / sizeof(items[0])) }
const Menu kMenus[] = {MENU("File", kFile), MENU("Entity", kEntity), MENU("View", kView),
                       MENU("Options", kOptions), MENU("Scripts", kScripts)};
#undef MENU

// Places a window exactly on a laid-out rectangle that the user cannot move, resize or collapse;
// each call must still be closed with ImGui::End, which the panes below do whether or not their
// window is shown.
void BeginFixed(const char* title, const EditorRect& r) {
    ImGui::SetNextWindowPos(ImVec2((float)r.x, (float)r.y));
    ImGui::SetNextWindowSize(ImVec2((float)r.width, (float)r.height));
    ImGui::Begin(title, nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
}

} // namespace

void MasterEdit::DrawUi() {
    if (!m_active) return;
    // Only the last item clicked this frame is kept, and it is run after all the windows are
    // drawn.
    int command = 0;
    if (ImGui::BeginMainMenuBar()) {
        for (const Menu& menu : kMenus) {
            const bool open = ImGui::BeginMenu(menu.title);
            // The title is reported whether or not its menu is open, so a test can find it and
            // click it open.
            ToolReportItem(menu.title);
            // ImGui wants EndMenu only after a BeginMenu that returned true, so a closed menu
            // skips both its items and EndMenu.
            if (!open) continue;
            for (int i = 0; i < menu.count; ++i) {
                if (ImGui::MenuItem(menu.items[i].text)) command = menu.items[i].id;
                ToolReportItem(menu.items[i].text);
            }
            ImGui::EndMenu();
        }
        // The bar's height is read while the menu bar is still the current window, so the layout
        // follows the bar's real height on every frame.
        SetMenuBarHeight((int)ImGui::GetWindowSize().y);
        ImGui::EndMainMenuBar();
    }
    // The game view: the game's picture, whose rows run bottom-up.
    if (unsigned texture = Composing() ? I3dViewTexture() : 0) {
        const EditorRect& v = m_rects.view;
        // The background draw list sits behind every ImGui window, so the fixed panes are drawn
        // over the game picture.
        ImGui::GetBackgroundDrawList()->AddImage(
            (ImTextureID)(intptr_t)texture, ImVec2((float)v.x, (float)v.y),
            ImVec2((float)(v.x + v.width), (float)(v.y + v.height)), ImVec2(0, 1), ImVec2(1, 0));
    }
    BeginFixed("Tools", m_rects.tool);
    // The panes may be null, so only the empty fixed window is drawn then.
    if (m_panes) m_panes->DrawTool();
    ImGui::End();
    BeginFixed("Console", m_rects.console);
    if (m_panes) m_panes->DrawConsole();
    ImGui::End();
    BeginFixed("Params", m_rects.params);
    if (m_panes) m_panes->DrawParams();
    ImGui::End();
    // After the frame's widgets: a command may destroy or make entities.
    if (command) Command(0, command);
}
