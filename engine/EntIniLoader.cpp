// The entity ini loader (list and section forms), the scripts' loading rules and the writer of
// the section form.
#include "engine/EntIniLoader.h"

#include "engine/DebugLog.h"
#include "engine/EntBase.h"
#include "engine/IniFile.h"
#include "engine/Memory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each word is cut to 255 characters plus its terminator; the class and parent buffers of
// EntLoadIni have the same size.
constexpr size_t kWordMax = 256;

// A first word that starts with '/' or has '/' as its second character is a comment, so both "//x"
// and "x/y" count; the first-character test keeps an empty word from being read past its end.
bool IsComment(const char* firstWord) {
    return firstWord[0] == '/' || (firstWord[0] && firstWord[1] == '/');
}

// Splits a line into at most three blank-separated words (each cut to kWordMax - 1; a name
// longer than an entity name is caught by its length).
int SplitWords(const char* line, char (*words)[kWordMax], size_t* lengths) {
    // Only space, tab and carriage return separate words, and anything after the third word is
    // ignored.
    int n = 0;
    const char* p = line;
    while (n < 3) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r')
            ++p;
        size_t length = (size_t)(p - start);
        // The full length is recorded before the copy is cut, so callers can reject a name that
        // was too long even though the stored word holds only its first 255 characters.
        lengths[n] = length;
        if (length >= kWordMax) length = kWordMax - 1;
        std::memcpy(words[n], start, length);
        words[n][length] = 0;
        ++n;
    }
    return n;
}

// A section named like this would merge with the file's own "Sandbox" section, could not be read
// back, or would split into other sections.
bool SavableName(const char* name) {
    // The name must not be null or empty, and strpbrk rejects any of "[", "]", "=", carriage
    // return or line feed anywhere in it.
    return name && *name && std::strcmp(name, "Sandbox") != 0 && !std::strpbrk(name, "[]=\r\n");
}

void ReportLongName(const char* name, const char* path) {
    // Only the first 32 characters are printed, followed by "...".
    DbgPrintf(DBG_GENERAL,
              "EntIniLoader: entity name %.32s... in %s is longer than %d "
              "characters; skipped\n",
              name, path, ENTBASE::NAME_LEN_MAX);
}

} // namespace

// A negative capacity becomes 0. At least one slot is allocated, so capacity 0 still gives a
// usable array. If the allocation fails, capacity drops to 0 and Grow refuses, because m_array is
// null.
EntIniLoader::EntIniLoader(int cap) : capacity(cap < 0 ? 0 : cap) {
    m_array =
        static_cast<EntNode**>(MemAlloc(sizeof(EntNode*) * (size_t)(capacity ? capacity : 1)));
    if (!m_array) capacity = 0;
}

EntIniLoader::~EntIniLoader() {
    // This runs even when Open failed or was never called.
    IniClose();
    if (m_array) MemFree(m_array);
}

int EntIniLoader::Open(const char* file) {
    // The path is kept even for a null file, as "", so later log lines print an empty name rather
    // than reading null.
    path = file ? file : "";
    if (!file) return -1;
    return IniOpen(path.c_str()) < 0 ? -1 : 0;
}

bool EntIniLoader::HasRoom() {
    // A growing loader always says yes; Collect may still fail later if Grow cannot allocate.
    if (count < capacity || grows) return true;
    ++m_skipped;
    return false;
}

bool EntIniLoader::Grow() {
    // The guard stops capacity * 2 from overflowing. An empty array starts at 64, and 1000 becomes
    // 2000.
    if (!m_array || capacity > INT32_MAX / 2) return false;
    const int bigger = capacity ? capacity * 2 : 64;
    auto* array = static_cast<EntNode**>(MemAlloc(sizeof(EntNode*) * (size_t)bigger));
    if (!array) return false;
    if (count) std::memcpy(array, m_array, sizeof(EntNode*) * (size_t)count);
    MemFree(m_array);
    m_array = array;
    capacity = bigger;
    return true;
}

bool EntIniLoader::Collect(ENTBASE* entity) {
    // A null entity, such as a failed CreateOne, is refused without a log line, so the callers can
    // pass its result straight in.
    if (!entity || !entity->node) return false;
    if (count >= capacity && (!grows || !Grow())) {
        DbgPrintf(DBG_GENERAL, "EntIniLoader: no memory for more entities of %s; %s not started\n",
                  path.c_str(), entity->GetName());
        return false;
    }
    // The node is stored rather than the entity, so StartAll can see that an entity was destroyed.
    m_array[count++] = entity->node;
    return true;
}

bool EntIniLoader::Accepts(const char* section, const char* className) {
    if (!acceptClass) return true;
    ENTBASE* existing = EntTreeFindName(root, section);
    // An existing entity's own type decides, not the section's class, so a section cannot reload
    // an entity of another class under its name.
    const char* type = existing ? existing->GetTypeName() : className;
    if (acceptClass(type ? type : "")) return true;
    DbgPrintf(DBG_GENERAL,
              "EntIniLoader: section [%s] of %s is %s %s, which this file cannot hold; "
              "skipped\n",
              section, path.c_str(), existing ? "an existing entity of class" : "of class",
              type ? type : "");
    return false;
}

void EntIniLoader::ReportSkipped() {
    if (m_skipped > 0)
        DbgPrintf(DBG_GENERAL,
                  "EntIniLoader: %s holds more than %d entities; %d skipped, not loaded\n",
                  path.c_str(), capacity, m_skipped);
    // The count is reset, so each load reports only its own skips.
    m_skipped = 0;
}

ENTBASE* EntIniLoader::CreateOne(const char* name, const char* className, ENTBASE* parent,
                                 const char* sourceFile) {
    if (!name || !*name) return nullptr;
    const char* stamp = sourceFile ? sourceFile : path.c_str();
    // The section is selected before either branch loads properties with a null path.
    IniSetSection(name);
    if (ENTBASE* existing = EntTreeFindName(root, name)) {
        // A found entity is not relinked: it keeps its parent and ignores the parent argument.
        existing->LoadVarsSimple(nullptr);
        existing->SetName(name);
        EntSetSourceFile(existing, stamp);
        return existing;
    }
    // A constructor that reads its own settings would otherwise end this file's walk.
    IniHeldFile* held = IniDetach();
    ENTBASE* entity = EntCreateChild(className, nullptr);
    // The held file is reattached before the null check, so it is restored whether or not the
    // class was known.
    IniReattach(held);
    if (!entity) return nullptr;
    DbgPrintf(DBG_ENTITY, "INFO: Created entity [%s] of class %s].\n", name,
              className ? className : "");
    entity->SetName(name);
    entity->LoadVarsSimple(nullptr);
    entity->SetName(name); // the properties may have held another name
    EntSetSourceFile(entity, stamp);
    // The default parent is used when no parent was given or when linking under it fails (a
    // nonzero result).
    if (!parent || EntLinkUnder(entity, parent) != 0) EntLinkUnder(entity, defaultParent[0]);
    return entity;
}

int EntIniLoader::EntLoadIni(const char* sourceFile) {
    // The file is opened again, and an unreadable file gives 0.
    if (IniOpen(path.c_str()) < 0) return 0;
    int sections = 0;
    char name[ENTBASE::NAME_LEN_MAX + 1];
    char className[kWordMax];
    char parentName[kWordMax];
    size_t fullLength = 0;
    IniRewindSections();
    // fullLength is the untruncated length. For example, a 40-character section name fills name
    // with 32 characters but fullLength is 40, so it is skipped at the next check.
    while (IniNextSection(name, sizeof name, &fullLength)) {
        IniReadString(className, "class", "", sizeof className);
        // A section without "class" is not an entity and is not counted.
        if (!className[0]) continue;
        ++sections;
        if (fullLength > ENTBASE::NAME_LEN_MAX) {
            ReportLongName(name, path.c_str());
            continue;
        }
        IniReadString(parentName, "parent", "", sizeof parentName);
        // Accepts runs first, so a refused section is not counted as a skip for lack of room.
        if (!Accepts(name, className) || !HasRoom()) continue;
        // A parent named in the section but not found under root becomes null, which sends the
        // entity to the default parent.
        ENTBASE* parent = parentName[0] ? EntTreeFindName(root, parentName) : nullptr;
        // CreateOne selects other sections; the walk keeps its own place.
        ENTBASE* entity = CreateOne(name, className, parent, sourceFile);
        if (!entity)
            DbgPrintf(DBG_GENERAL,
                      "EntIniLoader: %s line %d: section [%s] is of class %s, which cannot be "
                      "made; skipped\n",
                      path.c_str(), IniWalkLine(), name, className);
        Collect(entity);
    }
    ReportSkipped();
    return sections;
}

int EntIniLoader::EntLoadList(const char* sourceFile) {
    if (IniOpen(path.c_str()) < 0) return 0;
    IniSectionReader* reader = IniSectionOpen("Entities");
    // A file without an "Entities" section loads nothing and returns 0.
    if (!reader) return 0;
    int lines = 0;
    char line[INI_VALUE_MAX + 1];
    char words[3][kWordMax];
    size_t lengths[3];
    while (IniSectionReadLine(reader, line, sizeof line)) {
        int n = SplitWords(line, words, lengths);
        if (n == 0 || IsComment(words[0])) continue;
        // Lines with no class are counted here even though nothing is made from them.
        ++lines;
        if (n < 2) continue; // no class
        if (lengths[0] > ENTBASE::NAME_LEN_MAX) {
            ReportLongName(words[0], path.c_str());
            continue;
        }
        if (!HasRoom()) continue;
        // The third word names the parent, looked up under root.
        ENTBASE* parent = n > 2 ? EntTreeFindName(root, words[2]) : nullptr;
        ENTBASE* entity = CreateOne(words[0], words[1], parent, sourceFile);
        // A misspelt class in a modder's list would otherwise leave a world without that part
        // and nothing to say which line it was.
        if (!entity)
            DbgPrintf(DBG_GENERAL,
                      "EntIniLoader: %s line %d: entity %s is of class %s, which cannot be "
                      "made; skipped\n",
                      path.c_str(), IniSectionLine(reader), words[0], words[1]);
        Collect(entity);
    }
    IniSectionClose(reader);
    ReportSkipped();
    return lines;
}

int EntIniLoader::StartAll() {
    // The guard keeps each destroyed entity's node marked rather than freed, so the check below
    // can read it.
    EntWalkGuard guard;
    int started = 0;
    for (int i = 0; i < count; ++i) {
        EntNode* n = m_array[i];
        // An earlier Start may have destroyed a later entity: its node is marked, not freed.
        if (n->deleteCount != 0 || !n->object) continue;
        n->object->Start();
        ++started;
    }
    // Emptying the list means a second StartAll starts nothing.
    count = 0;
    return started;
}

int EntListNames(const char* path, const char* name) {
    // A null path or null name gives -1 without opening anything.
    const int opened = path && name ? IniOpen(path) : -1;
    if (opened < 0) return -1;
    IniSectionReader* reader = IniSectionOpen("Entities");
    int found = reader ? 0 : -1;
    char line[INI_VALUE_MAX + 1];
    char words[3][kWordMax];
    size_t lengths[3];
    while (reader && found == 0 && IniSectionReadLine(reader, line, sizeof line)) {
        const int n = SplitWords(line, words, lengths);
        // Only the first word is compared, and the comparison is case-sensitive; the loop stops at
        // the first match.
        if (n > 0 && !IsComment(words[0]) && std::strcmp(words[0], name) == 0) found = 1;
    }
    if (reader) IniSectionClose(reader);
    if (opened == 0) IniClose(); // a file the reader held already stays loaded
    return found;
}

int EntLoadEntitiesIni(const char* fileName, ENTBASE* root, ENTBASE* world,
                       const char* dataFolder) {
    if (!fileName) return -1;
    EntIniLoader loader(1000);
    loader.root = root;
    ENTBASE* first = EntTreeFindName(world, "First");
    loader.defaultParent[0] = loader.defaultParent[1] = first ? first : world;
    // No separator is added, so the folder must end with one: "data/" + "level.ini" gives
    // "data/level.ini", and a null folder leaves fileName alone.
    std::string path = std::string(dataFolder ? dataFolder : "") + fileName;
    if (loader.Open(path.c_str()) != 0) {
        DbgPrintf(DBG_GENERAL, "EntLoadEntitiesIni: %s is missing or cannot be read\n",
                  path.c_str());
        return -1;
    }
    // A null sourceFile stamps each entity with the loader's path. The loader does not grow, so
    // entities beyond 1000 are skipped and logged.
    loader.EntLoadList(nullptr);
    return loader.StartAll();
}

int EntSaveEntities(ENTBASE* entity) {
    if (!entity || !entity->node) return 0;
    EntWalkGuard guard;
    EntNode* n = entity->node;
    if (n->deleteCount != 0 || !n->object) return 0;
    int written = 0;
    const char* type = entity->GetTypeName() ? entity->GetTypeName() : "";
    // The stamp is compared with case, so a stamp that differs only in case is not saved.
    const bool saved = entity->sourceFile && std::strcmp(entity->sourceFile, ENT_SAVEGAME) == 0;
    if (saved && !SavableName(entity->GetName())) {
        DbgPrintf(DBG_GENERAL,
                  "EntSaveEntities: entity \"%s\" of class %s has a name no "
                  "section can hold; not saved\n",
                  entity->GetName(), type);
    } else if (saved) {
        DbgPrintf(DBG_GENERAL, "Saving entity %s of class %s\n", entity->GetName(), type);
        ENTBASE* parent = EntGetParent(entity);
        IniProfileWriteString(entity->GetName(), "class", type);
        IniProfileWriteString(entity->GetName(), "parent", parent ? parent->GetName() : "");
        entity->SaveVars(nullptr);
        ++written;
    }
    // next is read before the recursion, and the guard keeps destroyed nodes linked, so the walk
    // goes on even if a SaveVars destroys an entity.
    for (EntNode *c = n->firstChild, *next = nullptr; c; c = next) {
        next = c->next;
        if (c->deleteCount == 0 && c->object) written += EntSaveEntities(c->object);
    }
    return written;
}
