// Loads arbitrary bytes as a layout file, then plays a few frames with touches,
// drags, event codes and typed characters, hit testing and drawing through a
// driver table that draws nothing (no GPU, no window).
#include "layout/Layout.h"
#include "appcore/Input.h"
#include "core/TString.h"
#include "data/MacroPreprocessor.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutTextInput.h"
#include "SilentDriver.h"

#include <cstdint>
#include <cstring>

namespace {

// Larger inputs, or macros that expand to more than this, only slow the fuzzer down
// without reaching new code (objects are looked up by linear search, as layouts are small).
constexpr size_t maxInput = 8192;
constexpr size_t maxExpanded = 32768;
constexpr size_t maxEvents = 16;

bool noIncludes(const char*, JX::TString&)
{
    return false;
}

// More than sixteen events in one list end the process by design; such files are not fuzzed.
bool tooManyEvents(const JX::TString& text)
{
    size_t count = 0;
    for (const char* at = std::strstr(text.c_str(), "on_"); at; at = std::strstr(at + 3, "on_"))
        ++count;
    return count > maxEvents;
}

struct Frame {
    int pointerKind; // PointerEvent kind, or -1 for none
    float x;
    float y;
    int code;
    char typed;
};

constexpr Frame script[] = {
    {-1, 0, 0, 0, 0},
    {JX::PointerEvent::Press, 0.5f, 0.5f, 0, 'a'},
    {JX::PointerEvent::Drag, 0.6f, 0.4f, 4, 8},
    {JX::PointerEvent::Release, 0.6f, 0.4f, 3, 'b'},
    {JX::PointerEvent::Press, 0.1f, 0.9f, 6, '\r'},
    {-1, 0, 0, 7, 0},
    {JX::PointerEvent::Release, 2.0f, -1.0f, 2, 0},
    {-1, 0, 0, 5, 'c'},
    {-1, 0, 0, 1, 0},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > maxInput)
        return 0;
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    // Expanded here without files, so that loading finds nothing left to expand.
    JX::expandMacros(text, noIncludes);
    if (text.length() > maxExpanded || tooManyEvents(text) || std::strstr(text.c_str(), "#define")
        || std::strstr(text.c_str(), "#include"))
        return 0;

    JX::RAL::installDriver(&fuzz::silentDriver());
    JX::InstallLayoutEngineHooks();
    JX::Layout layout(nullptr, nullptr, nullptr);
    static_cast<void>(JX::LayoutFromXML::LoadText(layout, text, true));
    layout.Activate();
    JX::Input input;
    for (const Frame& frame : script) {
        if (frame.pointerKind >= 0) {
            JX::PointerEvent event;
            event.kind = frame.pointerKind;
            event.x = frame.x;
            event.y = frame.y;
            event.id = 1;
            input.addPointerEvent(event);
        }
        input.takeCode(frame.code);
        JX::LayoutTextInput::instance().pending = frame.typed;
        input.beginFrame();
        layout.Update(1.0f / 60.0f, &input);
        layout.Draw();
    }
    JX::LayoutTextInput::instance().End();
    return 0;
}
