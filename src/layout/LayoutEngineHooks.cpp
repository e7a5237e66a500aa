#include "layout/LayoutEngineHooks.h"

#include "layout/LayoutFromXML.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutInputHandler.h"
#include "layout/LayoutRenderer.h"

namespace JX {

void InstallLayoutEngineHooks()
{
    LayoutHooks hooks = GetLayoutHooks();
    hooks.load = LayoutFromXML::Load;
    hooks.draw = LayoutRenderer::Draw;
    hooks.handleInput = LayoutInputHandler::Handle;
    hooks.isInputIdle = LayoutInputHandler::IsIdle;
    SetLayoutHooks(hooks);
}

} // namespace JX
