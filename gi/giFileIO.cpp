// File access and managed files of the model library, over POSIX files.
#include "gi/giFileIO.h"

#include "gi/giDebug.h"
#include "gi/giString.h"

#include "engine/Files.h"
#include "platform/PathResolve.h"

#include <glob.h>
#include <sys/stat.h>

#include <new>

namespace {

// The resolved disk path of a name; Open and MakeFolder take an empty result as a name that cannot
// be used.
std::string DiskPath(const std::string& name) {
    std::string disk;
    PlatPathResolve(name.c_str(), &disk);
    return disk;
}

// True only when the name resolves and stat reports a directory; a failed resolve or stat gives
// false.
bool IsFolder(const std::string& name) {
    std::string disk;
    if (PlatPathResolve(name.c_str(), &disk) != 1) return false;
    struct stat st;
    return stat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path cache is invalidated after every attempt, made or not, so a later resolve sees the disk
// as it now is.
bool MakeFolder(const std::string& name) {
    std::string disk = DiskPath(name);
    if (disk.empty()) return false;
    bool made = mkdir(disk.c_str(), 0755) == 0;
    PlatPathCacheInvalidate(disk);
    return made;
}

// A plain copy that overwrites the destination; the destination is written whole or not at all.
bool CopyWholeFile(const std::string& from, const std::string& to) {
    // The whole source is read into memory before anything is written, so a read error returns
    // false with the destination untouched.
    std::string disk;
    if (PlatPathResolve(from.c_str(), &disk) != 1) return false;
    std::FILE* f = std::fopen(disk.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok && FileWriteAll(to.c_str(), data.data(), data.size()) == 1;
}

// A mode that may create or change a file.
bool Writes(const char* mode) {
    // Any 'w', 'a' or '+' counts: "r+" writes, "rb" does not.
    for (const char* p = mode; *p; ++p)
        if (*p == 'w' || *p == 'a' || *p == '+') return true;
    return false;
}

} // namespace

giFileIO::giFileIO() {
    m_cdRoots.reserve(10);
}

giFileIO::~giFileIO() = default;

// The existing instance when there is one, else a new one; null when allocation fails.
giFileIO* giFileIO::Get() {
    if (giFileIO* io = Instance()) return io;
    return new (std::nothrow) giFileIO();
}

// Null texts are stored as empty strings. The roots are scanned before the object is marked
// initialised, and tracking is switched on last.
void giFileIO::Init(const char* registryKey, const char* numberValue, const char* textValue,
                    const char* alternateRoot, bool useAlternateRoot, bool track) {
    m_registryKey = registryKey ? registryKey : "";
    m_numberValue = numberValue ? numberValue : "";
    m_textValue = textValue ? textValue : "";
    m_alternateRoot = alternateRoot ? alternateRoot : "";
    m_useAlternateRoot = useAlternateRoot;
    ScanRoots();
    m_initialised = true;
    m_track = track;
}

std::FILE* giFileIO::Open(const char* name, const char* mode) {
    if (!name || !*name || !mode) return nullptr;
    // The name is recorded before it is resolved, so a file that then fails to open is still
    // listed as managed.
    Track(name);
    std::string disk = DiskPath(name);
    if (disk.empty()) return nullptr;
    if (Writes(mode)) {
        std::FILE* f = std::fopen(disk.c_str(), mode);
        // A write may create the file, so the path cache is invalidated once it is open.
        if (f) PlatPathCacheInvalidate(disk);
        return f;
    }
    // A read takes only a regular file: a named pipe put in place of a model would otherwise
    // hold the game in fopen until something wrote to it.
    const int fd = FileOpen(disk.c_str(), FILE_OPEN_READ);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, mode);
    // The descriptor is closed here when fdopen fails, since no stream owns it.
    if (!f) FileClose(fd);
    return f;
}

void giFileIO::Track(const char* name) {
    if (!m_track || !name || !*name) return;
    // Keyed by the name's hash, so emplace keeps the first name for a hash and a repeated name
    // adds nothing.
    m_managed.emplace(giHashString(name), name);
}

// Adds a backslash unless the path already ends in a separator: "data" becomes "data\\", while
// "data/" stays as it is.
static std::string CompleteFolder(const std::string& path) {
    size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos || sep + 1 != path.size()) return path + "\\";
    return path;
}

void giFileIO::AddSearchFolder(const std::string& path) {
    m_searchFolders.push_back(CompleteFolder(path));
}

void giFileIO::RemoveSearchFolder(const std::string& path) {
    // The path is completed first, so "x" and "x\\" name the same entry.
    m_searchFolders.remove(CompleteFolder(path));
}

bool giFileIO::FileExists(const char* path) const {
    if (!path || !*path) return false;
    // An exact resolve is tried first; otherwise the normalised path is used as a glob pattern, so
    // a wildcard name exists when anything matches it.
    if (PlatPathResolve(path, nullptr) == 1) return true;
    std::string pattern = PlatPathNormalize(path);
    glob_t found{};
    bool any = glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

bool giFileIO::OpenSearch(std::ifstream& in, const char* name, int flags) {
    if (in.is_open()) in.close();
    if (!name || !*name) return false;
    std::string n = name;
    size_t sep = n.find_last_of("\\/");
    // Separators become backslashes only when one stands before a file name: "models/a.md3"
    // becomes "models\\a.md3", and the bare name is "a.md3".
    if (sep != std::string::npos && sep + 1 != n.size()) giStrReplaceAll(n, "/", "\\");
    std::string file = sep == std::string::npos ? n : n.substr(sep + 1);

    // The search order: the name as given, its bare file name, each search folder, the install
    // root, each CD root, then the alternate root when it is enabled.
    std::vector<std::string> candidates{n, file};
    for (const std::string& folder : m_searchFolders)
        candidates.push_back(folder + n);
    candidates.push_back(m_installRoot + n);
    for (const std::string& root : m_cdRoots)
        candidates.push_back(root + n);
    if (m_useAlternateRoot) candidates.push_back(m_alternateRoot + n);

    // Bit 1 of flags selects binary mode.
    std::ios::openmode mode = (flags & 1) ? std::ios::in | std::ios::binary : std::ios::in;
    for (const std::string& c : candidates) {
        if (!FileExists(c.c_str())) continue;
        in.open(DiskPath(c), mode);
        // The first candidate that exists ends the search; if it fails to open, false is returned
        // without trying the rest.
        return in.is_open();
    }
    return false;
}

void giFileIO::ScanRoots() {
    m_registryNumber = 0;
}

std::vector<std::string> giFileIO::ManagedFiles() const {
    std::vector<std::string> names;
    names.reserve(m_managed.size());
    for (const auto& entry : m_managed)
        names.push_back(entry.second);
    return names;
}

void giFileIO::OutputManagedFiles(const char* path) {
    // Logs instead when nothing is tracked or tracking is off; the file is written only when a
    // path is given.
    if (m_managed.empty() || !m_track) {
        giOutputDebugString("[giFileIO::OutputManagedFiles] No managed files.");
        return;
    }
    std::string text;
    for (const auto& entry : m_managed) {
        std::string line = entry.second + "\n";
        giOutputDebugString(line.c_str());
        text += line;
    }
    if (path && *path && FileWriteAll(path, text.data(), text.size()) != 1)
        giOutputDebugString(giStrFormat("Error writing %s\n", path).c_str());
}

void giFileIO::CopyManagedFilesToFolder(const char* folder) {
    if (!folder || !*folder) return;
    std::string root = folder;
    // Each destination is the root plus the recorded name, with its folders made before the copy.
    if (root.back() != '\\') root += '\\';
    int copied = 0, errors = 0;
    for (const auto& entry : m_managed) {
        const std::string& name = entry.second;
        std::string dest = root + name;
        giStrReplaceAll(dest, "/", "\\");
        EnsureFolder(dest.c_str(), true);
        giOutputDebugString(("Copying " + name + " to " + dest).c_str());
        if (CopyWholeFile(name, dest)) {
            ++copied;
        } else {
            giOutputDebugString(("Error copying " + name).c_str());
            ++errors;
        }
    }
    giOutputDebugString(giStrFormat("[giFileIO::CopyManagedFilesToFolder] Copied %d files to %s "
                                    "with %d errors.\n",
                                    copied, root.c_str(), errors)
                            .c_str());
}

// For "a\\b\\c\\f.txt" the folder is "a\\b\\c". If that cannot be made directly and createParents
// is set, each missing prefix, "a" then "a\\b", is made in turn.
void giFileIO::EnsureFolder(const char* filePath, bool createParents) {
    if (!filePath) return;
    std::string path = filePath;
    size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos) return;
    std::string folder = path.substr(0, sep);
    if (folder.empty() || IsFolder(folder)) return;
    if (MakeFolder(folder) || !createParents) return;
    for (size_t i = 1; i < folder.size(); ++i)
        if ((folder[i] == '\\' || folder[i] == '/') && !IsFolder(folder.substr(0, i)))
            MakeFolder(folder.substr(0, i));
    // The walk makes the folders above; the folder itself still has to be made, or a file two
    // new levels deep could never be copied.
    MakeFolder(folder);
}
