// Runs the XML reader over arbitrary bytes, unsealing them first, with
// conditional sections honoured; both whitespace modes are exercised.
#include "core/NameHash.h"
#include "core/TString.h"
#include "data/SimpleXML.h"

#include <cstdint>
#include <cstring>

namespace {

class Consumer : public JX::SimpleXML {
public:
    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override
    {
        if (!acceptStart(name, attributes))
            return true;
        touch(name);
        for (size_t i = 0; i < attributes.count(); ++i) {
            touch(attributes.at(i).key);
            touch(attributes.at(i).value);
        }
        return true;
    }
    bool elementEnd(const JX::TString& name) override
    {
        if (acceptEnd(name))
            touch(name);
        return true;
    }
    bool text(const JX::TString& text) override
    {
        if (isActive())
            touch(text);
        return true;
    }

private:
    // Reads every byte so the sanitizers see any bad length.
    void touch(const JX::TString& text)
    {
        if (text.c_str()[text.length()] != '\0')
            __builtin_trap();
        sum_ = JX::nameHash(text.c_str(), static_cast<int>(text.length() & 0x7FFFFFFF)) + sum_;
    }
    uint32_t sum_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JX::TString text;
    text.assign(reinterpret_cast<const char*>(data), size);
    Consumer reader;
    reader.setKeepWhitespace(size % 2 == 1);
    static_cast<void>(reader.unsealAndParse(text));
    reader.reset();
    return 0;
}
