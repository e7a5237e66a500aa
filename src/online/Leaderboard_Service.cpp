/*
 * The base service accepts every registration at once, reporting no sign-in failure.
 */
#include "online/Leaderboard_Service.h"

#include "online/Leaderboards.h"

namespace JX {

void Leaderboard_Service::registerPlayer(Leaderboards& store)
{
    store.RegistrationAnswered(true, Leaderboards::SignInFailure::None);
}

} // namespace JX
