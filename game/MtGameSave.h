// The game object's save files: careers (".car", a folder each), sandboxes (".sbx") and layouts
// (".lay", a venue's arrangement inside a career's folder), all ini files in the save folder.
//
// Save names come from the player and become paths, so every operation first checks the name:
// empty, ".", "..", longer than 128 characters, holding "/", "\", ":" or a control character, or
// ending in "." or " " is refused with one log line (false, or nothing done). Every save builds
// its file from empty and writes it whole over the old one: false when it could not be written,
// and then the old file is as it was.
//
// ---- call flows: the calls in order (indented: made by the call above), with their files ----
// Save (a sandbox, from the pause menu's Save; a career's game saves a layout the same way
// through MenuLayoutSave::Write and MtGameSaveLayout):
//   MenuInGame::OnMessage             ui/Menus/MenuInGame.cpp (opens "MenuSandboxSave")
//   MenuSaveDialog::Ok                ui/Menus/MenuSaveDialog.cpp (the name; asks to overwrite)
//   MenuSaveDialog::Update            ui/Menus/MenuSaveDialog.cpp (the next frame's)
//     MenuSaveDialog::Save            ui/Menus/MenuSaveDialog.cpp
//       MenuSandboxSave::Write        ui/Menus/MenuSandboxSave.cpp
//         MtGameSaveSandbox           game/MtGameSave.cpp
//           MtGameCheckSaveName       game/MtGameSavePaths.cpp
//           WriteGameFile             game/MtGameSave.cpp
//             IniSetProfileFileEmpty  engine/IniWriter.cpp
//             MtGameWriteCash         game/MtGameSave.cpp
//             MtGameSaveEntities      game/MtGameSave.cpp
//               EntSaveEntities       engine/EntIniLoader.cpp (each saved entity's SaveVars)
//             WrittenWhole            game/MtGameSave.cpp
//               IniClearProfileFile   engine/IniWriter.cpp (the whole file, over the old one)
// Load (a sandbox, from the sandbox load screen; layouts and careers load alike through
// MtGameLoadLayout and MtGameLoadCareer):
//   MenuLoadSandbox::StartSelected    ui/Menus/MenuLoadSandbox.cpp
//     MtGameLoadSandbox               game/MtGameSave.cpp
//       MtGameCheckSaveName           game/MtGameSavePaths.cpp
//       ReadHeader                    game/MtGameSave.cpp (venue and money, before any change)
//       MtGameSetVenue                game/MtGameOps.cpp
//       StartVenueOf                  game/MtGameSave.cpp
//         MtGameStartVenue            game/MtGameOps.cpp (the venue script builds the world)
//       MtGameLoadEntities            game/MtGameSave.cpp
//         EntIniLoader::EntLoadIni    engine/EntIniLoader.cpp
//         EntIniLoader::StartAll      engine/EntIniLoader.cpp
//       MtGameStandingValue           game/MtGameMoney.cpp (the day's starting value)
//     MenuGameRunningOpen             ui/Menus/MenuGameRunningOpen.cpp (the in-game screen)
#pragma once

#include "engine/EntBase.h"
#include "game/MtGame.h"

#include <cstddef>
#include <cstdint>

// The first size of the loader's array; it grows to take every entity a file holds (a sandbox's
// money does not run out, so nothing bounds what a player can place and hire).
enum { MTGAME_SAVE_NAME_MAX = 128, MTGAME_LOAD_CAPACITY = 1000 };

// Whether the name may name a save (the rules above); no log line.
bool MtGameSaveNameValid(const char* name);

// ---- paths: false (and an empty out) for a refused name or a path that does not fit ----

// Save folder + career + "/" + career, extension ".car".
bool MtGameCareerPath(char* out, size_t outSize, const char* career);
// Save folder + name, extension ".sbx".
bool MtGameSandboxPath(char* out, size_t outSize, const char* name);
// Save folder + the career's name + "/Layout<venue, two digits>_" + name + ".lay".
// Kept for modders; nothing in the game calls it yet.
bool MtGameLayoutPath(MtGame* game, char* out, size_t outSize, const char* name);

// ---- careers ----

bool MtGameCareerExists(const char* career);
// Deletes the career's folder with everything in it; only a folder that lies inside the save
// folder is touched.
bool MtGameDeleteCareer(const char* career);
// Creates the career's folder and writes the career record as section "Career". A folder made
// here is removed again when the record cannot be written.
bool MtGameSaveCareer(MtGame* game, const char* career);
// The same for a career record that is not (yet) the game's.
bool MtGameSaveCareerRecord(const Career* record, const char* career);

// How the game goes on from a day saved at its end.
enum MtGameDayOn : int32_t {
    MTGAME_DAY_GOES_ON = 0,  // Run Another Day: the carnival stands, the next day starts from
                             // the ending cash
    MTGAME_DAY_PACKS_UP = 1, // Save and Exit: the carnival is taken down and its worth paid back
};
// The career record the end of a day saves, built from the live game without changing it: the
// day counted, the cash of the carnival (the ending cash and the deposit returns, the worth of
// the equipment standing at the close) and the unlocks that cash opens.
void MtGameDayRecord(MtGame* game, Career* record);
// The end of a day as one operation: the record written to the career's file (in a career; a
// sandbox's reset profile is never written), and only then taken by the live game, which goes
// on as `on` says. False, with the live cash, deposits and career as they were and the old file
// kept, when the file could not be written.
bool MtGameSaveDay(MtGame* game, MtGameDayOn on);
// Reads the career record (missing keys take their defaults), pads the unlock strings to the
// lists and selects the difficulty's wear factor. The record's "name" becomes `career`, the name
// of the file it was read from (logged when the file said another): a copied or renamed career
// folder saves back to itself, never over the career it was copied from. A figure out of range
// (a negative cash or day count, a difficulty other than 0 to 2) and an unlock character other
// than '+' or '-' are held to what the game can use, each with a line naming its key. False,
// with the career unchanged, when the file cannot be read.
bool MtGameLoadCareer(MtGame* game, const char* career);

// ---- sandboxes ----

bool MtGameSandboxExists(const char* name);
bool MtGameDeleteSandbox(const char* name);
// Section "Sandbox" ("venueId", "onDeposit", "cash"), then every saved entity.
bool MtGameSaveSandbox(MtGame* game, const char* name);
// Resets the career, takes the file's venue and money (no deposit charged), runs the venue
// script and re-creates the saved entities. False, with the game unchanged, when the file cannot
// be read or its "venueId" is not in the venue list.
bool MtGameLoadSandbox(MtGame* game, const char* name);

// ---- layouts of the current career and venue ----

bool MtGameLayoutExists(MtGame* game, const char* name);
bool MtGameDeleteLayout(MtGame* game, const char* name);
bool MtGameSaveLayout(MtGame* game, const char* name);
// Runs the current venue's script, re-creates the saved entities and charges the layout's
// deposit (all the cash when there is less). The file's "venueId" and "cash" are not used.
// False, with the game unchanged, when the file cannot be read or there is no current venue.
bool MtGameLoadLayout(MtGame* game, const char* name);

// The system's reason the last career, sandbox or layout save failed on the disk ("No space
// left on device"); "" when it did not fail there.
const char* MtGameSaveError();
// The player's sentence for why the last career, sandbox or layout load was refused: the file
// could not be read, is damaged, or names a venue that is not installed; "" after a load that
// went ahead.
const char* MtGameLoadRefusal();

// ---- what a save holds ----

// The classes of the entities the game stamps for saving (placed attractions, hired carnies);
// each such class adds itself when it is registered. A section of any other class (a second
// game object, a menu, a camera) is skipped when a save loads, with a log line naming it.
void MtGameAddSavedClass(const char* className);
bool MtGameIsSavedClass(const char* className);

// ---- the pieces ----

// Writes section "Sandbox" on the current profile file.
void MtGameWriteCash(MtGame* game);
// The sections of every saved entity of the subtree, pre-order; how many were written.
int MtGameSaveEntities(ENTBASE* entity);
// Re-creates every saved entity of the file (however many) under "First" (else the root),
// skipping with a log line each section of a class no save holds; starts them, restarts the
// placement grid and resynchronises the automatic names; how many were started.
int MtGameLoadEntities(MtGame* game, const char* path);
