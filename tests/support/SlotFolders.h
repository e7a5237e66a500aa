// Points the resource and player-data slots of the process-wide paths at
// fresh temporary folders for the length of one test, then restores them.
#pragma once

#include "support/TempFolder.h"

#include "data/PathBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class SlotFolders {
public:
    SlotFolders()
    {
        // Set before the first use of the process-wide paths, so they never create folders in the real home.
        setenv("XDG_DATA_HOME", root_.path().c_str(), 1);
        JX::PathBuilder& paths = JX::PathBuilder::instance();
        savedResources_ = paths.directory(JX::PathBuilder::Slot_Resources).c_str();
        savedPlayerData_ = paths.directory(JX::PathBuilder::Slot_PlayerData).c_str();
        std::filesystem::create_directory(resources());
        std::filesystem::create_directory(playerData());
        paths.setDirectory(JX::PathBuilder::Slot_Resources, resources().c_str());
        paths.setDirectory(JX::PathBuilder::Slot_PlayerData, playerData().c_str());
    }
    ~SlotFolders()
    {
        JX::PathBuilder& paths = JX::PathBuilder::instance();
        paths.setDirectory(JX::PathBuilder::Slot_Resources, savedResources_.c_str());
        paths.setDirectory(JX::PathBuilder::Slot_PlayerData, savedPlayerData_.c_str());
    }
    SlotFolders(const SlotFolders&) = delete;
    SlotFolders& operator=(const SlotFolders&) = delete;

    std::string resources() const { return root_ / "res/"; }
    std::string playerData() const { return root_ / "dat/"; }

private:
    TempFolder root_;
    std::string savedResources_;
    std::string savedPlayerData_;
};
