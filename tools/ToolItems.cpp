// The tools' item hook.
#include "tools/ToolItems.h"

#include <imgui.h>

namespace {
// While it is null, ToolReportItem does nothing.
ToolItemHook s_itemHook = nullptr;
} // namespace

void ToolSetItemHook(ToolItemHook hook) {
    s_itemHook = hook;
}

void ToolReportItem(const char* id) {
    if (!s_itemHook) return;
    // These are the bounds of the last item ImGui submitted, so this must be called right after
    // the item it names.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    s_itemHook(id, a.x, a.y, b.x, b.y);
}
