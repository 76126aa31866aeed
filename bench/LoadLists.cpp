// The load screens: one fill of the career table from a save folder of 100 or 500 careers (a
// folder search and one ini read each), and one full page of the list drawn on llvmpipe.
#include "I3d/I3d.h"
#include "I3d/Math/Mat4Math.h"
#include "bench/BenchKernel.h"
#include "engine/EntTree.h"
#include "engine/Script/ScriptMgr.h"
#include "game/MtGame.h"
#include "game/MtGameSave.h"
#include "ui/Ctl3Base.h"
#include "ui/Menus/MenuLoadCareer.h"
#include "world/EntNull.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {
const std::string kBuildData = FAIRLARK_BUILD_DATA_DIR;

// Sets HOME and XDG_DOCUMENTS_DIR to a new temporary folder, rebuilds the entity system with just
// three classes, writes `count` careers under the game's save folder, then makes the load menu;
// the destructor tears the system down and removes the folder.
struct CareerFolder {
    explicit CareerFolder(int count) {
        char folder[] = "/tmp/fairlark-loadlist-bench-XXXXXX";
        // mkdtemp fills in the six X's in place; if it fails, root stays empty and the destructor
        // deletes nothing.
        if (mkdtemp(folder)) root = folder;
        // The save folder is fixed when the game's class registers.
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", root.c_str(), 1);
        // Shutting down first drops classes an earlier benchmark registered, so MtGame registers
        // again after HOME has changed.
        EntSystemShutdown();
        EntSystemInit();
        for (EntClassProc proc : {EcNullProc, EcMtGameProc, EcMenuLoadCareerProc})
            EntCreateClass(proc, 0, 0);
        Ctl3SetDataFolder(kBuildData.c_str());
        top = EntCreateChild("EntNull", nullptr);
        EntCreateChild("MtGame", top);
        const std::string saves = MtGameSaveFolder();
        mkdir(saves.c_str(), 0755);
        char name[32];
        for (int i = 0; i < count; ++i) {
            // The "%04i" format zero-pads: i = 7 makes Career0007/Career0007.car holding
            // cash=100007 and daysRun=7.
            std::snprintf(name, sizeof name, "Career%04i", i);
            mkdir((saves + name).c_str(), 0755);
            // The unnamed stream closes at the end of the statement, so each file is complete
            // before the menu reads the folder.
            std::ofstream(saves + name + "/" + name + ".car")
                << "[Career]\ncash=" << 100000 + i << "\ndaysRun=" << i << "\n";
        }
        menu = dynamic_cast<MenuLoadCareer*>(EntCreateChild("MenuLoadCareer", top));
    }
    ~CareerFolder() {
        EntSystemShutdown();
        ScriptMgrDestroy();
        if (!root.empty()) {
            const std::string command = "rm -rf '" + root + "'";
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "%s failed\n", command.c_str());
        }
    }
    std::string root;
    ENTBASE* top = nullptr;
    MenuLoadCareer* menu = nullptr;
};

void BM_LoadCareerList(benchmark::State& state) {
    const int count = int(state.range(0));
    CareerFolder folder(count);
    if (!folder.menu) return state.SkipWithError("no menu");
    for (auto _ : state) {
        // Each Fill rebuilds entries from the folder; only the last fill's row count is checked,
        // after the loop.
        folder.menu->Fill();
        benchmark::DoNotOptimize(folder.menu->entries.data());
    }
    if (int(folder.menu->entries.size()) != count) state.SkipWithError("the fill missed rows");
    state.counters["rows"] = double(folder.menu->entries.size());
}
BENCHMARK(BM_LoadCareerList)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A page of twelve career rows and the headers, as the list's drawing control draws it.
void BM_LoadListDraw(benchmark::State& state) {
    // An overwrite flag of 0 keeps any value the environment already has while asking for
    // surfaceless EGL and software GL.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    CareerFolder folder(20);
    if (!folder.menu) return state.SkipWithError("no menu");
    if (!UseLayer(Layer::Gl, I3D_DEVICE_LOCKABLE)) return state.SkipWithError("no GL device");
    // The table is allocated only when none exists, so one left by an earlier benchmark is reused.
    if (I3dTexCount() == 0 && I3dTexTableAlloc(64) != 0) return state.SkipWithError("no textures");
    Mat4 identity;
    I3dSetWorld(Mat4Identity(&identity));
    I3dSetView(&identity);
    Font* font = FontAcquire((kBuildData + "Fonts/Georgia_14").c_str());
    if (font) {
        folder.menu->font = font;
        // Rows are two units taller than a font cell: a 14-unit cell gives 16.
        folder.menu->list.rowHeight = font->cellHeight + 2.0f;
        for (auto _ : state) {
            D3dClear(D3DCLEAR_TARGET);
            D3dBeginScene();
            folder.menu->DrawList();
            D3dEndScene();
            benchmark::DoNotOptimize(D3dReadPixel(170, 290)); // waits for the frame
        }
        // The menu's font pointer is cleared before the release, so the menu holds no released
        // font when the folder is destroyed.
        folder.menu->font = nullptr;
        SharedObjRelease(font);
    } else {
        state.SkipWithError("no font");
    }
}
BENCHMARK(BM_LoadListDraw)->Unit(benchmark::kMicrosecond);

} // namespace
