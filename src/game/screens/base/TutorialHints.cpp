#include "game/screens/base/TutorialHints.h"

namespace Tolvik {

namespace {

class NoHints final : public TutorialHints {
public:
    void offer(int, JX::Layout*) override { }
    bool showing() const override { return false; }
    void update_with(float, JX::Layout&) override { }
};

NoHints no_hints;
TutorialHints* installed = &no_hints;

} // namespace

TutorialHints& TutorialHints::current()
{
    return *installed;
}

void TutorialHints::install(TutorialHints* hints)
{
    installed = hints ? hints : &no_hints;
}

} // namespace Tolvik
