// Process-wide facts and system services over POSIX and the platform layer.
#include "engine/System.h"

#include "engine/DebugLog.h"
#include "engine/EngineHost.h"
#include "engine/Timers.h"
#include "platform/SysPlatform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {
void* s_mainWindow = nullptr;
void* s_instance = nullptr;
int s_argc = 0;
char** s_argv = nullptr;
std::string s_commandLine;
std::string s_programFolder;
std::string s_programFolderSet; // SysSetProgramFolder's, which wins while not empty
} // namespace

void SysBeep(int frequency, int milliseconds) {
    DbgPrintf(DBG_GENERAL, "Beep %d Hz %d ms\n", frequency, milliseconds);
    const EngineHost* host = EngineGetHost();
    if (host && host->beep) host->beep(frequency, milliseconds);
}

void SysInit(void* mainWindow, void* instance, int argc, char** argv) {
    TimerInit();
    s_mainWindow = mainWindow;
    s_instance = instance;
    if (argv) {
        s_argc = argc;
        s_argv = argv;
    }
    s_commandLine = PlatCommandLine();
    s_programFolder = PlatExecutableFolder();
}

const char* SysCommandLine() {
    return s_commandLine.c_str();
}
const char* SysProgramFolder() {
    return (s_programFolderSet.empty() ? s_programFolder : s_programFolderSet).c_str();
}

std::string SysSetProgramFolder(const char* folder) {
    std::string before = s_programFolderSet;
    s_programFolderSet = folder ? folder : "";
    return before;
}

int SysProgramPath(char* out, size_t outSize, const char* name) {
    if (!out || outSize == 0) return -1;
    std::string p = std::string(SysProgramFolder()) + (name ? name : "");
    if (p.size() >= outSize) {
        out[0] = 0;
        return -1;
    }
    std::memcpy(out, p.c_str(), p.size() + 1);
    return 1;
}

int SysDataFilePath(char* out, size_t outSize, const char* name) {
    if (!out || outSize == 0) return -1;
    if (!name) {
        out[0] = 0;
        return -1;
    }
    if (name[0] != '/' && name[0] != '\\') return SysProgramPath(out, outSize, name);
    const size_t len = std::strlen(name);
    if (len >= outSize) {
        out[0] = 0;
        return -1;
    }
    std::memcpy(out, name, len + 1);
    return 1;
}

static SysWindowHooks s_windowHooks{};

void SysSetWindowHooks(const SysWindowHooks* hooks) {
    s_windowHooks = hooks ? *hooks : SysWindowHooks{};
}

void SysDesktopSize(int* width, int* height) {
    int w = 0, h = 0;
    if (s_windowHooks.desktopSize) s_windowHooks.desktopSize(&w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

// ---- message boxes ----

namespace {

// Where a line of at most `room` bytes from `p` ends: after its last blank, or at `room` bytes
// when it has none (never inside a UTF-8 character).
size_t LineBreak(const char* p, size_t length, size_t room) {
    if (length <= room) return length;
    for (size_t i = room; i > room / 2; --i)
        if (p[i] == ' ') return i + 1;
    size_t cut = room;
    while (cut > 1 && (static_cast<unsigned char>(p[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// The text as the box shows it: its lines broken to fit SYS_BOX_COLUMNS, and at most
// SYS_BOX_LINES of them, the last saying where the rest is when some are left out.
std::string FitBoxText(const char* text) {
    std::vector<std::string> lines;
    for (const char* p = text;;) {
        const char* end = std::strchr(p, '\n');
        size_t length = end ? size_t(end - p) : std::strlen(p);
        do {
            const size_t take = LineBreak(p, length, SYS_BOX_COLUMNS);
            lines.emplace_back(p, take);
            p += take;
            length -= take;
        } while (length > 0);
        if (!end) break;
        p = end + 1;
    }
    if (lines.size() > SYS_BOX_LINES) {
        lines.resize(SYS_BOX_LINES - 1);
        lines.emplace_back("... (the whole message is in the log)");
    }
    std::string fitted;
    for (size_t i = 0; i < lines.size(); ++i)
        fitted += (i ? "\n" : "") + lines[i];
    return fitted;
}

// Caption and text on stderr and in the log, whole: the log's lines are cut at 2047
// characters, so a longer text goes there in slices.
void LogBox(const char* caption, const char* text) {
    // Whole on stderr once: when the log echoes its lines there and takes this one in one line,
    // its copy is the one.
    const size_t length = std::strlen(text);
    const bool echoed = (DbgOutputMask() & DBG_OUT_DEBUGGER) && (DbgLevelMask() & DBG_GENERAL);
    if (!echoed || length >= 2000) std::fprintf(stderr, "[%s] %s\n", caption, text);
    if (length < 2000) {
        DbgPrintf(DBG_GENERAL, "[%s] %s\n", caption, text);
        return;
    }
    DbgPrintf(DBG_GENERAL, "[%s] (%zu characters)\n", caption, length);
    for (size_t at = 0; at < length; at += 2000)
        DbgPrintf(DBG_GENERAL, "%.2000s\n", text + at);
}

} // namespace

int SysMessageBox(const char* text, const char* caption) {
    if (!caption) caption = "";
    if (!text) text = "";
    if (!PlatHeadless() && s_windowHooks.messageBox) {
        // A box is as wide as its longest line and as tall as its lines: a script's error can
        // be one line of thousands of characters, which made a box tens of thousands of pixels
        // wide. The box shows the text fitted; the log keeps it whole.
        const std::string fitted = FitBoxText(text);
        if (fitted != text) LogBox(caption, text);
        if (s_windowHooks.messageBox(caption, fitted.c_str()) == 1) return 1;
        if (fitted != text) return 1;
    }
    LogBox(caption, text);
    return 1;
}

// Splits a Windows-style command line: words separated by blanks, double quotes group.
static std::vector<std::string> SplitCommandLine(const char* line) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (const char* p = line; *p; ++p) {
        char c = *p;
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(cur);
    return words;
}

int RunProcessWait(const char* commandLine, int wait) {
    if (!commandLine) return -1;
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return -1;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    if (wait) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return 0;
}
