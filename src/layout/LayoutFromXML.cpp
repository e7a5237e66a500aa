/*
 * Builds a Layout from layout-file XML. Load reads and unseals the file. Build expands macros,
 * clears the layout and runs a LayoutFromXML reader over the text, then activates it and may play
 * "main". elementStart offers each element to nine table-driven handlers in turn until one claims
 * it, and elementEnd unwinds the cursors. Cursors (item_, group_, animationItem_, section_,
 * sectionList_, key_, target_) say where the next element lands, and target_ is the property set
 * that property elements write into. An element in the wrong context is still claimed but does
 * nothing. With a diagnostic sink present, the reader reports unknown names and attributes, bad
 * numbers and resource mismatches.
 */
#include "layout/LayoutFromXML.h"

#include "appcore/LocaleManager.h"
#include "core/NameHash.h"
#include "data/MacroPreprocessor.h"
#include "data/Resources.h"
#include "data/SealedText.h"
#include "layout/Layout.h"
#include "layout/LayoutEasing.h"
#include "layout/LayoutFormats.h"
#include "layout/LayoutNumbers.h"

#include <optional>
#include <strings.h>

namespace JX {

namespace {

// A short constexpr alias, so element names can hash at compile time inside case labels and table
// initialisers.
constexpr uint32_t h(const char* text)
{
    return nameHash(text);
}

// The property elements that read components into one property.
struct PropertyElement {
    uint32_t hash;
    int bit;
};

// propertyElement reads Layout_Values::ComponentCount(bit) components into
// target_->Components(bit) and then marks that bit as given.
constexpr PropertyElement propertyElements[] = {
    {h("anchor"), LayoutProperty_Anchor},
    {h("position"), LayoutProperty_Position},
    {h("offset"), LayoutProperty_Offset},
    {h("scale"), LayoutProperty_Scale},
    {h("size"), LayoutProperty_Size},
    {h("uv"), LayoutProperty_Uv},
    {h("alpha"), LayoutProperty_Alpha},
    {h("rotation"), LayoutProperty_Rotation},
    {h("scissor"), LayoutProperty_Scissor},
    {h("source_rect"), LayoutProperty_SourceRect},
    {h("start_angle"), LayoutProperty_StartAngle},
    {h("end_angle"), LayoutProperty_EndAngle},
    {h("master_volume"), LayoutProperty_MasterVolume},
    {h("music_volume"), LayoutProperty_MusicVolume},
    {h("master_alpha"), LayoutProperty_MasterAlpha},
};

// Element names in the order of their event types.
constexpr uint32_t eventElements[LayoutEvent_Count] = {
    h("on_enter"),
    h("on_leave"),
    h("on_click"),
    h("on_inside"),
    h("on_outside"),
    h("on_drag"),
    h("on_left"),
    h("on_right"),
    h("on_up"),
    h("on_down"),
    h("on_hover"),
    h("on_unhover"),
};

// Element names in the order of the event types their sounds belong to.
constexpr uint32_t soundElements[] = {h("enter_sound"), h("leave_sound"), h("click_sound")};

struct SectionElement {
    uint32_t hash;
    int type;
};

// The same table serves two purposes: sectionElement opens a section for these names, and
// elementEnd closes one for their closing tags.
constexpr SectionElement sectionElements[] = {
    {h("if"), LayoutCondition_Equal},
    {h("ifnot"), LayoutCondition_NotEqual},
    {h("ifle"), LayoutCondition_Less},
    {h("ifgt"), LayoutCondition_Greater},
    {h("if_internet"), LayoutCondition_Internet},
    {h("ifnot_internet"), LayoutCondition_NoInternet},
    {h("if_onlinescores"), LayoutCondition_OnlineScores},
    {h("ifnot_onlinescores"), LayoutCondition_NoOnlineScores},
};

const SectionElement* findSectionElement(uint32_t hash)
{
    for (const SectionElement& element : sectionElements)
        if (element.hash == hash)
            return &element;
    return nullptr;
}

// One element of a table-driven handler: its name and what it does.
template <typename Apply>
struct ElementEntry {
    uint32_t hash;
    Apply apply;
};

// A linear search over one handler's table. A null result tells the caller that the element
// belongs to another handler.
template <typename Apply, size_t N>
const ElementEntry<Apply>* findEntry(const ElementEntry<Apply> (&entries)[N], uint32_t hash)
{
    for (const ElementEntry<Apply>& entry : entries)
        if (entry.hash == hash)
            return &entry;
    return nullptr;
}

// The attributes layout files use; anything else is a typo.
bool isKnownAttribute(const TString& name)
{
    // The comparison ignores case.
    for (const char* known : {"value", "id", "name"})
        if (strcasecmp(name.c_str(), known) == 0)
            return true;
    return false;
}

bool isBlank(const TString& text)
{
    // Only space, tab, newline and carriage return count as blank. An empty text is blank.
    for (size_t i = 0; i < text.length(); ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            return false;
    return true;
}

const char* resourceKindName(int kind)
{
    // The noun used in diagnostics. Unknown kinds read "resource".
    switch (kind) {
    case ResourceKind_Texture:
        return "picture";
    case ResourceKind_Song:
        return "song";
    case ResourceKind_Sound:
        return "sound";
    case ResourceKind_Font:
        return "font";
    case ResourceKind_Model:
        return "model";
    case ResourceKind_Particles:
        return "particle effect";
    default:
        return "resource";
    }
}

// Writes the name hash of the value into the field unless the value is empty.
void nameInto(uint32_t& field, const TString& value)
{
    // An empty value leaves the field as it was, so an empty element never clears a name set
    // earlier.
    if (!value.empty())
        field = nameHash(value.c_str());
}

void setPlain(BoundValue* out, const float* values, int count)
{
    // Plain values carry 0 as the second member of each BoundValue.
    for (int i = 0; i < count; ++i)
        out[i] = {values[i], 0};
}

const TString& localised(const TString& text)
{
    return LocaleManager::instance().translate(text);
}

} // namespace

bool LayoutFromXML::Load(Layout& layout, const char* path, bool playMain)
{
    // Read as text: a file saved as UTF-16 reads as one byte per character.
    TString text;
    // A null path or an unreadable file leaves the layout cleared and returns false. A failed
    // unseal returns false without clearing it.
    if (!path || !text.loadFile(path)) {
        layout.Clear();
        return false;
    }
    if (!unseal(text))
        return false;
    // filePath is set before Build, which passes it to the source map and to the reader for
    // diagnostics.
    layout.filePath = path;
    return Build(layout, text, playMain);
}

bool LayoutFromXML::LoadText(Layout& layout, TString& text, bool playMain)
{
    // Unlike Load, this leaves filePath untouched, so diagnostics name whatever path the layout
    // already had.
    return unseal(text) && Build(layout, text, playMain);
}

bool LayoutFromXML::Build(Layout& layout, TString& text, bool playMain)
{
    // Where the expanded text came from is only worth tracking for an author's diagnostics.
    std::optional<SourceMap> map;
    // The source map exists only when a sink is attached. Otherwise null is passed and expansion
    // records no origins.
    if (diagnosticSink())
        map.emplace(layout.filePath.c_str());
    // Macros expand before Clear, so the old content is dropped only once the text is final.
    // Included files come through readResourceInclude.
    expandMacros(text, readResourceInclude, map ? &*map : nullptr);
    layout.Clear();
    LayoutFromXML reader(layout);
    reader.setSource(layout.filePath.c_str(), map ? &*map : nullptr);
    // On a parse failure, whatever was built before the failure stays in the cleared layout and
    // false is returned.
    if (!reader.parse(text.c_str()))
        return false;
    if (reader.preload())
        layout.Activate();
    // time is reset after PlayAnimation, so the main animation starts at zero.
    if (playMain) {
        layout.PlayAnimation("main");
        layout.time = 0.0f;
    }
    return true;
}

LayoutFromXML::LayoutFromXML(Layout& layout)
    : layout_(layout)
    , interpolation_(LayoutInterpolation_Lerp)
{
    // All four components start at 1, so a vertex added before any colour element is opaque white.
    for (BoundValue& component : vertex_.color)
        component = {1.0f, 0};
}

bool LayoutFromXML::elementStart(const TString& name, StringPairs& attributes)
{
    // Elements that acceptStart rejects still answer true, so parsing goes on past them.
    if (!acceptStart(name, attributes))
        return true;
    // Each attribute name is passed with its length (5, 2, 4), and the three values are read once
    // for every handler.
    const Element e {name, nameHash(name.c_str()), attributes.valueOf("value", 5), attributes.valueOf("id", 2),
        attributes.valueOf("name", 4)};
    using Handler = bool (LayoutFromXML::*)(const Element&);
    // The first handler that returns true claims the element. Each handler returns false only for
    // names missing from its own table.
    static constexpr Handler handlers[] = {
        &LayoutFromXML::structureElement,
        &LayoutFromXML::layoutElement,
        &LayoutFromXML::itemElement,
        &LayoutFromXML::vertexElement,
        &LayoutFromXML::propertyElement,
        &LayoutFromXML::animationElement,
        &LayoutFromXML::animationItemElement,
        &LayoutFromXML::sectionElement,
        &LayoutFromXML::keyElement,
    };
    if (diagnosing())
        checkAttributes(name, attributes);
    for (Handler handler : handlers)
        if ((this->*handler)(e))
            return true;
    // Unknown elements are reported but do not stop the parse.
    diagnoseElement("unknown element <%s>", name.c_str());
    return true;
}

bool LayoutFromXML::text(const TString& text)
{
    // Whitespace between tags is normal, so only non-blank text inside an active part is reported.
    if (diagnosing() && isActive() && !isBlank(text))
        diagnoseElement("text outside an element after this tag (a macro that is not defined?)");
    return true;
}

void LayoutFromXML::checkAttributes(const TString& element, const StringPairs& attributes) const
{
    for (size_t i = 0; i < attributes.count(); ++i)
        if (!isKnownAttribute(attributes.at(i).key))
            diagnoseElement("unknown attribute \"%s\" on <%s>", attributes.at(i).key.c_str(), element.c_str());
}

float LayoutFromXML::number(const Element& e) const
{
    checkNumbers(e);
    return LayoutTextToFloat(e.value);
}

void LayoutFromXML::numbers(const Element& e, float* out, int count) const
{
    checkNumbers(e);
    LayoutParseNumbers(e.value.c_str(), out, count);
}

void LayoutFromXML::components(const Element& e, BoundValue* out, int count) const
{
    checkNumbers(e);
    Layout_Values::ParseComponents(e.value.c_str(), out, count);
}

void LayoutFromXML::checkNumbers(const Element& e) const
{
    // This only checks and never changes the value. The conversion in number, numbers and
    // components runs either way.
    if (!diagnosing() || e.value.empty())
        return;
    const char* at = e.value.c_str();
    // Walks the items split at ',' or ';'. Each item must be one number or a $ reference,
    // optionally followed by spaces. Example: "$speed,2" accepts the first item whole and then
    // checks "2".
    while (true) {
        while (*at == ' ')
            ++at;
        const char* end = at;
        while (*end && *end != ',' && *end != ';')
            ++end;
        const char* stop = at;
        // A $ item is a variable reference and is accepted whatever follows the $.
        if (*at == '$')
            stop = end;
        else
            LayoutReadFloat(at, &stop);
        while (stop < end && *stop == ' ')
            ++stop;
        // An empty item, as in "1,,2" or with a trailing comma, fails the stop == at test. One
        // report is enough, so the walk ends there.
        if (stop == at || stop != end) {
            diagnoseElement("bad number \"%s\" in <%s>", e.value.c_str(), e.element.c_str());
            return;
        }
        if (!*end)
            return;
        at = end + 1;
    }
}

void LayoutFromXML::resourceName(const Element& e, int kind, uint32_t& field) const
{
    checkResource(e, kind);
    nameInto(field, e.value);
}

void LayoutFromXML::checkResource(const Element& e, int kind) const
{
    if (diagnosing() && !e.value.empty())
        checkResourceName(e, e.value.c_str(), kind);
}

void LayoutFromXML::checkResourceName(const Element&, const char* name, int kind) const
{
    // The registry is searched by hash. A missing entry and an entry of the wrong kind get
    // different messages.
    const Resource* entry = Resources::instance().find(nameHash(name));
    if (!entry)
        diagnoseElement("no %s named \"%s\" in res.xml", resourceKindName(kind), name);
    else if (entry->kind() != kind)
        diagnoseElement("\"%s\" is not a %s", name, resourceKindName(kind));
}

bool LayoutFromXML::elementEnd(const TString& name)
{
    // Closing tags that acceptEnd rejects leave every cursor as it is.
    if (!acceptEnd(name))
        return true;
    const uint32_t hash = nameHash(name.c_str());
    switch (hash) {
    case h("item"):
        endItem();
        break;
    case h("group"):
        // Closing a group ends the item context entirely, because items inside it fell back to the
        // group as they closed.
        item_ = nullptr;
        group_ = nullptr;
        target_ = nullptr;
        break;
    case h("key"):
        // target_ goes too, so property elements after </key> write nothing until the next key
        // opens.
        key_ = nullptr;
        target_ = nullptr;
        break;
    case h("animation"):
        animation_ = nullptr;
        break;
    default:
        // Only condition elements open sections explicitly, so only their closing tags pop one.
        if (findSectionElement(hash))
            endSection();
        break;
    }
    return true;
}

// ---- Structure ----

bool LayoutFromXML::structureElement(const Element& e)
{
    switch (e.hash) {
    case h("layout"):
        layout_.layoutName = e.value;
        return true;
    case h("item"):
        startItem(e);
        return true;
    case h("group"):
        startGroup(e);
        return true;
    case h("animation"):
        // An animation without an id becomes "main", the one Build plays.
        animation_ = layout_.CreateAnimation(e.id.empty() ? h("main") : nameHash(e.id.c_str()));
        return true;
    case h("key"):
        startKey(e);
        return true;
    case h("interpolation"):
        // Applies to every key created after it, never to earlier ones. An empty value keeps the
        // current interpolation.
        nameInto(interpolation_, e.value);
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::startItem(const Element& e)
{
    // Inside an animation, an <item> with a value opens an animation item for that name. One whose
    // layout item has a url is interactive from the start.
    if (animation_ && !e.value.empty()) {
        Layout_AnimationItem* created = animation_->CreateItem(nameHash(e.value.c_str()));
        if (!created)
            return;
        if (created->item && !created->item->url.empty())
            created->interactive = true;
        animationItem_ = created;
        // Section state restarts for each animation item, so sections and keys now attach to its
        // own list.
        sectionList_ = &created->sections;
        section_ = nullptr;
        key_ = nullptr;
        implicitSection_ = false;
        return;
    }
    // Outside an animation, a layout item needs an id. Without one the element is ignored.
    if (e.id.empty())
        return;
    Layout_Item* created = layout_.CreateItem(nameHash(e.id.c_str()));
    if (!created)
        return;
    // Inside a group the new item becomes the group's child, and endItem later moves the cursor
    // back to the group.
    if (group_)
        group_->AddChild(created);
    item_ = created;
    target_ = &created->current;
    // The running vertex colour is reset for every new item, so one item's colour does not carry
    // over to the next item's vertices.
    for (BoundValue& component : vertex_.color)
        component = {1.0f, 0};
}

void LayoutFromXML::startGroup(const Element& e)
{
    // A group is an item in its own right. Its alpha starts at 1 and is marked as given.
    Layout_Item* created = layout_.CreateItem(nameHash(e.id.c_str()));
    if (!created)
        return;
    group_ = created;
    item_ = created;
    target_ = &created->current;
    target_->alpha = {1.0f, 0};
    target_->Give(LayoutProperty_Alpha);
}

void LayoutFromXML::startKey(const Element& e)
{
    // Keys need a section. ensureSection opens an implicit one when none is open, and fails
    // outside an animation item.
    if (!ensureSection())
        return;
    // The key is created from the element's number and the interpolation in force at this point.
    Layout_Key* created = section_->CreateKey(number(e), interpolation_);
    if (!created)
        return;
    key_ = created;
    target_ = &created->values;
}

void LayoutFromXML::endItem()
{
    if (animationItem_) {
        // The values written while the item was open become its base values.
        animationItem_->base.CopyProperties(animationItem_->current);
        animationItem_ = nullptr;
        section_ = nullptr;
        sectionList_ = nullptr;
        implicitSection_ = false;
        return;
    }
    if (!item_)
        return;
    item_->base.CopyProperties(item_->current);
    // With the cursor back on the group, property elements before </group> apply to the group
    // itself.
    if (group_) {
        item_ = group_;
        target_ = &group_->current;
    } else {
        item_ = nullptr;
        target_ = nullptr;
    }
}

// ---- Layout-level elements ----

bool LayoutFromXML::layoutElement(const Element& e)
{
    float* coords = layout_.coords;
    float pair[2];
    switch (e.hash) {
    case h("coords"):
        numbers(e, coords, 4);
        return true;
    case h("coords_offset"):
        numbers(e, pair, 2);
        // An offset (dx, dy) moves the rectangle by (-dx, -dy): both x edges lose dx and both y
        // edges lose dy.
        coords[0] -= pair[0];
        coords[2] -= pair[0];
        coords[1] -= pair[1];
        coords[3] -= pair[1];
        return true;
    case h("coords_zoom"): {
        // Each side moves out by (1 - z)/2 of the size. Coords 0,0,100,100 with z = 0.5 become
        // -25,-25,125,125, and z above 1 shrinks them.
        const float f = (1.0f - number(e)) * 0.5f;
        const float w = coords[2] - coords[0];
        const float hgt = coords[3] - coords[1];
        coords[0] -= w * f;
        coords[2] += w * f;
        coords[1] -= hgt * f;
        coords[3] += hgt * f;
        return true;
    }
    case h("coords_pivot"):
        numbers(e, layout_.rotationCentre, 2);
        return true;
    case h("coords_rotation"):
        // Inside an item or key the rotation is a bound property. At layout level it is a plain
        // screen rotation.
        if (target_) {
            components(e, &target_->coordsRotation, 1);
            target_->Give(LayoutProperty_CoordsRotation);
        } else {
            layout_.screenRotation = number(e);
        }
        return true;
    case h("full_window"):
        layout_.fullWindow = true;
        return true;
    case h("anim_speed"):
        layout_.speed = number(e);
        return true;
    case h("instant_input"):
        // instant_input and pass_keys act just by being present; their values are not read.
        layout_.waitForIdleInput = false;
        return true;
    case h("pass_keys"):
        layout_.passKeys = true;
        return true;
    case h("preload"):
        preload_ = e.value.toBool();
        return true;
    case h("keep_spaces"):
        setKeepWhitespace(e.value.toBool());
        return true;
    case h("prefetch_texture"):
        prefetchTexture(e);
        return true;
    case h("color"):
        colourElement(e);
        return true;
    case h("global_offset"):
        // With a value the element stores the offset for later. Without one it applies the stored
        // offset to the current target as plain components.
        if (!e.value.empty()) {
            numbers(e, globalOffset_, 3);
        } else if (target_) {
            setPlain(target_->offset, globalOffset_, 3);
            target_->Give(LayoutProperty_Offset);
        }
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::prefetchTexture(const Element& e)
{
    checkResource(e, ResourceKind_Texture);
    // The layout keeps at most one entry per object in heldResources.
    RefCounting* object = Resources::instance().acquire(nameHash(e.value.c_str()));
    if (!object)
        return;
    for (RefCounting* held : layout_.heldResources)
        if (held == object)
            return;
    // addRef happens only for an object newly kept, and release undoes it when append fails, so
    // the count matches the list.
    object->addRef();
    if (!layout_.heldResources.append(object))
        object->release();
}

void LayoutFromXML::colourElement(const Element& e)
{
    // The colour also becomes the running vertex colour, so later vertices of the item take it
    // until a vertex_color replaces it.
    LayoutParseColour(e.value.c_str(), vertex_.color);
    if (target_) {
        for (int i = 0; i < 4; ++i)
            target_->color[i] = vertex_.color[i];
        target_->Give(LayoutProperty_Color);
    } else {
        // At layout level only the plain values are stored, and the second member of each
        // component is dropped.
        for (int i = 0; i < 4; ++i)
            layout_.color[i] = vertex_.color[i].value;
    }
}

// ---- Item elements ----

bool LayoutFromXML::itemElement(const Element& e)
{
    if (e.hash == h("picture")) {
        pictureElement(e);
        return true;
    }
    if (e.hash == h("callback")) {
        // A callback attaches to the innermost open context: the key, else the animation item,
        // else the layout item.
        if (key_)
            key_->callback = e.value;
        else if (animationItem_)
            animationItem_->callback = e.value;
        else if (item_)
            item_->callback = e.value;
        return true;
    }
    using Apply = void (*)(LayoutFromXML&, Layout_Item&, const Element&);
    // Each entry writes one field of the current layout item. With no item open, the element is
    // claimed but ignored.
    static constexpr ElementEntry<Apply> entries[] = {
        {h("font"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.resourceName(e, ResourceKind_Font, item.fontName);
         }},
        {h("model"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.resourceName(e, ResourceKind_Model, item.modelName);
         }},
        {h("particles"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.resourceName(e, ResourceKind_Particles, item.particlesName);
         }},
        {h("blend_mode"), [](LayoutFromXML&, Layout_Item& item, const Element& e) { nameInto(item.blendMode, e.value); }},
        {h("text"), [](LayoutFromXML&, Layout_Item& item, const Element& e) { item.text = localised(e.value); }},
        {h("url"), [](LayoutFromXML&, Layout_Item& item, const Element& e) {
             if (!e.value.empty())
                 item.url = localised(e.value);
         }},
        {h("text_offset"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.numbers(e, item.textOffset, 3);
         }},
        {h("char_width"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) { item.charWidth = r.number(e); }},
        {h("halign"), [](LayoutFromXML&, Layout_Item& item, const Element& e) { nameInto(item.textAlignX, e.value); }},
        {h("valign"), [](LayoutFromXML&, Layout_Item& item, const Element& e) { nameInto(item.textAlignY, e.value); }},
        {h("pos_halign"), [](LayoutFromXML&, Layout_Item& item, const Element& e) {
             nameInto(item.positionAlignX, e.value);
         }},
        {h("pos_valign"), [](LayoutFromXML&, Layout_Item& item, const Element& e) {
             nameInto(item.positionAlignY, e.value);
         }},
        {h("hit_area_offset"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.numbers(e, item.hitAreaOffset, 4);
         }},
        {h("opaque"), [](LayoutFromXML&, Layout_Item& item, const Element&) { item.flags |= Layout_Item::Flag_Opaque; }},
        {h("center_anchor"), [](LayoutFromXML& r, Layout_Item& item, const Element&) {
             item.flags |= Layout_Item::Flag_CenterAnchor;
             // The anchor takes half of the size given so far. A size given after this element
             // does not move the anchor.
             if (r.target_)
                 for (int i = 0; i < 3; ++i)
                     r.target_->anchor[i] = {r.target_->size[i].value * 0.5f, 0};
         }},
        {h("fixed_text_size"), [](LayoutFromXML&, Layout_Item& item, const Element&) {
             item.flags |= Layout_Item::Flag_FixedTextSize;
         }},
        {h("fit_width"), [](LayoutFromXML&, Layout_Item& item, const Element&) {
             item.flags |= Layout_Item::Flag_FitWidth;
         }},
        {h("anchor_scissor"), [](LayoutFromXML&, Layout_Item& item, const Element&) {
             item.flags |= Layout_Item::Flag_AnchorScissor;
         }},
        {h("local_scissor"), [](LayoutFromXML&, Layout_Item& item, const Element&) {
             item.flags |= Layout_Item::Flag_LocalScissor;
         }},
        {h("solid"), [](LayoutFromXML&, Layout_Item& item, const Element&) { item.flags |= Layout_Item::Flag_Solid; }},
    };
    const ElementEntry<Apply>* entry = findEntry(entries, e.hash);
    if (!entry)
        return false;
    if (item_)
        entry->apply(*this, *item_, e);
    return true;
}

void LayoutFromXML::pictureElement(const Element& e)
{
    // Inside a key, or for a $ or * value, the text goes into the target's picture field with any
    // leading * removed. A plain name on an item's own values becomes the item's picture hash
    // instead.
    const bool changing = e.value[0] == '$' || e.value[0] == '*';
    // $ values skip the resource check, and a * prefix is stripped before the check.
    if (e.value[0] != '$' && diagnosing())
        checkResourceName(e, e.value[0] == '*' ? e.value.c_str() + 1 : e.value.c_str(), ResourceKind_Texture);
    if (target_ && (!item_ || target_ != &item_->current || changing)) {
        target_->picture = e.value[0] == '*' ? e.value.c_str() + 1 : e.value.c_str();
        return;
    }
    if (item_)
        nameInto(item_->pictureName, e.value);
}

// ---- Free-form vertices ----

bool LayoutFromXML::vertexElement(const Element& e)
{
    using Apply = void (*)(LayoutFromXML&, Layout_Item&, const Element&);
    // vertex_ is a running vertex state. Colour, uv, uv scale and offset persist until changed,
    // and each <vertex> passes the state as it stands to AddVertex.
    static constexpr ElementEntry<Apply> entries[] = {
        {h("vertex_color"), [](LayoutFromXML& r, Layout_Item&, const Element& e) {
             LayoutParseColour(e.value.c_str(), r.vertex_.color);
         }},
        {h("vertex_uv_scale"), [](LayoutFromXML& r, Layout_Item&, const Element& e) { r.vertexUvScaleElement(e); }},
        {h("vertex_uv"), [](LayoutFromXML& r, Layout_Item&, const Element& e) {
             r.components(e, r.vertex_.uv, 2);
             // The uv is multiplied by the reciprocal scale. With vertex_uv_scale 256,512, a uv of
             // 128,256 becomes 0.5,0.5.
             r.vertex_.uv[0].value *= r.vertexUvScale_[0];
             r.vertex_.uv[1].value *= r.vertexUvScale_[1];
         }},
        {h("vertex_offset"), [](LayoutFromXML& r, Layout_Item&, const Element& e) {
             float moved[3];
             r.numbers(e, moved, 3);
             for (int i = 0; i < 3; ++i)
                 r.vertexOffset_[i] = e.value.empty() ? 0.0f : r.vertexOffset_[i] + moved[i];
         }},
        {h("vertex"), [](LayoutFromXML& r, Layout_Item& item, const Element& e) {
             r.components(e, r.vertex_.position, 3);
             const float* offset = r.vertexOffset_;
             if (offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2] > 0.0f)
                 for (int i = 0; i < 3; ++i)
                     r.vertex_.position[i].value += offset[i];
             item.AddVertex(r.vertex_);
         }},
    };
    const ElementEntry<Apply>* entry = findEntry(entries, e.hash);
    if (!entry)
        return false;
    if (item_)
        entry->apply(*this, *item_, e);
    return true;
}

void LayoutFromXML::vertexUvScaleElement(const Element& e)
{
    float pair[2];
    // Reciprocals are stored so vertex_uv can multiply. An empty value resets both scales to 1.
    numbers(e, pair, 2);
    // A zero divisor keeps the scale at 1 rather than making every coordinate infinite.
    for (int i = 0; i < 2; ++i)
        vertexUvScale_[i] = e.value.empty() || pair[i] == 0.0f ? 1.0f : 1.0f / pair[i];
}

// ---- Property elements ----

bool LayoutFromXML::propertyElement(const Element& e)
{
    for (const PropertyElement& property : propertyElements) {
        if (property.hash != e.hash)
            continue;
        // Outside any item or key the element is still claimed, but nothing is written.
        if (target_) {
            components(e, target_->Components(property.bit),
                Layout_Values::ComponentCount(property.bit));
            target_->Give(property.bit);
        }
        return true;
    }
    float vector[3];
    switch (e.hash) {
    case h("corner"):
        if (target_) {
            // corner is relative to the anchor given so far. corner 0,0,0 with anchor 10,20,0 sets
            // the position to 10,20,0.
            components(e, target_->position, 3);
            for (int i = 0; i < 3; ++i)
                target_->position[i].value += target_->anchor[i].value;
            target_->Give(LayoutProperty_Position);
        }
        return true;
    case h("grow"):
        if (target_) {
            numbers(e, vector, 3);
            // grow adds to the size already given instead of replacing it.
            for (int i = 0; i < 3; ++i)
                target_->size[i].value += vector[i];
            target_->Give(LayoutProperty_Size);
        }
        return true;
    case h("static_offset"):
        staticOffsetElement(e);
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::staticOffsetElement(const Element& e)
{
    if (!target_)
        return;
    // When the target has no position yet, the layout item's current position is copied first, so
    // the offset is measured from where the item already is.
    if (animationItem_ && animationItem_->item && !target_->Has(LayoutProperty_Position))
        for (int i = 0; i < 3; ++i)
            target_->position[i] = animationItem_->item->current.position[i];
    float vector[3];
    numbers(e, vector, 3);
    for (int i = 0; i < 3; ++i)
        target_->position[i].value += vector[i];
    target_->Give(LayoutProperty_Position);
}

// ---- Animations and animation items ----

bool LayoutFromXML::animationElement(const Element& e)
{
    if (e.hash != h("start_delay") && e.hash != h("carry_time"))
        return false;
    // Outside an animation the value is not parsed or checked at all.
    if (animation_)
        (e.hash == h("start_delay") ? animation_->startDelay : animation_->carryTime) = number(e);
    return true;
}

bool LayoutFromXML::animationItemElement(const Element& e)
{
    using Apply = void (*)(LayoutFromXML&, Layout_AnimationItem&, const Element&);
    static constexpr ElementEntry<Apply> entries[] = {
        {h("parent"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element& e) {
             // The name is resolved through the item's animation while parsing. With no animation
             // the parent is null.
             item.parent = item.animation ? item.animation->FindItem(nameHash(e.value.c_str())) : nullptr;
         }},
        {h("tutorial_id"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element& e) {
             item.tutorialId = nameHash(e.value.c_str());
         }},
        {h("focus_item"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element& e) {
             nameInto(item.focusMarker, e.value);
         }},
        {h("shortcut"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element& e) {
             nameInto(item.shortcut, e.value);
         }},
        {h("can_focus"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element& e) {
             item.canFocus = e.value.toBool();
         }},
        {h("editable"), [](LayoutFromXML& r, Layout_AnimationItem& item, const Element& e) {
             // A negative length would cut texts below nothing; it means not editable.
             r.checkNumbers(e);
             // Any value of 0 or below stores 0.
             const int length = LayoutTextToInt(e.value);
             item.editable = length > 0 ? length : 0;
         }},
        {h("no_touches"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element&) { item.hittable = false; }},
        {h("keep_touch"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element&) { item.keepTouch = false; }},
        {h("no_key_click"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element&) { item.keyClicks = false; }},
        {h("eat_touches"), [](LayoutFromXML&, Layout_AnimationItem& item, const Element&) { item.interactive = true; }},
        {h("behind"), [](LayoutFromXML& r, Layout_AnimationItem&, const Element& e) { r.moveInDrawOrder(e, false); }},
        {h("infront"), [](LayoutFromXML& r, Layout_AnimationItem&, const Element& e) { r.moveInDrawOrder(e, true); }},
    };
    const ElementEntry<Apply>* entry = findEntry(entries, e.hash);
    if (!entry)
        return false;
    if (animationItem_)
        entry->apply(*this, *animationItem_, e);
    return true;
}

void LayoutFromXML::moveInDrawOrder(const Element& e, bool inFront)
{
    // The item's own animation, even in a file whose elements are not closed in order.
    if (!animationItem_->animation)
        return;
    // Removes this item from drawOrder, then inserts it before (behind) or after (infront) the
    // named item by appending and shifting the tail right.
    auto& order = animationItem_->animation->drawOrder;
    const uint32_t named = nameHash(e.value.c_str());
    size_t found = order.count();
    for (size_t i = 0; i < order.count(); ++i)
        if (order[i]->name == named) {
            found = i;
            break;
        }
    // An unknown name leaves the order as it was.
    if (found == order.count())
        return;
    for (size_t i = 0; i < order.count(); ++i)
        if (order[i] == animationItem_) {
            order.removeAt(i);
            break;
        }
    size_t at = inFront ? found + 1 : found;
    // at is clamped to the shortened list's length, so the insert slot is always within the list.
    if (at > order.count())
        at = order.count();
    // Example: order A B C X, with X moving infront of B. found is 1, removal gives A B C, at is
    // 2, append gives A B C X, the shift gives A B C C, and slot 2 takes X, giving A B X C.
    if (!order.append(animationItem_))
        return;
    Layout_AnimationItem** slots = order.begin();
    for (size_t i = order.count() - 1; i > at; --i)
        slots[i] = slots[i - 1];
    slots[at] = animationItem_;
}

// ---- Sections and events ----

bool LayoutFromXML::sectionElement(const Element& e)
{
    // Condition elements open a section. Event and sound elements attach to the innermost open
    // section, or to the animation item.
    if (const SectionElement* condition = findSectionElement(e.hash)) {
        startSection(condition->type, e);
        return true;
    }
    for (int type = 0; type < LayoutEvent_Count; ++type)
        if (eventElements[type] == e.hash) {
            addEvent(type, e);
            return true;
        }
    // The index follows the event order of eventElements: enter, leave, click.
    for (int type = 0; type < 3; ++type)
        if (soundElements[type] == e.hash) {
            if (animationItem_ && !e.value.empty()) {
                checkResource(e, ResourceKind_Sound);
                uint32_t* sounds = section_ ? section_->sounds : animationItem_->sounds;
                sounds[type] = nameHash(e.value.c_str());
                // Any sound makes the animation item interactive.
                animationItem_->interactive = true;
            }
            return true;
        }
    switch (e.hash) {
    case h("rewind"):
        if (ensureSection())
            section_->rewind = true;
        return true;
    case h("sync_time"):
        if (ensureSection())
            section_->timeSync = true;
        return true;
    case h("switch_blend"):
        if (ensureSection())
            section_->switchBlendTime = number(e);
        return true;
    case h("disabled"):
        if (ensureSection())
            section_->disabled = true;
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::startSection(int type, const Element& e)
{
    if (!animationItem_ || !sectionList_)
        return;
    // An implicit section from ensureSection is closed before an explicit one opens, so the new
    // section becomes its sibling, not its child.
    if (implicitSection_ && section_) {
        section_ = section_->parent;
        sectionList_ = enclosingList();
    }
    // The enclosing section becomes the parent, and the new section's nested list receives any
    // later sections.
    Layout_If* created = sectionList_->CreateSection(type, e.id.c_str(), e.value.c_str(), section_);
    if (!created)
        return;
    section_ = created;
    sectionList_ = &created->nested;
    implicitSection_ = false;
}

void LayoutFromXML::endSection()
{
    if (!section_)
        return;
    section_ = section_->parent;
    sectionList_ = enclosingList();
    implicitSection_ = false;
}

Layout_If_Sections* LayoutFromXML::enclosingList() const
{
    if (section_)
        return &section_->nested;
    // With no open section this is the animation item's own list. With no animation item there is
    // none.
    return animationItem_ ? &animationItem_->sections : nullptr;
}

bool LayoutFromXML::ensureSection()
{
    if (section_)
        return true;
    if (!animationItem_ || !sectionList_)
        return false;
    // The implicit section uses the Equal condition with an empty id and value, and has no parent.
    Layout_If* created = sectionList_->CreateSection(LayoutCondition_Equal, "", "", nullptr);
    if (!created)
        return false;
    section_ = created;
    // The flag lets startSection close this section before a real condition begins.
    implicitSection_ = true;
    return true;
}

void LayoutFromXML::addEvent(int type, const Element& e)
{
    if (!animationItem_ || e.id.empty())
        return;
    uint32_t target = 0;
    // Inside and outside events also need a name attribute for the other item. Without it the
    // event is dropped.
    if (type == LayoutEvent_Inside || type == LayoutEvent_Outside) {
        if (e.name.empty())
            return;
        target = nameHash(e.name.c_str());
    }
    Layout_EventsContainer& events = section_ ? section_->events : animationItem_->events;
    events.Add(type, e.id.c_str(), e.value.c_str(), target);
    if (type == LayoutEvent_Hover || type == LayoutEvent_Unhover) {
        // Showing a hint changes nothing, so a picture that lets presses through keeps doing so.
        animationItem_->hoverable = true;
        return;
    }
    // Every other event makes the item interactive.
    animationItem_->interactive = true;
}

// ---- Key elements ----

bool LayoutFromXML::keyElement(const Element& e)
{
    // Outside a key, <setvar> sets the variable at load time through the layout. Inside a key it
    // falls to the table below as an assignment.
    if (e.hash == h("setvar") && !key_) {
        layout_.ApplyVariable(nameHash(e.id.c_str()), e.value.c_str(), true, nullptr);
        return true;
    }
    using Apply = void (*)(LayoutFromXML&, Layout_Key&, const Element&);
    static constexpr ElementEntry<Apply> entries[] = {
        {h("time_offset"), [](LayoutFromXML& r, Layout_Key& key, const Element& e) { key.timeOffset += r.number(e); }},
        {h("blend"), [](LayoutFromXML& r, Layout_Key& key, const Element& e) { key.blendTime = r.number(e); }},
        {h("wait_for"), [](LayoutFromXML&, Layout_Key& key, const Element& e) {
             if (!e.id.empty()) {
                 key.waitVariable = nameHash(e.id.c_str());
                 key.waitValue = e.value;
             }
         }},
        {h("to_front"), [](LayoutFromXML&, Layout_Key& key, const Element&) { key.toFront = true; }},
        {h("clear_music"), [](LayoutFromXML&, Layout_Key& key, const Element&) { key.clearMusic = true; }},
        {h("sound"), [](LayoutFromXML& r, Layout_Key& key, const Element& e) {
             r.resourceName(e, ResourceKind_Sound, key.sound);
         }},
        {h("music"), [](LayoutFromXML& r, Layout_Key& key, const Element& e) {
             // An empty value leaves the key unchanged. The hash only feeds the resource check;
             // the key keeps the name as text.
             if (e.value.empty())
                 return;
             uint32_t song = 0;
             r.resourceName(e, ResourceKind_Song, song);
             key.musicName = e.value;
         }},
        {h("change_animation"), [](LayoutFromXML&, Layout_Key& key, const Element& e) { key.animationName = e.value; }},
        {h("modvar"), [](LayoutFromXML&, Layout_Key& key, const Element& e) {
             key.AddAssignment(e.id.c_str(), e.value.c_str());
         }},
        {h("setvar"), [](LayoutFromXML&, Layout_Key& key, const Element& e) {
             // setvar is a modvar whose value gets a leading "=", so a value of 5 becomes "=5".
             TString literal("=");
             literal.append(e.value);
             key.AddAssignment(e.id.c_str(), literal.c_str());
         }},
    };
    const ElementEntry<Apply>* entry = findEntry(entries, e.hash);
    if (!entry)
        return false;
    // Key elements with no key open are claimed and ignored.
    if (key_)
        entry->apply(*this, *key_, e);
    return true;
}

} // namespace JX
