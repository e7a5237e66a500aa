// LayoutLeaderboardsAdapter: the leaderboards store as layouts see it, for their online-score
// conditions. Owned beside the store by the game manager; user-interface thread only.
#pragma once

#include "layout/LayoutServices.h"
#include "online/Leaderboards.h"

namespace JX {

class LayoutLeaderboardsAdapter final : public LayoutLeaderboards {
public:
    explicit LayoutLeaderboardsAdapter(const Leaderboards& store)
        : store_(store)
    {
    }

    bool IsRegistered() const override { return store_.IsRegistered(); }

private:
    const Leaderboards& store_;
};

} // namespace JX
