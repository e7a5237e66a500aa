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

    // The process-wide instance: resources beside the executable, player
    // folders under $XDG_DATA_HOME (or ~/.local/share), created when missing.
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
