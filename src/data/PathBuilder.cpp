/*
 * Locates the game's folders and joins slot folders with file names. instance() builds one
 * PathBuilder on first call. Its slots start beside the executable's folder, three player slots
 * move under the user data folder and are created there, and the resource slot takes the
 * findResources result. Every resolve call writes into one shared scratch string.
 */
#include "data/PathBuilder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace JX {

namespace {

// Two nested folder names that gameFolderUnder places under the user data folder.
constexpr const char* makerFolder = "Quorvane";
constexpr const char* productFolder = "Tolvik";

// The installed resource folder as the build configured it: relative to the folders the
// game and the tool are installed in, and as a full path. The build defines all three.
constexpr const char* installedFromProgram[] = {TOLVIK_RES_FROM_GAMES_DIR, TOLVIK_RES_FROM_BIN_DIR};
constexpr const char* installedResources = TOLVIK_RES_INSTALLED;

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

const char* lastSeparator(const char* path)
{
    const char* found = nullptr;
    for (const char* p = path; *p; ++p)
        if (isSeparator(*p))
            found = p;
    return found;
}

// The working directory when first asked, ending in '/'.
const TString& startingDirectory()
{
    // Captured once by the static initializer, so a later change of working directory does not
    // move it; empty when getcwd fails.
    static const TString directory = [] {
        TString cwd;
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            cwd.assign(buffer).appendUnlessEndsWith('/');
        return cwd;
    }();
    return directory;
}

// The folder of the process's executable, ending in '/'; empty when unknown.
TString executableFolder()
{
    char buffer[4096];
    // readlink writes no terminator, so one byte is kept free for it; a failed or empty read gives
    // an empty folder.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return TString();
    buffer[length] = '\0';
    return PathBuilder::folderOf(buffer);
}

// The folder without links, "." and "..", ending in '/'; as given when it does not exist.
TString canonicalFolder(const TString& folder)
{
    char buffer[PATH_MAX];
    // realpath fails on a folder that does not exist, which is then returned unchanged.
    if (!realpath(folder.c_str(), buffer))
        return folder;
    TString canonical(buffer);
    canonical.appendUnlessEndsWith('/');
    return canonical;
}

bool holdsResources(const TString& folder)
{
    return PathBuilder::isReadable(TString(folder).append("res.xml").c_str());
}

// The game's own folder under a user data folder, ending in '/'.
TString gameFolderUnder(const char* userDataHome)
{
    TString folder(userDataHome);
    // For example "/home/u/.local/share" gives "/home/u/.local/share/" followed by the two folder
    // names, each ending in '/'.
    folder.appendUnlessEndsWith('/').appendFormat("%s/%s/", makerFolder, productFolder);
    return folder;
}

bool makeFolder(const TString& folder)
{
    // An existing entry passes only if stat shows it is a directory, so a plain file of that name
    // fails.
    if (mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat info;
        return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

} // namespace

PathBuilder& PathBuilder::instance()
{
    static PathBuilder builder = [] {
        const TString home = userDataHome();
        // An empty home becomes null, so the constructor keeps every slot beside the program.
        PathBuilder paths(programFolder().c_str(), home.empty() ? nullptr : home.c_str());
        // Runs after construction, replacing the resource slot's default with the searched folder.
        paths.setDirectory(Slot_Resources, resourceFolder().c_str());
        return paths;
    }();
    return builder;
}

PathBuilder::PathBuilder(const char* programFolder, const char* userDataHome)
{
    // Folders beside the program by slot; the full-path slot has none.
    constexpr const char* defaultFolders[SlotCount]
        = {"res/", "docs/", "tmp/", "tmp/", "", "res/", "tmp/", "docs/", nullptr};
    // A null entry leaves the slot empty, so resolving in the full-path slot with no subfolder
    // gives the name unchanged.
    for (int slot = 0; slot < SlotCount; ++slot)
        if (defaultFolders[slot])
            slots_[slot] = TString(programFolder).append(defaultFolders[slot]);
    if (!userDataHome || !*userDataHome)
        return;

    const TString userFolder = gameFolderUnder(userDataHome);
    const struct {
        int slot;
        const char* folder;
    } playerFolders[] = {{Slot_Documents, "docs/"}, {Slot_Temporary, "tmp/"}, {Slot_PlayerData, "dat/"}};
    for (const auto& player : playerFolders) {
        slots_[player.slot] = TString(userFolder).append(player.folder);
        // The result is ignored, so the slot is set even when the folder could not be made;
        // because the path ends in '/', the whole folder is created.
        ensureFolder(slots_[player.slot].c_str());
    }
}

const TString& PathBuilder::resolve(const char* name, int slot)
{
    return resolve(slot, nullptr, name);
}

const TString& PathBuilder::resolve(int slot, const char* subfolder, const char* name)
{
    // Overwrites the one scratch string, so a reference kept from an earlier resolve changes too.
    scratch_ = directory(slot);
    scratch_.append(subfolder).append(name);
    return scratch_;
}

const TString& PathBuilder::directory(int slot) const
{
    return slot >= 0 && slot < SlotCount ? slots_[slot] : TString::emptyString();
}

void PathBuilder::setDirectory(int slot, const char* directory)
{
    if (slot >= 0 && slot < SlotCount)
        slots_[slot] = directory;
}

TString PathBuilder::programFolder()
{
    TString folder = executableFolder();
    return folder.empty() ? TString("./") : folder;
}

TString PathBuilder::userDataHome()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only absolute values count; a relative XDG_DATA_HOME or HOME falls through.
    if (dataHome && dataHome[0] == '/')
        return TString(dataHome);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return TString(home).appendUnlessEndsWith('/').append(".local/share");
    return TString();
}

TString PathBuilder::playerDataFolder()
{
    const TString home = userDataHome();
    // Matches the constructor's Slot_PlayerData choice: dat/ under the game folder, or docs/
    // beside the program.
    return home.empty() ? programFolder().append("docs/") : gameFolderUnder(home.c_str()).append("dat/");
}

TString PathBuilder::resourceFolder()
{
    return findResources(executableFolder().c_str(), std::getenv("TOLVIK_RES"));
}

TString PathBuilder::findResources(const char* programFolder, const char* override)
{
    // The override is used even when it holds no res.xml.
    if (override && *override) {
        TString folder(override);
        folder.appendUnlessEndsWith('/');
        if (folder[0] != '/')
            folder = TString(startingDirectory()).append(folder.c_str());
        return canonicalFolder(folder);
    }
    const TString program(programFolder);
    const TString besideProgram = TString(program).append("res/");
    if (!program.empty()) {
        if (holdsResources(besideProgram))
            return canonicalFolder(besideProgram);
        for (const char* relative : installedFromProgram) {
            const TString installed = TString(program).append(relative);
            if (holdsResources(installed))
                return canonicalFolder(installed);
        }
    }
    const TString installed(installedResources);
    // With the program folder unknown, the configured folder is returned unchecked; otherwise it
    // must hold res.xml. When nothing does, the folder beside the program is returned unchecked.
    if (program.empty() || holdsResources(installed))
        return installed;
    return besideProgram;
}

TString PathBuilder::folderOf(const char* path)
{
    const char* separator = lastSeparator(path);
    TString folder;
    if (separator)
        folder.assign(path, static_cast<size_t>(separator - path) + 1);
    return folder;
}

const char* PathBuilder::fileNameOf(const char* path)
{
    const char* separator = lastSeparator(path);
    return separator ? separator + 1 : path;
}

bool PathBuilder::isReadable(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

bool PathBuilder::ensureFolder(const char* path)
{
    TString folder = path[0] == '.' ? TString(startingDirectory()).append(path) : TString(path);
    const char* separator = lastSeparator(folder.c_str());
    if (!separator)
        return true;
    // Drops the file part: "/a/b/f" becomes "/a/b/", and a path ending in '/' stays whole.
    folder.truncateAt(static_cast<size_t>(separator - folder.c_str()) + 1);
    // Create each level in turn; the root and empty levels ("//") need nothing.
    for (size_t i = 1; i < folder.length(); ++i) {
        // For "/a/b/" this makes "/a" and then "/a/b".
        if (!isSeparator(folder[i]) || isSeparator(folder[i - 1]))
            continue;
        const TString level = TString().assign(folder.c_str(), i);
        if (!makeFolder(level))
            return false;
    }
    return true;
}

} // namespace JX
