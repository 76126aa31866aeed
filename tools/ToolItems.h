// Where the tools' Dear ImGui controls (the configuration dialog's and the editor's) were drawn:
// after each control its id and rectangle in window pixels go to one function, so that a test
// can click a control by its name. None by default.
#pragma once

using ToolItemHook = void (*)(const char* id, float x0, float y0, float x1, float y1);
// Null removes it.
void ToolSetItemHook(ToolItemHook hook);
// Tells the hook, when there is one, of the last item drawn.
void ToolReportItem(const char* id);
