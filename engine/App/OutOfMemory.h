// What the program does when memory runs out where it cannot carry on: an allocation that throws
// and that nothing catches would otherwise abort with no word to the player.
#pragma once

// The exit status of a program that ran out of memory (ENOMEM's number).
constexpr int kAppOutOfMemoryStatus = 12;

// From here on an uncaught std::bad_alloc ends the program with a box (logged instead when
// headless) and a line on stderr saying that it ran out of memory, and kAppOutOfMemoryStatus.
// The files on disk stay as they were: every one is written whole to a temporary file first.
// Any other uncaught exception ends it as before.
void AppCatchOutOfMemory();
