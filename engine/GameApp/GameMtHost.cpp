// The game object's host over the game application.
#include "engine/GameApp/GameMtHost.h"

#include "I3d/Font.h"
#include "I3d/InfoIcon.h"
#include "I3d/Textures.h"
#include "engine/GameApp/GameApp.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/Sound/Sound.h"
#include "world/EntMusic.h"

void GameMtHost::SetClockSpeed(float factor) {
    m_app->SetClockSpeed(factor);
}

std::string GameMtHost::DataFolder() {
    return m_app->dataFolder.path;
}

std::string GameMtHost::ProgramFolder() {
    return m_app->ProgramFolder();
}

// Returns -1 without calling the script manager when the application holds no scripts; otherwise
// the script manager's own result is passed back.
int GameMtHost::RunScriptFile(const char* path) {
    return m_app->scripts ? ScriptMgrRunFile(path) : -1;
}

void GameMtHost::SetListenerGain(float gain) {
    SndSetListenerGain(gain);
}

void GameMtHost::SetMusicVolume(ENTBASE* root, float volume) {
    MusicSetVolume(root, volume);
}

Font* GameMtHost::AcquireFont(const char* path) {
    return FontAcquire(path);
}

// A null font is passed over, so callers may release a font that was never acquired; any other
// font goes through SharedObjRelease rather than a font-specific call.
void GameMtHost::ReleaseFont(Font* font) {
    if (font) SharedObjRelease(font);
}

int GameMtHost::LoadSharedTexture(const char* path) {
    return I3dTexLoad(path, nullptr, 1);
}

// Slots below zero are passed over, so a negative slot can be released without reaching the
// texture library.
void GameMtHost::ReleaseTexture(int slot) {
    if (slot >= 0) I3dTexRelease(slot);
}

void GameMtHost::AcquireInfoIcons(const char* path) {
    InfoIconsAcquire(path);
}

void GameMtHost::ReleaseInfoIcons() {
    InfoIconsRelease();
}
