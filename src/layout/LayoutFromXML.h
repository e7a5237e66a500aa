// LayoutFromXML: the reader of layout files. It expands a file's macros, then
// builds the items, animations, animation items, sections and keys of a Layout
// in one pass over the XML events, keeping track of which object the next
// element applies to. One reader per load (a stack object); user-interface thread only.
#pragma once

#include "core/StringPairs.h"
#include "core/TString.h"
#include "data/SimpleXML.h"
#include "layout/Layout_Values.h"

#include <cstdint>

namespace JX {

class Layout;
class Layout_Animation;
class Layout_AnimationItem;
class Layout_If;
class Layout_If_Sections;
class Layout_Item;
class Layout_Key;

class LayoutFromXML : public SimpleXML {
public:
    // Loads the file at the resolved path into the layout: an unreadable file
    // clears the layout, a damaged sealed file leaves it as it was; both give false.
    // With playMain the animation "main" (else the first) is started at time 0.
    [[nodiscard]] static bool Load(Layout& layout, const char* path, bool playMain);
    // The same for the contents of a file (sealed or plain), which are expanded
    // in place; the layout's file path is left as it is.
    [[nodiscard]] static bool LoadText(Layout& layout, TString& text, bool playMain);

    explicit LayoutFromXML(Layout& layout);

    bool elementStart(const TString& name, StringPairs& attributes) override;
    bool elementEnd(const TString& name) override;
    bool text(const TString& text) override;

    // False when the file asked not to be activated after loading (`preload`).
    bool preload() const { return preload_; }

private:
    // Expands the plain text and builds the layout from it.
    static bool Build(Layout& layout, TString& text, bool playMain);

    struct Element {
        const TString& element;
        uint32_t hash;
        const TString& value;
        const TString& id;
        const TString& name;
    };

    bool structureElement(const Element& e);
    bool layoutElement(const Element& e);
    bool itemElement(const Element& e);
    bool vertexElement(const Element& e);
    bool propertyElement(const Element& e);
    bool animationElement(const Element& e);
    bool animationItemElement(const Element& e);
    bool sectionElement(const Element& e);
    bool keyElement(const Element& e);

    void startItem(const Element& e);
    void startGroup(const Element& e);
    void startKey(const Element& e);
    void pictureElement(const Element& e);
    void colourElement(const Element& e);
    void vertexUvScaleElement(const Element& e);
    void staticOffsetElement(const Element& e);
    void moveInDrawOrder(const Element& e, bool inFront);
    void startSection(int type, const Element& e);
    void addEvent(int type, const Element& e);
    void prefetchTexture(const Element& e);

    // Values read with a check for the authors (reported when diagnostics are on).
    float number(const Element& e) const;
    void numbers(const Element& e, float* out, int count) const;
    void components(const Element& e, BoundValue* out, int count) const;
    void resourceName(const Element& e, int kind, uint32_t& field) const;
    void checkNumbers(const Element& e) const;
    void checkResource(const Element& e, int kind) const;
    void checkResourceName(const Element& e, const char* name, int kind) const;
    void checkAttributes(const TString& element, const StringPairs& attributes) const;

    void endItem();
    void endSection();
    // Makes an unconditional section current when none is; false when there can be none.
    bool ensureSection();
    // The list new sections go into after the current section closes.
    Layout_If_Sections* enclosingList() const;

    Layout& layout_;
    Layout_Item* item_ = nullptr;
    Layout_Item* group_ = nullptr;
    Layout_Animation* animation_ = nullptr;
    Layout_AnimationItem* animationItem_ = nullptr;
    Layout_If* section_ = nullptr;
    Layout_Key* key_ = nullptr;
    Layout_Values* target_ = nullptr;
    Layout_If_Sections* sectionList_ = nullptr;
    bool implicitSection_ = false;
    bool preload_ = true;
    uint32_t interpolation_;
    Layout_Vertex vertex_ {};
    float globalOffset_[3] = {0.0f, 0.0f, 0.0f};
    float vertexOffset_[3] = {0.0f, 0.0f, 0.0f};
    float vertexUvScale_[2] = {1.0f, 1.0f};
};

} // namespace JX
