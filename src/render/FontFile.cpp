#include "render/FontFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace JX {

namespace {

// The copies fonts hold; a few files at most, so a list compared byte by byte will do.
std::vector<std::weak_ptr<const TString>>& copies()
{
    static std::vector<std::weak_ptr<const TString>> all;
    return all;
}

} // namespace

FontFile::Bytes FontFile::share(const uint8_t* bytes, size_t size)
{
    auto& held = copies();
    std::erase_if(held, [](const std::weak_ptr<const TString>& copy) { return copy.expired(); });
    for (const std::weak_ptr<const TString>& copy : held) {
        Bytes shared = copy.lock();
        if (shared && shared->length() == size && std::memcmp(shared->data(), bytes, size) == 0)
            return shared;
    }
    std::shared_ptr<TString> copy(new (std::nothrow) TString);
    if (!copy || copy->assign(reinterpret_cast<const char*>(bytes), size).length() != size)
        return nullptr;
    held.push_back(copy);
    return copy;
}

} // namespace JX
