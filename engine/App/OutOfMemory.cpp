// An uncaught std::bad_alloc, told to the player. The words need a little memory of their own
// (the log file's buffer, the box's process), so a reserve taken at start is given back first.
#include "engine/App/OutOfMemory.h"

#include "engine/DebugLog.h"
#include "platform/sdl/SdlSystem.h"

#include <cstdlib>
#include <exception>
#include <new>

namespace {

constexpr size_t kReserveBytes = size_t(4) << 20;
void* s_reserve = nullptr;
std::terminate_handler s_before = nullptr;

bool EndingOnBadAlloc() {
    const std::exception_ptr ending = std::current_exception();
    if (!ending) return false;
    try {
        std::rethrow_exception(ending);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

[[noreturn]] void OnTerminate() {
    if (EndingOnBadAlloc()) {
        std::free(s_reserve);
        s_reserve = nullptr;
        const char* text = "Fairlark ran out of memory and has to stop. Your saved games and "
                           "settings are as they were last written.";
        DbgSay(DBG_GENERAL, "Fairlark: out of memory: %s\n", text);
        // Said on stderr and in the log already: the box only when one can be shown (never
        // headless), with no second copy of the line when it cannot.
        PlatShowMessageBox("Out of Memory", text);
        std::_Exit(kAppOutOfMemoryStatus);
    }
    if (s_before) s_before();
    std::abort();
}

} // namespace

void AppCatchOutOfMemory() {
    if (!s_reserve) s_reserve = std::malloc(kReserveBytes);
    const std::terminate_handler previous = std::set_terminate(OnTerminate);
    if (previous != OnTerminate) s_before = previous;
}
