// Resources: the process-wide registry of textures, fonts, sounds, songs,
// models, movies and particle effects named in res.xml. It reads the list
// once, loads objects on first acquire and keeps one reference to each, which
// purge drops for objects nobody else holds. Higher layers install a factory
// per kind at start-up. User-interface thread only.
#pragma once

#include "core/Array.h"
#include "core/Closure.h"
#include "data/Resource.h"

#include <cstdint>

namespace JX {

class Resources {
public:
    // Creates the entry of one kind for a resolved file path; null when out of memory.
    using Factory = Resource* (*)(uint32_t hash, const char* path);

    static Resources& instance();

    Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Installs the entry factory of a kind; items of a kind without one are left out.
    void setFactory(int kind, Factory factory);
    template <typename T>
    void registerKind()
    {
        setFactory(T::resourceKind, [](uint32_t hash, const char* path) -> Resource* {
            return new (std::nothrow) TResource<T>(hash, path);
        });
    }

    // The first call clears the registry and reads res.xml from the resource
    // folder, with the render viewport for `designed_for`; it remembers the
    // result, which later calls return at once. A viewport of 0 × 0 is not known
    // yet (the window is still opening): the first call with a known one then reads
    // the list again if an entry was scaled for the viewport.
    bool loadDefinitions(int viewportWidth, int viewportHeight);
    // Reads a resource list from text (res.xml's contents, sealed or plain); false when damaged.
    bool define(TString& text, int viewportWidth, int viewportHeight);

    Resource* find(uint32_t hash) const;
    // The loaded object of that name (loading it if needed), or null. The caller
    // takes its own reference when it keeps the object.
    RefCounting* acquire(uint32_t hash);
    template <typename T>
    T* acquire(uint32_t hash)
    {
        const Resource* entry = find(hash);
        return entry && entry->kind() == T::resourceKind ? static_cast<T*>(acquire(hash)) : nullptr;
    }

    // Registers a resource at run time with the path as given; ignored when the
    // name is taken, the file is unreadable or the kind has no factory.
    void add(const char* name, const char* path, int kind);
    // Appends an entry made by the kind's factory; false when it could not be made.
    bool append(uint32_t hash, const char* path, int kind);
    bool appendAlias(uint32_t hash, uint32_t existing);
    void purge();
    void clear();

    // Raised after an object was loaded for the first time (the music keeps playing during long loads).
    void setLoadedCallback(const Closure_1<Resource*>& callback) { loaded_ = callback; }

    size_t count() const { return entries_.count(); }
    Resource* at(size_t index) const { return entries_[index]; }

private:
    Factory factories_[ResourceKindCount] = {};
    Array<Resource*, DeletePolicy_Delete> entries_;
    bool definitionsRead_ = false;
    bool definitionsResult_ = false;
    // Read before the viewport was known, with entries that depend on it.
    bool definitionsAwaitViewport_ = false;
    Closure_1<Resource*> loaded_;
};

} // namespace JX
