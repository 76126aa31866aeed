// The run log: one open-append-close per line, so the file is complete up to the last line
// even when the program stops abruptly.
#include "engine/DebugLog.h"

#include "engine/Files.h"
#include "engine/System.h"
#include "platform/PathResolve.h"
#include "platform/PlatLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

namespace {
// A line is written only when its level shares a bit with this mask; it stays 0 until DbgLogStart
// turns debug on, so until then DbgPrintf returns before any formatting.
uint32_t s_levelMask = 0;
// Picks where lines go: DBG_OUT_FILE appends them to the log file and DBG_OUT_DEBUGGER puts them
// on stderr; with 0, DbgPrintf writes nowhere.
uint32_t s_outputMask = 0;
std::string s_logFile = "Debug.txt";
// Counts every FormatLine call, including lines cut short; DbgFormattedCount reads it.
int64_t s_formatted = 0;

// The path is resolved and the file opened in append mode for every line, then closed at once. If
// the open fails, the file copy is dropped without a word, but the stderr copy is still written.
void WriteLine(const char* text) {
    if ((s_outputMask & DBG_OUT_FILE) && !s_logFile.empty()) {
        std::string disk;
        PlatPathResolve(s_logFile.c_str(), &disk);
        if (std::FILE* f = std::fopen(disk.c_str(), "a")) {
            std::fputs(text, f);
            std::fclose(f);
        }
    }
    if (s_outputMask & DBG_OUT_DEBUGGER) std::fputs(text, stderr);
}

void WriteSessionLine(const char* what) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900. Going through DbgPrintf
    // means session lines obey the masks like any other line.
    DbgPrintf(DBG_GENERAL, "Debug Session %s %02i/%02i/%04i %02i:%02i:%02i\n", what, t.tm_mon + 1,
              t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}
// The platform layer links nothing of the engine; its lines come here through its sink.
void PlatformLine(uint32_t level, const char* line) {
    // Passed as an argument to "%s" so that a '%' in the platform's text is printed, not read as a
    // format.
    DbgPrintf(level, "%s", line);
}
// Runs during static initialisation, so the platform sink is installed before main begins.
[[maybe_unused]] const bool s_platformSinkInstalled = [] {
    PlatSetLogSink(PlatformLine);
    return true;
}();
} // namespace

namespace {
// The line as the log writes it, cut to the log's line length; counted as formatted.
void FormatLine(char (&text)[2048], const char* format, va_list args) {
    // vsnprintf keeps at most 2047 characters plus the terminator and always terminates the
    // buffer.
    std::vsnprintf(text, sizeof text, format, args);
    ++s_formatted;
}
} // namespace

void DbgPrintf(uint32_t level, const char* format, ...) {
    // The masks are tested before formatting, so a line that is masked off leaves s_formatted
    // unchanged.
    if (!s_outputMask || !(level & s_levelMask)) return;
    char text[2048];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    WriteLine(text);
}

void DbgSay(uint32_t level, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    const bool logged = s_outputMask && (level & s_levelMask);
    if (logged) WriteLine(text);
    // If the line was logged with DBG_OUT_DEBUGGER set, WriteLine has already put it on stderr.
    // Either way stderr gets exactly one copy.
    if (!logged || !(s_outputMask & DBG_OUT_DEBUGGER)) std::fputs(text, stderr);
}

void DbgOut(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    std::fputs(text, stderr);
}

void DbgSetLevelMask(uint32_t mask) {
    s_levelMask = mask;
}
void DbgSetOutputMask(uint32_t mask) {
    s_outputMask = mask;
}
uint32_t DbgLevelMask() {
    return s_levelMask;
}
uint32_t DbgOutputMask() {
    return s_outputMask;
}
void DbgSetLogFile(const char* path) {
    // A null path becomes "", which makes WriteLine and DbgDeleteLogFile skip the file.
    s_logFile = path ? path : "";
}
const char* DbgLogFile() {
    return s_logFile.c_str();
}

void DbgDeleteLogFile() {
    if (!s_logFile.empty()) FileDelete(s_logFile.c_str());
}

void DbgLogStart(int debug) {
    if (!debug) {
        // The output mask is left as it was; a level mask of 0 alone silences DbgPrintf.
        s_levelMask = 0;
        return;
    }
    s_logFile = std::string(SysProgramFolder()) + "Debug.txt";
    s_levelMask = 0xFFFFFFFFu;
    // The old file is deleted only after the path is set and before output is turned on, so the
    // session line opens a fresh file.
    DbgDeleteLogFile();
    s_outputMask = DBG_OUT_FILE | DBG_OUT_DEBUGGER;
    WriteSessionLine("started");
}

void DbgLogStop(int debug) {
    if (debug) WriteSessionLine("stopped");
}

bool DbgLogWritten() {
    // All three conditions are needed: file output, general lines, and a non-empty path.
    return (s_outputMask & DBG_OUT_FILE) && (s_levelMask & DBG_GENERAL) && !s_logFile.empty();
}

int64_t DbgFormattedCount() {
    return s_formatted;
}
