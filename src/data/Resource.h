// Resource: one entry of the resource registry (a name hash, a file path and
// eight load parameters) and TResource<T>, the entry that owns the loaded
// object of one kind. Owned by the registry; user-interface thread only.
#pragma once

#include "core/RefCounting.h"
#include "core/TString.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"

#include <array>
#include <cstdint>
#include <new>

namespace JX {

// The sections of res.xml; an object class names its kind as T::resourceKind.
enum ResourceKind : int {
    ResourceKind_None = 0,
    ResourceKind_Texture = 1,
    ResourceKind_Song = 2,
    ResourceKind_Sound = 3,
    ResourceKind_Font = 4,
    ResourceKind_Model = 5,
    ResourceKind_Movie = 6,
    ResourceKind_Particles = 7,
    ResourceKindCount = 8,
};

struct ResourceParameter {
    uint32_t name = 0; // 0 marks an unused slot
    uint32_t valueHash = 0;
    TString value;
};

struct ResourceParameters {
    static constexpr size_t count = 8;
    std::array<ResourceParameter, count> slots;

    // Overwrites the slot of the same name or takes the first unused one; false when all are taken.
    bool set(uint32_t name, const TString& value);
    // The parameter of that name, or null.
    const ResourceParameter* find(uint32_t name) const;
    // Whether the parameter of that name is there with the value "true".
    bool isTrue(uint32_t name) const;
    void clear();
};

class Resource {
public:
    Resource(uint32_t hash, int kind, const char* path) : hash_(hash), kind_(kind), path_(path) {}
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource() = default;

    // Releases the object when only this entry holds it.
    virtual void purge() = 0;
    // Loads the object (or restores a loaded one); false leaves the entry unloaded.
    virtual bool load() = 0;
    virtual void releaseDeviceData() = 0;
    // True when there is no object or it still holds its data; otherwise reloads the file into it.
    virtual bool restore() = 0;
    // Reads the file into the loaded object again; false (the object as it was) without one or
    // when the file cannot be read.
    virtual bool reload() = 0;
    virtual RefCounting* object() const = 0;
    virtual int kind() const { return kind_; }

    uint32_t hash() const { return hash_; }
    const TString& path() const { return path_; }
    virtual ResourceParameters& parameters() { return parameters_; }
    virtual const ResourceParameters& parameters() const { return parameters_; }

private:
    uint32_t hash_;
    int kind_;
    TString path_;
    ResourceParameters parameters_;
};

// The entry of one object class T. T derives from RefCounting and offers:
//   T(uint32_t hash); void setParameters(const ResourceParameters&);
//   bool load(FileData&) — or, when T::opensByPath is true, bool open(const char* path);
//   bool hasData() const; void releaseDeviceData(); static constexpr int resourceKind.
template <typename T>
class TResource final : public Resource {
public:
    TResource(uint32_t hash, const char* path) : Resource(hash, T::resourceKind, path) {}
    ~TResource() override
    {
        if (object_)
            object_->release();
    }

    void purge() override
    {
        if (object_ && object_->refCount() == 1) {
            object_->release();
            object_ = nullptr;
        }
    }

    bool load() override
    {
        if (object_)
            return restore();
        T* created = new (std::nothrow) T(hash());
        if (!created)
            return false;
        created->setParameters(parameters());
        if (!fill(*created)) {
            created->release();
            return false;
        }
        object_ = created;
        return true;
    }

    void releaseDeviceData() override
    {
        if (object_)
            object_->releaseDeviceData();
    }

    bool restore() override { return !object_ || object_->hasData() || fill(*object_); }
    bool reload() override { return object_ && fill(*object_); }

    RefCounting* object() const override { return object_; }
    T* typed() const { return object_; }

private:
    bool fill(T& target) const
    {
        if constexpr (requires { T::opensByPath; }) {
            return target.open(path().c_str());
        } else {
            FileData file(path().c_str(), PathBuilder::Slot_FullPath);
            return file.isLoaded() && target.load(file);
        }
    }

    T* object_ = nullptr;
};

// A second name for an existing entry: every operation goes to that entry.
class Resource_Alias final : public Resource {
public:
    Resource_Alias(uint32_t hash, Resource& target) : Resource(hash, target.kind(), target.path().c_str()), target_(target) {}

    void purge() override { target_.purge(); }
    bool load() override { return target_.load(); }
    void releaseDeviceData() override { target_.releaseDeviceData(); }
    bool restore() override { return target_.restore(); }
    bool reload() override { return target_.reload(); }
    RefCounting* object() const override { return target_.object(); }
    int kind() const override { return target_.kind(); }
    ResourceParameters& parameters() override { return target_.parameters(); }
    const ResourceParameters& parameters() const override { return target_.parameters(); }

private:
    Resource& target_;
};

} // namespace JX
