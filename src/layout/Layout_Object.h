// Layout_Object: the common base of layout items, animations and animation
// items: a name hash and the owning layout. Owned by the layout's lists;
// user-interface thread only.
#pragma once

#include <cstdint>

namespace JX {

class Layout;

class Layout_Object {
public:
    Layout_Object(Layout* owner, uint32_t nameHash)
        : name(nameHash)
        , layout(owner)
    {
    }
    Layout_Object(const Layout_Object&) = delete;
    Layout_Object& operator=(const Layout_Object&) = delete;
    virtual ~Layout_Object() = default;

    uint32_t name;
    Layout* layout;
};

} // namespace JX
