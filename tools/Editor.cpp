// The editor's entry points: the maker and the callback are held here, the rest forward to the
// editor object.
#include "tools/Editor.h"

// Shared by every editor the process makes: one maker, one callback, and the application handed
// back with each made entity.
static EditorMaker s_maker = nullptr;
static EditorCallback s_callback = nullptr;
static void* s_application = nullptr;

void EditorSetMaker(EditorMaker maker) {
    s_maker = maker;
}

// Each call runs the maker again. The editor made belongs to the caller and goes through
// EditorDelete, which destroys it by its virtual destructor; null is allowed.
Editor* EditorNew(void* instance) {
    return s_maker ? s_maker(instance) : nullptr;
}

void EditorDelete(Editor* editor) {
    delete editor;
}

// The callback and application are set together, so a made entity always reaches the application
// that was given with that callback.
void EditorSetCallback(EditorCallback callback, void* application) {
    s_callback = callback;
    s_application = application;
}

EditorCallback EditorGetCallback() {
    return s_callback;
}

void EditorEntityMade(ENTBASE* made) {
    if (s_callback) s_callback(made, s_application);
}

// Every forwarder from here on takes a null editor. The void ones then do nothing, the bool ones
// answer false and EditorGameWindow answers null.
void EditorSetDataDir(Editor* editor, const char* folder) {
    if (editor) editor->SetDataDir(folder);
}

void EditorSetRootEntity(Editor* editor, ENTBASE* root) {
    if (editor) editor->SetRootEntity(root);
}

bool EditorWantsPass(Editor* editor) {
    return editor && editor->WantsPass();
}

void EditorUpdate(Editor* editor, float realSeconds) {
    if (editor) editor->Update(realSeconds);
}

void EditorEnter(Editor* editor, void* mainWindow) {
    if (editor) editor->Enter(mainWindow);
}

void EditorLeave(Editor* editor) {
    if (editor) editor->Leave();
}

bool EditorIsActive(Editor* editor) {
    return editor && editor->IsActive();
}

void EditorLayout(Editor* editor) {
    if (editor) editor->Layout();
}

void EditorCommand(Editor* editor, int notification, int id) {
    if (editor) editor->Command(notification, id);
}

void* EditorGameWindow(Editor* editor) {
    return editor ? editor->GameWindow() : nullptr;
}

void EditorMaximize(Editor* editor) {
    if (editor) editor->Maximize();
}

bool EditorViewSize(Editor* editor, int* width, int* height) {
    return editor && editor->ViewSize(width, height);
}

bool EditorHandleEvent(Editor* editor, SDL_Event& event) {
    return editor && editor->HandleEvent(event);
}

void EditorEntityGone(Editor* editor, const ENTBASE* gone) {
    if (editor) editor->EntityGone(gone);
}

// The context is cast back to the editor it was registered with; a null context does nothing.
void EditorHearEntityGone(const ENTBASE* gone, void* editor) {
    EditorEntityGone(static_cast<Editor*>(editor), gone);
}
