/*
 * Collects the name and value of each child of the root element into a vector, in file order,
 * keeping whitespace in values. depth_ counts only the elements acceptStart lets through, so the
 * root is at depth 1.
 */
#include "appcore/LocaleEntries.h"

#include "core/StringPairs.h"
#include "core/TString.h"
#include "data/SimpleXML.h"

namespace JX {

namespace {

// The children of the root element are the keys.
class EntryReader final : public SimpleXML {
public:
    explicit EntryReader(std::vector<LocaleEntry>& entries)
        : entries_(entries)
    {
        setKeepWhitespace(true);
    }

    bool elementStart(const TString& name, StringPairs& attributes) override
    {
        if (!acceptStart(name, attributes))
            return true;
        // Only depth 2, the root's children, is recorded; deeper elements are counted but not
        // kept.
        if (++depth_ == 2)
            entries_.push_back({name.c_str(), attributes.valueOf("value", 5).c_str()});
        return true;
    }

    bool elementEnd(const TString& name) override
    {
        // Decrements only on ends that acceptEnd lets through, matching the starts that were
        // counted.
        if (acceptEnd(name))
            --depth_;
        return true;
    }

private:
    std::vector<LocaleEntry>& entries_;
    int depth_ = 0;
};

} // namespace

std::vector<LocaleEntry> readLocaleEntries(const char* fileText)
{
    std::vector<LocaleEntry> entries;
    EntryReader reader(entries);
    reader.parse(fileText);
    return entries;
}

} // namespace JX
