/*
 * Turns res.xml elements into registry entries as the parser reports them. A section element sets
 * kind_, and an item creates an entry through the registry and copies the section's pending
 * parameters onto it. Params go to the current item, or outside one to pending_ for the items that
 * follow in that section. Closing an item detaches it; closing a section forgets its kind and its
 * pending parameters.
 */
#include "data/ResourceParser.h"

#include "core/NameHash.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace JX {

namespace {

int sectionKind(uint32_t hash)
{
    // nameHash must be constexpr to serve as case labels. An unknown name gives ResourceKind_None,
    // which is 0, so callers treat it as false.
    switch (hash) {
    case nameHash("textures"): return ResourceKind_Texture;
    case nameHash("music"): return ResourceKind_Song;
    case nameHash("sounds"): return ResourceKind_Sound;
    case nameHash("fonts"): return ResourceKind_Font;
    case nameHash("models"): return ResourceKind_Model;
    case nameHash("movies"): return ResourceKind_Movie;
    case nameHash("particles"): return ResourceKind_Particles;
    default: return ResourceKind_None;
    }
}

// A bare file name is lower-cased and looked up in the resource folder; a
// name with a folder part keeps its case, and an absolute path stays as it is.
TString resolveResourceFile(const TString& file)
{
    // file is never empty here, because defineItem returns on an empty value before calling.
    if (file[0] == '/')
        return file;
    if (std::strpbrk(file.c_str(), "/\\"))
        return PathBuilder::instance().resolve(file.c_str(), PathBuilder::Slot_Resources);
    TString lower(file);
    for (size_t i = 0; i < lower.length(); ++i)
        lower.buffer()[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    return PathBuilder::instance().resolve(lower.c_str(), PathBuilder::Slot_Resources);
}

} // namespace

ResourceParser::ResourceParser(Resources& registry, int viewportWidth, int viewportHeight)
    : registry_(registry), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight)
{
}

bool ResourceParser::elementStart(const TString& name, StringPairs& attributes)
{
    if (!acceptStart(name, attributes))
        return true;
    const uint32_t hash = nameHash(name.c_str());
    if (const int kind = sectionKind(hash)) {
        kind_ = kind;
        return true;
    }
    switch (hash) {
    case nameHash("item"): defineItem(attributes); break;
    case nameHash("param"): setParameter(attributes); break;
    case nameHash("alias"): defineAlias(attributes); break;
    case nameHash("designed_for"):
        if (kind_ == ResourceKind_Texture)
            designedFor(attributes.valueOf("value", 5));
        break;
    default: break;
    }
    return true;
}

bool ResourceParser::elementEnd(const TString& name)
{
    if (!acceptEnd(name))
        return true;
    const uint32_t hash = nameHash(name.c_str());
    if (hash == nameHash("item")) {
        item_ = nullptr;
        skippingItem_ = false;
    } else if (sectionKind(hash)) {
        kind_ = ResourceKind_None;
        pending_.clear();
    }
    return true;
}

void ResourceParser::defineItem(const StringPairs& attributes)
{
    item_ = nullptr;
    // This is set before any early return, so params inside a rejected item are dropped instead of
    // landing in the section's pending_.
    skippingItem_ = true;
    if (kind_ == ResourceKind_None)
        return;
    const TString& id = attributes.valueOf("id", 2);
    const TString& file = attributes.valueOf("value", 5);
    if (file.empty())
        return;
    const uint32_t hash = id.empty() ? nameHashUntil(file.c_str(), 0, '.') : nameHash(id.c_str());
    const TString path = resolveResourceFile(file);
    if (!PathBuilder::isReadable(path.c_str()) || !registry_.append(hash, path.c_str(), kind_))
        return;
    // append adds at the end, so the new entry is the last one.
    item_ = registry_.at(registry_.count() - 1);
    for (const ResourceParameter& parameter : pending_.slots) {
        // set fills pending_ from the first free slot, and pending_ is only cleared as a whole, so
        // its used slots are contiguous and the first empty slot ends them. Params inside the item
        // later overwrite these by name.
        if (parameter.name == 0)
            break;
        item_->parameters().set(parameter.name, parameter.value);
    }
    skippingItem_ = false;
}

void ResourceParser::setParameter(const StringPairs& attributes)
{
    if (skippingItem_)
        return;
    ResourceParameters& target = item_ ? item_->parameters() : pending_;
    target.set(nameHash(attributes.valueOf("id", 2).c_str()), attributes.valueOf("value", 5));
}

void ResourceParser::defineAlias(const StringPairs& attributes)
{
    registry_.appendAlias(nameHash(attributes.valueOf("id", 2).c_str()),
                          nameHash(attributes.valueOf("value", 5).c_str()));
}

void ResourceParser::designedFor(const TString& value)
{
    // "W,H": the whole-number factor by which the art is larger than the viewport.
    usedViewport_ = true;
    char* end = nullptr;
    long width = std::strtol(value.c_str(), &end, 10);
    long height = 0;
    // With no number or no comma, both sides fall back to the viewport, which gives factor 1.
    if (end == value.c_str() || *end != ',') {
        width = viewportWidth_;
        height = viewportHeight_;
    } else {
        const char* heightText = end + 1;
        height = std::strtol(heightText, &end, 10);
        if (end == heightText)
            height = viewportHeight_;
    }
    // Example: viewport 1280×720 with "2560,1440" gives 2 and 2, so down_scale is "2". "1920,1440"
    // gives 1 and 2, and the smaller, 1, is kept. A zero viewport side counts as 1.
    const long byWidth = viewportWidth_ > 0 ? width / viewportWidth_ : 1;
    const long byHeight = viewportHeight_ > 0 ? height / viewportHeight_ : 1;
    TString scale;
    scale.format("%ld", byWidth < byHeight ? byWidth : byHeight);
    // Stored in pending_, so it reaches only the texture items that come after designed_for in
    // that section.
    pending_.set(nameHash("down_scale"), scale);
}

} // namespace JX
