// PathBuilder: the directory slots every file name is resolved against
// (shipped resources, player data, temporary files) and small path helpers.
// One process-wide instance built on first use; user-interface thread only.
#pragma once

#include "core/TString.h"

namespace JX {

class PathBuilder {
public:
    enum Slot : int {
        Slot_Resources = 0,
        Slot_Documents = 1,
        Slot_Temporary = 2,
        Slot_PlayerData = 7,
        Slot_FullPath = 8, // no directory: the name is already a full path
        SlotCount = 9,
    };

    // The process-wide instance: resources in resourceFolder(), player folders
    // under $XDG_DATA_HOME (or ~/.local/share), created when missing.
    static PathBuilder& instance();

    // Builds the slots from a program folder (ending in '/') and the user's
    // data folder, or null when there is none (the defaults beside the program stay).
    PathBuilder(const char* programFolder, const char* userDataHome);

    // Slot directory + name; the result lives in a scratch string valid until the next resolve.
    const TString& resolve(const char* name, int slot);
    // Slot directory + subfolder (may be null) + name.
    const TString& resolve(int slot, const char* subfolder, const char* name);

    const TString& directory(int slot) const;
    // Points a slot somewhere else (tools and tests); the directory should end in '/'.
    void setDirectory(int slot, const char* directory);

    // The folder part of the process's executable, ending in '/'; "./" when unknown.
    static TString programFolder();
    // $XDG_DATA_HOME when absolute, else $HOME/.local/share; empty when neither is known.
    static TString userDataHome();
    // The player's data folder of this process, ending in '/', without creating it: under
    // userDataHome(), or beside the program when there is no user data folder.
    static TString playerDataFolder();

    // The resource folder of this process: findResources for the running program and
    // $TOLVIK_RES.
    static TString resourceFolder();
    // Where the game's resources are, ending in '/'. A non-empty override wins (a relative
    // one is taken from the starting directory). Otherwise the first folder holding res.xml
    // of: "res/" beside the program (a build tree), the installed resource folder relative
    // to the program (an installed or moved copy), the installed folder as configured; the
    // folder beside the program when none does. An empty program folder (the program's
    // place unknown) skips the folders relative to it, so the working directory is never
    // searched by accident. Found folders are given without links and "..".
    static TString findResources(const char* programFolder, const char* override);

    // The path up to and including the last separator; empty when there is none.
    static TString folderOf(const char* path);
    // The part of the path after the last separator (points into path).
    static const char* fileNameOf(const char* path);
    static bool isReadable(const char* path);
    // Creates the folder part of the path with all missing parents; a path
    // starting with '.' is taken relative to the working directory of first use.
    static bool ensureFolder(const char* path);

private:
    TString slots_[SlotCount];
    TString scratch_;
};

} // namespace JX
