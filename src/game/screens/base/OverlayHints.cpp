/*
 * Forwards the casino screens' hint calls to the tutorial overlay; update_with also hands over the
 * manager's input and the given layout with the step.
 */
#include "game/screens/base/OverlayHints.h"

#include "app/GameManager.h"
#include "layout/Tutorials.h"

namespace Tolvik {

OverlayHints::OverlayHints(JX::GameManager& manager, JX::Tutorials& tutorials)
    : manager_(manager)
    , tutorials_(tutorials)
{
}

void OverlayHints::offer(int hint, JX::Layout* layout)
{
    tutorials_.Offer(hint, layout);
}

bool OverlayHints::showing() const
{
    return tutorials_.IsModal();
}

void OverlayHints::update_with(float step, JX::Layout& layout)
{
    tutorials_.Update(step, &manager_.GetInput(), &layout);
}

} // namespace Tolvik
