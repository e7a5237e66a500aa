// LocaleFromXML: the reader of a text file: every element with a non-empty
// `value` attribute adds its text under the element name, honouring the
// conditional sections, with whitespace in values kept as written.
// Stack object used by Locale while loading; user-interface thread only.
#pragma once

#include "data/SimpleXML.h"

namespace JX {

class Locale;

class LocaleFromXML final : public SimpleXML {
public:
    explicit LocaleFromXML(Locale& target);

    bool elementStart(const TString& name, StringPairs& attributes) override;
    bool elementEnd(const TString& name) override;

private:
    Locale& target_;
};

} // namespace JX
