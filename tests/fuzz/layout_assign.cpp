// Runs arbitrary texts through the layout assignment language: each input line
// is one assignment (its first byte picks the target and whether the default
// is set too), applied at once and again from a key frame every frame, and read
// as a property's components. Nothing may fault, hang or overfill the table.
#include "core/NameHash.h"
#include "layout/Layout.h"

#include <cstdint>
#include <string>

namespace {

const char* const targets[] = {"a", "b", "counter", "!enable", "$a", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    JX::Layout layout(nullptr, nullptr, nullptr);
    layout.CreateItem(JX::nameHash("a"));
    JX::Layout_Animation* animation = layout.CreateAnimation(JX::nameHash("main"));
    JX::Layout_AnimationItem* animationItem = animation->CreateItem(JX::nameHash("a"));
    JX::Layout_If* section
        = animationItem->sections.CreateSection(JX::LayoutCondition_Equal, "", "", nullptr);
    JX::Layout_Key* key = section->CreateKey(0.0f, JX::nameHash("lerp"));
    JX::Layout_Key* next = section->CreateKey(1.0f, JX::nameHash("spline"));
    key->values.position[0] = {0.0f, JX::nameHash("a")};
    key->values.Give(JX::LayoutProperty_Position);

    size_t start = 0;
    int lines = 0;
    while (start < input.size() && lines < 512) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        ++lines;
        const unsigned char selector = static_cast<unsigned char>(line[0]);
        const char* target = targets[selector % std::size(targets)];
        const std::string text = line.substr(1);
        layout.ApplyVariable(target, text.c_str(), (selector & 0x80) != 0);
        (selector & 0x40 ? next : key)->AddAssignment(target, text.c_str());
        JX::BoundValue components[4];
        JX::Layout_Values::ParseComponents(text.c_str(), components, 4);
        layout.ResolveText(JX::TString(text.c_str()));
    }
    layout.Activate();
    layout.PlayAnimation("main");
    for (int frame = 0; frame < 4; ++frame)
        layout.Update(0.25f, nullptr);
    layout.Restart();
    layout.Update(0.25f, nullptr);
    if (layout.variables.Count() > JX::Layout_VariableTable::capacity)
        __builtin_trap();
    for (uint32_t i = 1; i < layout.variables.Count(); ++i)
        if (layout.variables.At(i - 1).name >= layout.variables.At(i).name)
            __builtin_trap();
    return 0;
}
