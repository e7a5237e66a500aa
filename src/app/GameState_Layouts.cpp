/*
 * A game state that only loads the five layouts named at construction when it enters. The names
 * are copied into per-slot strings by the constructor, and each empty name reaches LoadLayouts as
 * null, meaning that slot has no layout.
 */
#include "app/GameState_Layouts.h"

namespace JX {

namespace {

const char* orNull(const TString& path)
{
    return path.empty() ? nullptr : path.c_str();
}

} // namespace

GameState_Layouts::GameState_Layouts(int id, const Files& files)
    : GameState(id)
{
    files_[Slot_Enter] = files.enter;
    files_[Slot_Main] = files.main;
    files_[Slot_Leave] = files.leave;
    files_[Slot_Background] = files.background;
    files_[Slot_Overlay] = files.overlay;
}

bool GameState_Layouts::Enter()
{
    return LoadLayouts(orNull(files_[Slot_Enter]), orNull(files_[Slot_Main]), orNull(files_[Slot_Leave]),
        orNull(files_[Slot_Background]), orNull(files_[Slot_Overlay]));
}

} // namespace JX
