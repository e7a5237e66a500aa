/*
 * Registers the four-colour switch off ("0") by default; only a stored "1" reads as on.
 */
#include "appcore/FourColourCards.h"

#include "appcore/Settings.h"

namespace JX {

void registerFourColourCards(Settings& settings)
{
    settings.registerKey(fourColourCardsKey, "0");
}

bool fourColourCardsOf(const Settings& settings)
{
    return settings.get(fourColourCardsKey) == "1";
}

} // namespace JX
