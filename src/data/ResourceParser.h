// ResourceParser: reads res.xml into the registry: sections choose the kind,
// items define entries, params set load parameters (on the item or on the
// whole section), aliases add second names, `designed_for` scales textures
// for the viewport. Stack object; user-interface thread only.
#pragma once

#include "data/Resource.h"
#include "data/SimpleXML.h"

namespace JX {

class Resources;

class ResourceParser : public SimpleXML {
public:
    ResourceParser(Resources& registry, int viewportWidth, int viewportHeight);

    bool elementStart(const TString& name, StringPairs& attributes) override;
    bool elementEnd(const TString& name) override;
    // Whether an entry was scaled for the viewport (`designed_for`).
    bool usedViewport() const { return usedViewport_; }

private:
    void defineItem(const StringPairs& attributes);
    void setParameter(const StringPairs& attributes);
    void defineAlias(const StringPairs& attributes);
    void designedFor(const TString& value);

    Resources& registry_;
    int viewportWidth_;
    int viewportHeight_;
    Resource* item_ = nullptr;
    bool skippingItem_ = false;
    bool usedViewport_ = false;
    int kind_ = ResourceKind_None;
    ResourceParameters pending_;
};

} // namespace JX
