/*
 * Swaps in a copy of the current driver table whose clear and draw entries do nothing, and
 * reinstalls the earlier table when the scope ends.
 */
#include "render/UnfilledFrame.h"

namespace JX::RAL {

namespace {

void clearNothing(GLbitfield) { }
void drawNoArrays(GLenum, GLint, GLsizei) { }
void drawNoElements(GLenum, GLsizei, GLenum, const void*) { }

} // namespace

UnfilledFrame::UnfilledFrame()
    : previous_(driver())
    , table_(previous_)
{
    table_.clear = clearNothing;
    table_.drawArrays = drawNoArrays;
    table_.drawElements = drawNoElements;
    installDriver(&table_);
}

UnfilledFrame::~UnfilledFrame()
{
    installDriver(&previous_);
}

} // namespace JX::RAL
