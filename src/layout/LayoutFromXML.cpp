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

namespace JX {

namespace {

constexpr uint32_t h(const char* text)
{
    return nameHash(text);
}

// The property elements that read components into one property.
struct PropertyElement {
    uint32_t hash;
    int bit;
};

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
};

// Element names in the order of the event types their sounds belong to.
constexpr uint32_t soundElements[] = {h("enter_sound"), h("leave_sound"), h("click_sound")};

struct SectionElement {
    uint32_t hash;
    int type;
};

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

// Writes the name hash of the value into the field unless the value is empty.
void nameInto(uint32_t& field, const TString& value)
{
    if (!value.empty())
        field = nameHash(value.c_str());
}

float number(const TString& text)
{
    return LayoutTextToFloat(text);
}

void setPlain(BoundValue* out, const float* values, int count)
{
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
    if (!path || !text.loadFile(path)) {
        layout.Clear();
        return false;
    }
    if (!unseal(text))
        return false;
    layout.filePath = path;
    return Build(layout, text, playMain);
}

bool LayoutFromXML::LoadText(Layout& layout, TString& text, bool playMain)
{
    return unseal(text) && Build(layout, text, playMain);
}

bool LayoutFromXML::Build(Layout& layout, TString& text, bool playMain)
{
    expandMacros(text);
    layout.Clear();
    LayoutFromXML reader(layout);
    if (!reader.parse(text.c_str()))
        return false;
    if (reader.preload())
        layout.Activate();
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
    for (BoundValue& component : vertex_.color)
        component = {1.0f, 0};
}

bool LayoutFromXML::elementStart(const TString& name, StringPairs& attributes)
{
    if (!acceptStart(name, attributes))
        return true;
    const Element e {nameHash(name.c_str()), attributes.valueOf("value", 5), attributes.valueOf("id", 2),
        attributes.valueOf("name", 4)};
    using Handler = bool (LayoutFromXML::*)(const Element&);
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
    for (Handler handler : handlers)
        if ((this->*handler)(e))
            break;
    return true;
}

bool LayoutFromXML::elementEnd(const TString& name)
{
    if (!acceptEnd(name))
        return true;
    const uint32_t hash = nameHash(name.c_str());
    switch (hash) {
    case h("item"):
        endItem();
        break;
    case h("group"):
        item_ = nullptr;
        group_ = nullptr;
        target_ = nullptr;
        break;
    case h("key"):
        key_ = nullptr;
        target_ = nullptr;
        break;
    case h("animation"):
        animation_ = nullptr;
        break;
    default:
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
        animation_ = layout_.CreateAnimation(e.id.empty() ? h("main") : nameHash(e.id.c_str()));
        return true;
    case h("key"):
        startKey(e);
        return true;
    case h("interpolation"):
        nameInto(interpolation_, e.value);
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::startItem(const Element& e)
{
    if (animation_ && !e.value.empty()) {
        Layout_AnimationItem* created = animation_->CreateItem(nameHash(e.value.c_str()));
        if (!created)
            return;
        if (created->item && !created->item->url.empty())
            created->interactive = true;
        animationItem_ = created;
        sectionList_ = &created->sections;
        section_ = nullptr;
        key_ = nullptr;
        implicitSection_ = false;
        return;
    }
    if (e.id.empty())
        return;
    Layout_Item* created = layout_.CreateItem(nameHash(e.id.c_str()));
    if (!created)
        return;
    if (group_)
        group_->AddChild(created);
    item_ = created;
    target_ = &created->current;
    for (BoundValue& component : vertex_.color)
        component = {1.0f, 0};
}

void LayoutFromXML::startGroup(const Element& e)
{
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
    if (!ensureSection())
        return;
    Layout_Key* created = section_->CreateKey(number(e.value), interpolation_);
    if (!created)
        return;
    key_ = created;
    target_ = &created->values;
}

void LayoutFromXML::endItem()
{
    if (animationItem_) {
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
    float numbers[4];
    switch (e.hash) {
    case h("coords"):
        LayoutParseNumbers(e.value.c_str(), coords, 4);
        return true;
    case h("coords_offset"):
        LayoutParseNumbers(e.value.c_str(), numbers, 2);
        coords[0] -= numbers[0];
        coords[2] -= numbers[0];
        coords[1] -= numbers[1];
        coords[3] -= numbers[1];
        return true;
    case h("coords_zoom"): {
        const float f = (1.0f - number(e.value)) * 0.5f;
        const float w = coords[2] - coords[0];
        const float hgt = coords[3] - coords[1];
        coords[0] -= w * f;
        coords[2] += w * f;
        coords[1] -= hgt * f;
        coords[3] += hgt * f;
        return true;
    }
    case h("coords_pivot"):
        LayoutParseNumbers(e.value.c_str(), layout_.rotationCentre, 2);
        return true;
    case h("coords_rotation"):
        if (target_) {
            Layout_Values::ParseComponents(e.value.c_str(), &target_->coordsRotation, 1);
            target_->Give(LayoutProperty_CoordsRotation);
        } else {
            layout_.screenRotation = number(e.value);
        }
        return true;
    case h("full_window"):
        layout_.fullWindow = true;
        return true;
    case h("anim_speed"):
        layout_.speed = number(e.value);
        return true;
    case h("instant_input"):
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
        if (!e.value.empty()) {
            LayoutParseNumbers(e.value.c_str(), globalOffset_, 3);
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
    RefCounting* object = Resources::instance().acquire(nameHash(e.value.c_str()));
    if (!object)
        return;
    for (RefCounting* held : layout_.heldResources)
        if (held == object)
            return;
    object->addRef();
    if (!layout_.heldResources.append(object))
        object->release();
}

void LayoutFromXML::colourElement(const Element& e)
{
    LayoutParseColour(e.value.c_str(), vertex_.color);
    if (target_) {
        for (int i = 0; i < 4; ++i)
            target_->color[i] = vertex_.color[i];
        target_->Give(LayoutProperty_Color);
    } else {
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
        if (key_)
            key_->callback = e.value;
        else if (animationItem_)
            animationItem_->callback = e.value;
        else if (item_)
            item_->callback = e.value;
        return true;
    }
    switch (e.hash) {
    case h("font"):
    case h("model"):
    case h("particles"):
    case h("blend_mode"):
    case h("text"):
    case h("url"):
    case h("text_offset"):
    case h("char_width"):
    case h("halign"):
    case h("valign"):
    case h("pos_halign"):
    case h("pos_valign"):
    case h("hit_area_offset"):
    case h("opaque"):
    case h("center_anchor"):
    case h("fixed_text_size"):
    case h("anchor_scissor"):
    case h("local_scissor"):
        break;
    default:
        return false;
    }
    if (!item_)
        return true;
    Layout_Item& item = *item_;
    switch (e.hash) {
    case h("font"):
        nameInto(item.fontName, e.value);
        break;
    case h("model"):
        nameInto(item.modelName, e.value);
        break;
    case h("particles"):
        nameInto(item.particlesName, e.value);
        break;
    case h("blend_mode"):
        nameInto(item.blendMode, e.value);
        break;
    case h("text"):
        item.text = localised(e.value);
        break;
    case h("url"):
        if (!e.value.empty())
            item.url = localised(e.value);
        break;
    case h("text_offset"):
        LayoutParseNumbers(e.value.c_str(), item.textOffset, 3);
        break;
    case h("char_width"):
        item.charWidth = number(e.value);
        break;
    case h("halign"):
        nameInto(item.textAlignX, e.value);
        break;
    case h("valign"):
        nameInto(item.textAlignY, e.value);
        break;
    case h("pos_halign"):
        nameInto(item.positionAlignX, e.value);
        break;
    case h("pos_valign"):
        nameInto(item.positionAlignY, e.value);
        break;
    case h("hit_area_offset"):
        LayoutParseNumbers(e.value.c_str(), item.hitAreaOffset, 4);
        break;
    case h("opaque"):
        item.flags |= Layout_Item::Flag_Opaque;
        break;
    case h("center_anchor"):
        item.flags |= Layout_Item::Flag_CenterAnchor;
        if (target_)
            for (int i = 0; i < 3; ++i)
                target_->anchor[i] = {target_->size[i].value * 0.5f, 0};
        break;
    case h("fixed_text_size"):
        item.flags |= Layout_Item::Flag_FixedTextSize;
        break;
    case h("anchor_scissor"):
        item.flags |= Layout_Item::Flag_AnchorScissor;
        break;
    case h("local_scissor"):
        item.flags |= Layout_Item::Flag_LocalScissor;
        break;
    default:
        break;
    }
    return true;
}

void LayoutFromXML::pictureElement(const Element& e)
{
    const bool changing = e.value[0] == '$' || e.value[0] == '*';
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
    switch (e.hash) {
    case h("vertex_color"):
    case h("vertex_uv_scale"):
    case h("vertex_uv"):
    case h("vertex_offset"):
    case h("vertex"):
        break;
    default:
        return false;
    }
    if (!item_)
        return true;
    float numbers[3];
    switch (e.hash) {
    case h("vertex_color"):
        LayoutParseColour(e.value.c_str(), vertex_.color);
        break;
    case h("vertex_uv_scale"):
        vertexUvScaleElement(e);
        break;
    case h("vertex_uv"):
        Layout_Values::ParseComponents(e.value.c_str(), vertex_.uv, 2);
        vertex_.uv[0].value *= vertexUvScale_[0];
        vertex_.uv[1].value *= vertexUvScale_[1];
        break;
    case h("vertex_offset"):
        LayoutParseNumbers(e.value.c_str(), numbers, 3);
        for (int i = 0; i < 3; ++i)
            vertexOffset_[i] = e.value.empty() ? 0.0f : vertexOffset_[i] + numbers[i];
        break;
    case h("vertex"): {
        Layout_Values::ParseComponents(e.value.c_str(), vertex_.position, 3);
        const float lengthSquared = vertexOffset_[0] * vertexOffset_[0] + vertexOffset_[1] * vertexOffset_[1]
            + vertexOffset_[2] * vertexOffset_[2];
        if (lengthSquared > 0.0f)
            for (int i = 0; i < 3; ++i)
                vertex_.position[i].value += vertexOffset_[i];
        item_->AddVertex(vertex_);
        break;
    }
    default:
        break;
    }
    return true;
}

void LayoutFromXML::vertexUvScaleElement(const Element& e)
{
    float pair[2];
    LayoutParseNumbers(e.value.c_str(), pair, 2);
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
        if (target_) {
            Layout_Values::ParseComponents(e.value.c_str(), target_->Components(property.bit),
                Layout_Values::ComponentCount(property.bit));
            target_->Give(property.bit);
        }
        return true;
    }
    float vector[3];
    switch (e.hash) {
    case h("corner"):
        if (target_) {
            Layout_Values::ParseComponents(e.value.c_str(), target_->position, 3);
            for (int i = 0; i < 3; ++i)
                target_->position[i].value += target_->anchor[i].value;
            target_->Give(LayoutProperty_Position);
        }
        return true;
    case h("grow"):
        if (target_) {
            LayoutParseNumbers(e.value.c_str(), vector, 3);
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
    if (animationItem_ && animationItem_->item && !target_->Has(LayoutProperty_Position))
        for (int i = 0; i < 3; ++i)
            target_->position[i] = animationItem_->item->current.position[i];
    float vector[3];
    LayoutParseNumbers(e.value.c_str(), vector, 3);
    for (int i = 0; i < 3; ++i)
        target_->position[i].value += vector[i];
    target_->Give(LayoutProperty_Position);
}

// ---- Animations and animation items ----

bool LayoutFromXML::animationElement(const Element& e)
{
    if (e.hash != h("start_delay") && e.hash != h("carry_time"))
        return false;
    if (animation_)
        (e.hash == h("start_delay") ? animation_->startDelay : animation_->carryTime) = number(e.value);
    return true;
}

bool LayoutFromXML::animationItemElement(const Element& e)
{
    switch (e.hash) {
    case h("parent"):
    case h("tutorial_id"):
    case h("focus_item"):
    case h("shortcut"):
    case h("can_focus"):
    case h("editable"):
    case h("no_touches"):
    case h("keep_touch"):
    case h("eat_touches"):
    case h("behind"):
    case h("infront"):
        break;
    default:
        return false;
    }
    if (!animationItem_)
        return true;
    Layout_AnimationItem& item = *animationItem_;
    switch (e.hash) {
    case h("parent"):
        item.parent = item.animation ? item.animation->FindItem(nameHash(e.value.c_str())) : nullptr;
        break;
    case h("tutorial_id"):
        item.tutorialId = nameHash(e.value.c_str());
        break;
    case h("focus_item"):
        nameInto(item.focusMarker, e.value);
        break;
    case h("shortcut"):
        nameInto(item.shortcut, e.value);
        break;
    case h("can_focus"):
        item.canFocus = e.value.toBool();
        break;
    case h("editable"): {
        // A negative length would cut texts below nothing; it means not editable.
        const int length = LayoutTextToInt(e.value);
        item.editable = length > 0 ? length : 0;
        break;
    }
    case h("no_touches"):
        item.hittable = false;
        break;
    case h("keep_touch"):
        item.keepTouch = false;
        break;
    case h("eat_touches"):
        item.interactive = true;
        break;
    case h("behind"):
        moveInDrawOrder(e, false);
        break;
    case h("infront"):
        moveInDrawOrder(e, true);
        break;
    default:
        break;
    }
    return true;
}

void LayoutFromXML::moveInDrawOrder(const Element& e, bool inFront)
{
    // The item's own animation, even in a file whose elements are not closed in order.
    if (!animationItem_->animation)
        return;
    auto& order = animationItem_->animation->drawOrder;
    const uint32_t named = nameHash(e.value.c_str());
    size_t found = order.count();
    for (size_t i = 0; i < order.count(); ++i)
        if (order[i]->name == named) {
            found = i;
            break;
        }
    if (found == order.count())
        return;
    for (size_t i = 0; i < order.count(); ++i)
        if (order[i] == animationItem_) {
            order.removeAt(i);
            break;
        }
    size_t at = inFront ? found + 1 : found;
    if (at > order.count())
        at = order.count();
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
    if (const SectionElement* condition = findSectionElement(e.hash)) {
        startSection(condition->type, e);
        return true;
    }
    for (int type = 0; type < LayoutEvent_Count; ++type)
        if (eventElements[type] == e.hash) {
            addEvent(type, e);
            return true;
        }
    for (int type = 0; type < 3; ++type)
        if (soundElements[type] == e.hash) {
            if (animationItem_ && !e.value.empty()) {
                uint32_t* sounds = section_ ? section_->sounds : animationItem_->sounds;
                sounds[type] = nameHash(e.value.c_str());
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
            section_->switchBlendTime = number(e.value);
        return true;
    default:
        return false;
    }
}

void LayoutFromXML::startSection(int type, const Element& e)
{
    if (!animationItem_ || !sectionList_)
        return;
    if (implicitSection_ && section_) {
        section_ = section_->parent;
        sectionList_ = enclosingList();
    }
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
    return animationItem_ ? &animationItem_->sections : nullptr;
}

bool LayoutFromXML::ensureSection()
{
    if (section_)
        return true;
    if (!animationItem_ || !sectionList_)
        return false;
    Layout_If* created = sectionList_->CreateSection(LayoutCondition_Equal, "", "", nullptr);
    if (!created)
        return false;
    section_ = created;
    implicitSection_ = true;
    return true;
}

void LayoutFromXML::addEvent(int type, const Element& e)
{
    if (!animationItem_ || e.id.empty())
        return;
    uint32_t target = 0;
    if (type == LayoutEvent_Inside || type == LayoutEvent_Outside) {
        if (e.name.empty())
            return;
        target = nameHash(e.name.c_str());
    }
    Layout_EventsContainer& events = section_ ? section_->events : animationItem_->events;
    events.Add(type, e.id.c_str(), e.value.c_str(), target);
    animationItem_->interactive = true;
}

// ---- Key elements ----

bool LayoutFromXML::keyElement(const Element& e)
{
    if (e.hash == h("setvar") && !key_) {
        layout_.ApplyVariable(nameHash(e.id.c_str()), e.value.c_str(), true, nullptr);
        return true;
    }
    switch (e.hash) {
    case h("time_offset"):
    case h("blend"):
    case h("wait_for"):
    case h("to_front"):
    case h("clear_music"):
    case h("sound"):
    case h("music"):
    case h("change_animation"):
    case h("modvar"):
    case h("setvar"):
        break;
    default:
        return false;
    }
    if (!key_)
        return true;
    Layout_Key& key = *key_;
    switch (e.hash) {
    case h("time_offset"):
        key.timeOffset += number(e.value);
        break;
    case h("blend"):
        key.blendTime = number(e.value);
        break;
    case h("wait_for"):
        if (!e.id.empty()) {
            key.waitVariable = nameHash(e.id.c_str());
            key.waitValue = e.value;
        }
        break;
    case h("to_front"):
        key.toFront = true;
        break;
    case h("clear_music"):
        key.clearMusic = true;
        break;
    case h("sound"):
        nameInto(key.sound, e.value);
        break;
    case h("music"):
        if (!e.value.empty())
            key.musicName = e.value;
        break;
    case h("change_animation"):
        key.animationName = e.value;
        break;
    case h("modvar"):
        key.AddAssignment(e.id.c_str(), e.value.c_str());
        break;
    case h("setvar"): {
        TString literal("=");
        literal.append(e.value);
        key.AddAssignment(e.id.c_str(), literal.c_str());
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace JX
