/*
 * Keeps every Resource entry in entries_, each made by its kind's factory on append, and finds
 * them by hash with a linear scan that returns the first match. loadDefinitions runs
 * ResourceParser over res.xml, which appends entries back into this registry.
 */
#include "data/Resources.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/Movie.h"
#include "data/PathBuilder.h"
#include "data/ResourceParser.h"

namespace JX {

Resources& Resources::instance()
{
    static Resources registry;
    return registry;
}

Resources::Resources()
{
    registerKind<Movie>();
}

void Resources::setFactory(int kind, Factory factory)
{
    if (kind > ResourceKind_None && kind < ResourceKindCount)
        factories_[kind] = factory;
}

bool Resources::loadDefinitions(int viewportWidth, int viewportHeight)
{
    const bool viewportKnown = viewportWidth > 0 && viewportHeight > 0;
    // Example: a first call with 0 × 0 whose list used designed_for sets
    // definitionsAwaitViewport_. A later call with 1280 × 720 then reads the list again; any other
    // repeat returns the stored result.
    if (definitionsRead_ && !(definitionsAwaitViewport_ && viewportKnown))
        return definitionsResult_;
    definitionsRead_ = true;
    // Clearing first keeps a re-read from duplicating the entries of the earlier read.
    clear();
    TString text;
    ResourceParser parser(*this, viewportWidth, viewportHeight);
    definitionsResult_ = readWholeFile("res.xml", PathBuilder::Slot_Resources, text) && parser.unsealAndParse(text);
    definitionsAwaitViewport_ = !viewportKnown && parser.usedViewport();
    return definitionsResult_;
}

bool Resources::define(TString& text, int viewportWidth, int viewportHeight)
{
    ResourceParser parser(*this, viewportWidth, viewportHeight);
    return parser.unsealAndParse(text);
}

Resource* Resources::find(uint32_t hash) const
{
    for (Resource* entry : entries_)
        if (entry->hash() == hash)
            return entry;
    return nullptr;
}

RefCounting* Resources::acquire(uint32_t hash)
{
    Resource* entry = find(hash);
    if (!entry)
        return nullptr;
    // Checked before load so the callback fires only when this call made the object. For an alias,
    // object() reports the target's object.
    const bool wasLoaded = entry->object() != nullptr;
    if (!entry->load())
        return nullptr;
    if (!wasLoaded && loaded_.isBound())
        loaded_.invoke(entry);
    return entry->object();
}

bool Resources::append(uint32_t hash, const char* path, int kind)
{
    const Factory factory = kind > ResourceKind_None && kind < ResourceKindCount ? factories_[kind] : nullptr;
    Resource* entry = factory ? factory(hash, path) : nullptr;
    if (!entry)
        return false;
    // An append that returns 0 counts as failure, and the entry is deleted here so it is not lost.
    if (entries_.append(entry) == 0) {
        delete entry;
        return false;
    }
    return true;
}

bool Resources::appendAlias(uint32_t hash, uint32_t existing)
{
    Resource* target = find(existing);
    if (!target)
        return false;
    auto* alias = new (std::nothrow) Resource_Alias(hash, *target);
    if (!alias)
        return false;
    if (entries_.append(alias) == 0) {
        delete alias;
        return false;
    }
    return true;
}

void Resources::add(const char* name, const char* path, int kind)
{
    const uint32_t hash = nameHash(name);
    if (find(hash) || !PathBuilder::isReadable(path))
        return;
    append(hash, path, kind);
}

void Resources::purge()
{
    for (Resource* entry : entries_)
        entry->purge();
}

void Resources::clear()
{
    entries_.clear();
}

} // namespace JX
