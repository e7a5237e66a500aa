/*
 * Adds each accepted element's non-empty value to the target Locale under the element name's hash,
 * at any depth.
 */
#include "appcore/LocaleFromXML.h"

#include "appcore/Locale.h"
#include "core/NameHash.h"

namespace JX {

LocaleFromXML::LocaleFromXML(Locale& target)
    : target_(target)
{
    setKeepWhitespace(true);
}

bool LocaleFromXML::elementStart(const TString& name, StringPairs& attributes)
{
    if (!acceptStart(name, attributes))
        return true;
    const TString& text = attributes.valueOf("value", 5);
    // An empty value adds nothing, so that key stays absent and looks up as the shared empty
    // string.
    if (!text.empty())
        target_.add(nameHash(name.c_str()), text.c_str());
    return true;
}

bool LocaleFromXML::elementEnd(const TString& name)
{
    acceptEnd(name);
    return true;
}

} // namespace JX
