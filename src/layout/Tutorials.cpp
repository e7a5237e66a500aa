#include "layout/Tutorials.h"

#include "appcore/Input.h"
#include "appcore/LocaleManager.h"
#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/SealedText.h"
#include "data/SimpleXML.h"
#include "data/UnreadableFiles.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutNumbers.h"
#include "layout/LayoutTextBlock.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Layout_Item.h"
#include "render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace JX {

namespace {

constexpr uint32_t rootName = nameHash("tutorials");
constexpr uint32_t itemName = nameHash("item");
constexpr uint32_t arrowName = nameHash("arrow");
constexpr float defaultArrowSize = 128.0f;
constexpr float defaultBorder = 64.0f;
// Hint numbers are small; a longer number in the file is damage, not a hint.
constexpr size_t maxIdDigits = 9;

// A whole decimal number, optionally negative, and nothing else.
bool parseId(const TString& text, int& out)
{
    const char* s = text.c_str();
    const bool negative = *s == '-';
    if (negative)
        ++s;
    size_t digits = 0;
    long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (++digits > maxIdDigits)
            return false;
        value = value * 10 + (*s - '0');
    }
    if (digits == 0 || *s != '\0')
        return false;
    out = static_cast<int>(negative ? -value : value);
    return true;
}

// A number a layout file set, or the fallback when it set none above 0.
float positiveVariable(Layout& layout, const char* name, float fallback)
{
    const float value = LayoutTextToFloat(layout.GetVariable(name));
    return value > 0.0f ? value : fallback;
}

// The topmost animation item of the layout's playing animation with that tutorial id.
const Layout_AnimationItem* findTarget(const Layout& layout, uint32_t target)
{
    if (target == 0 || !layout.current)
        return nullptr;
    const auto& order = layout.current->drawOrder;
    for (size_t i = order.count(); i > 0; --i)
        if (order[i - 1]->tutorialId == target)
            return order[i - 1];
    return nullptr;
}

// The variable in which a layout names the items hints keep clear of, separated by blanks.
constexpr const char* keepClearVariable = "tut_keep_clear";
// Shares of the design's width the text wraps at, tried in turn until the window finds a
// place clear of what it must not cover: the usual width, wider ones for a low band under
// the screen's items, narrower ones for a gap beside them.
constexpr float wrapShares[] = {0.4f, 0.55f, 0.7f, 0.85f, 0.3f, 0.22f};

// Where a text item's text shows, measured as the layout draws it.
TutorialRect textRect(Layout& layout, const Layout_AnimationItem& shown)
{
    const Layout_Item& item = *shown.item;
    const Layout_Values& values = item.current;
    Font& font = *item.font;
    const float savedScale = font.textScale();
    // At its own size, not at the start of a pop-up that grows it.
    font.setTextScale(std::max(values.scale.value, item.base.scale.value));
    font.setOrigin(0.0f, 0.0f, 0.0f);
    const TString text = layout.ResolveText(item.text);
    const bool fit = (item.flags & Layout_Item::Flag_FitWidth) != 0;
    const float sizeX = values.size[0].value;
    float width = 0.0f;
    float height = font.drawText(text.c_str(), sizeX > 0.0f && !fit ? sizeX : 0.0f, true, &width, 0.0f);
    font.setTextScale(savedScale);
    // An amount that shrinks to its width may take all of it.
    if (fit && sizeX > 0.0f) {
        height *= std::min(1.0f, sizeX / std::max(width, 1.0f));
        width = sizeX;
    }
    const auto [x, y] = LayoutTextBlock::BlockOrigin(item, width, height);
    return {x, y, x + width, y + height};
}

// Where an item shows: a text item's text, anything else its rectangle.
TutorialRect shownRect(Layout& layout, const Layout_AnimationItem& shown)
{
    if (shown.item && shown.item->font && !shown.item->text.empty())
        return textRect(layout, shown);
    TutorialRect rect;
    shown.Rect(rect.data());
    return rect;
}

// Adds the places of the items the layout names in its keep-clear variable; onlyShowing skips
// those drawn invisible.
void addKeepClear(Layout& layout, bool onlyShowing, std::vector<TutorialRect>& out)
{
    if (!layout.current)
        return;
    const TString names = layout.GetVariable(keepClearVariable);
    for (const char* at = names.c_str(); *at;) {
        const char* end = at + std::strcspn(at, " ,");
        if (end != at) {
            const uint32_t name = nameHash(at, static_cast<int>(end - at));
            for (const Layout_AnimationItem* shown : layout.current->drawOrder) {
                if (!shown->item || shown->item->name != name)
                    continue;
                if (onlyShowing && !(shown->current.alpha.value > 0.0f))
                    continue;
                out.push_back(shownRect(layout, *shown));
            }
        }
        at = *end ? end + 1 : end;
    }
}

void setFloat(Layout& layout, const char* name, float value)
{
    layout.GetVariable(name).format("%f", static_cast<double>(value));
}

} // namespace

// The file: a root element "tutorials" holding one "item" element per hint. Anything else at
// the top, an item without a whole-number id or a root left open is damage.
class Tutorials::Reader final : public SimpleXML {
public:
    explicit Reader(Tutorials& tutorials)
        : tutorials_(tutorials)
    {
    }

    bool intact() const { return rootClosed_ && !damaged_; }

    bool elementStart(const TString& name, StringPairs& attributes) override
    {
        const uint32_t hash = nameHash(name.c_str());
        if (depth_++ == 0) {
            damaged_ = damaged_ || hash != rootName || rootClosed_;
            return true;
        }
        if (depth_ != 2 || hash != itemName)
            return true;
        int id = 0;
        if (!parseId(attributes.valueOf("id", 2), id)) {
            damaged_ = true;
            return true;
        }
        if (Tutorial_Item* item = tutorials_.Find(id))
            item->shown = attributes.valueOf("value", 5).toBool();
        return true;
    }

    bool elementEnd(const TString&) override
    {
        if (depth_ > 0 && --depth_ == 0)
            rootClosed_ = true;
        return true;
    }

private:
    Tutorials& tutorials_;
    int depth_ = 0;
    bool rootClosed_ = false;
    bool damaged_ = false;
};

Tutorials& Tutorials::instance()
{
    static Tutorials tutorials;
    return tutorials;
}

Tutorials::~Tutorials()
{
    DestroyWindow();
}

// ---- Hints ----

Tutorial_Item* Tutorials::Register(int id, const char* targetName, int screenId)
{
    Tutorial_Item* item = new (std::nothrow) Tutorial_Item;
    if (!item)
        return nullptr;
    item->id = id;
    item->target = targetName && *targetName ? nameHash(targetName) : 0;
    item->screenId = screenId;
    if (items_.append(item) == 0) {
        delete item;
        return nullptr;
    }
    return item;
}

void Tutorials::Clear()
{
    DestroyWindow();
    queue_.clear();
    items_.clear();
}

Tutorial_Item* Tutorials::Find(int id) const
{
    // The game registers its hints in the order of their numbers, so the number is tried as an index first.
    if (id >= 0 && static_cast<size_t>(id) < items_.count() && items_[static_cast<size_t>(id)]->id == id)
        return items_[static_cast<size_t>(id)];
    for (Tutorial_Item* item : items_)
        if (item->id == id)
            return item;
    return nullptr;
}

void Tutorials::Offer(int id, Layout* layout)
{
    if (!enabled_)
        return;
    Tutorial_Item* item = Find(id);
    if (!item || item->shown)
        return;
    for (const Tutorial_Item* queued : queue_)
        if (queued == item)
            return;
    item->layout = layout;
    queue_.append(item);
}

void Tutorials::Close()
{
    if (window_)
        phase_ = Phase_FadingOut;
    modal_ = false;
}

void Tutorials::SetAllShown(bool shown)
{
    for (Tutorial_Item* item : items_)
        item->shown = shown;
}

bool Tutorials::AnyShown() const
{
    for (const Tutorial_Item* item : items_)
        if (item->shown)
            return true;
    return false;
}

void Tutorials::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        DestroyWindow();
        queue_.clear();
    }
}

// ---- The frame ----

bool Tutorials::Update(float step, Input* input, Layout* layout)
{
    if (!enabled_)
        return false;
    if (!window_ && !StartNext(layout))
        return false;
    if (layout)
        step = 0.0f;
    if (!Advance(step, input))
        return Update(0.0f, input, layout);
    return true;
}

// Hints show in the order offered. A hint offered for another layout than this call's waits
// for the call with its own layout (the status bar's comes in the same frame as the game
// manager's), and one for a screen whose sub-screen is open waits for it to close: neither is
// dropped. A hint for a screen no longer showing is dropped.
bool Tutorials::StartNext(Layout* layout)
{
    const TutorialScreen screen = host_ ? host_->CurrentScreen() : TutorialScreen();
    if (screen.id == TutorialScreen::none)
        return false;
    for (size_t i = 0; i < queue_.count();) {
        Tutorial_Item* item = queue_[i];
        if (item->layout != layout) {
            ++i;
            continue;
        }
        Layout* target = layout;
        if (screen.id != item->screenId) {
            if (screen.childId != item->screenId) {
                queue_.removeAt(i);
                continue;
            }
            // A hint of the open sub-screen points at an item of the sub-screen.
            if (!target)
                target = screen.childMainLayout;
        } else if (screen.childId != TutorialScreen::none) {
            ++i;
            continue;
        }
        if (!target)
            target = screen.mainLayout;
        queue_.removeAt(i);
        if (Start(*item, target))
            return true;
    }
    return false;
}

bool Tutorials::Start(Tutorial_Item& item, Layout* target)
{
    // A hint whose window cannot be built is not tried again.
    item.shown = true;
    if (!target || !BuildWindow(item, *target))
        return false;
    showing_ = &item;
    phase_ = Phase_FadingIn;
    fade_ = 0.0f;
    modal_ = item.modal;
    return true;
}

bool Tutorials::Advance(float step, Input* input)
{
    const float d = step * fadeSpeed;
    switch (phase_) {
    case Phase_FadingIn:
        fade_ += d;
        if (fade_ >= 1.0f) {
            fade_ = 1.0f;
            phase_ = Phase_Shown;
        }
        break;
    case Phase_Shown:
        // The hand that brought the hint up lets go first, so that one touch does not also dismiss it.
        if (input && input->isIdle())
            phase_ = Phase_Armed;
        break;
    case Phase_Armed:
        // The press that dismisses the hint is the one it asked for: it goes on to the screen.
        if (input && !input->isIdle()) {
            phase_ = Phase_FadingOut;
            modal_ = false;
        }
        break;
    default:
        fade_ -= d;
        if (fade_ <= 0.0f) {
            fade_ = 0.0f;
            DestroyWindow();
            return false;
        }
        break;
    }
    window_->SetFade(fade_);
    window_->Update(step, input);
    return true;
}

void Tutorials::Draw()
{
    if (window_)
        window_->Draw();
}

void Tutorials::DestroyWindow()
{
    delete window_;
    window_ = nullptr;
    showing_ = nullptr;
    modal_ = false;
}

void Tutorials::Rebuild()
{
    if (!window_)
        return;
    const Tutorial_Item* item = showing_;
    const int phase = phase_;
    const float fade = fade_;
    DestroyWindow();
    // A hint offered for a layout of its own is not rebuilt: that layout may have been replaced.
    const TutorialScreen screen = host_ ? host_->CurrentScreen() : TutorialScreen();
    Layout* target = screen.id == item->screenId ? screen.mainLayout
        : screen.childId == item->screenId       ? screen.childMainLayout
                                                 : nullptr;
    if (item->layout || !target || !BuildWindow(*item, *target))
        return;
    showing_ = item;
    phase_ = phase;
    fade_ = fade;
    modal_ = item->modal && phase != Phase_FadingOut;
    window_->SetFade(fade_);
}

// ---- The window ----

Layout* Tutorials::LoadWindowLayout(const TString& fileText, const float macros[5]) const
{
    static const char* const names[5]
        = {"tut_window_x", "tut_window_y", "tut_window_width", "tut_window_height", "tut_word_wrap"};
    TString text;
    for (int i = 0; i < 5; ++i)
        text.appendFormat("#define %s\n%f\n#enddef\n\n", names[i], static_cast<double>(macros[i]));
    text.append(fileText.c_str());
    Layout* layout = new (std::nothrow)
        Layout(host_ ? host_->TutorialSound() : nullptr, host_ ? host_->TutorialMusic() : nullptr, nullptr);
    if (layout && !LayoutFromXML::LoadText(*layout, text, true)) {
        delete layout;
        return nullptr;
    }
    return layout;
}

bool Tutorials::MeasureText(const TString& text, float wrap, float scale, float& width, float& height) const
{
    Font* font = Resources::instance().acquire<Font>(nameHash(fontName));
    if (!font)
        return false;
    // Measured as the window's text item lays it out: from the origin at the layout's font scale.
    const float savedScale = font->textScale();
    font->setTextScale(scale);
    font->setOrigin(0.0f, 0.0f, 0.0f);
    width = 0.0f;
    height = font->drawText(text.c_str(), wrap, true, &width, 0.0f);
    font->setTextScale(savedScale);
    return true;
}

bool Tutorials::BuildWindow(const Tutorial_Item& item, Layout& target)
{
    TString fileText;
    if (!readWholeFile(layoutFile, PathBuilder::Slot_Resources, fileText) || !unseal(fileText))
        return false;

    // A first load tells the window's borders, font scale and arrow size.
    const float ones[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Layout* first = LoadWindowLayout(fileText, ones);
    if (!first)
        return false;
    const float fontScale = positiveVariable(*first, "tut_font_scale", 1.0f);
    const float borderX = positiveVariable(*first, "tut_border_x", defaultBorder);
    const float borderY = positiveVariable(*first, "tut_border_y", defaultBorder);
    float arrowSize = defaultArrowSize;
    if (const Layout_Item* arrow = first->FindItem(arrowName))
        arrowSize = std::max(arrow->base.size[0].value, arrow->base.size[1].value);
    delete first;

    LocaleManager& locale = LocaleManager::instance();
    text_ = locale.translate(item.text);
    if (!text_.empty())
        text_.append("\n\n");
    text_.append(locale.translate(item.text2).c_str());

    TutorialPlacementInput in;
    std::copy(target.coords, target.coords + 4, in.coords);
    std::copy(target.viewport, target.viewport + 4, in.viewport);
    in.arrowSize = arrowSize;
    if (const Layout_AnimationItem* found = findTarget(target, item.target)) {
        in.hasTarget = true;
        const TutorialRect rect = shownRect(target, *found);
        std::copy(rect.begin(), rect.end(), in.target);
    }
    // The items of the hint's own layout count as they will show once faded in; of a screen
    // under a sub-screen only what shows.
    addKeepClear(target, false, in.keepClear);
    const TutorialScreen screen = host_ ? host_->CurrentScreen() : TutorialScreen();
    if (screen.mainLayout && screen.mainLayout != &target && &target == screen.childMainLayout)
        addKeepClear(*screen.mainLayout, true, in.keepClear);

    float wrap = 0.0f;
    float windowSize[2] = {0.0f, 0.0f};
    bool placed = false;
    for (float share : wrapShares) {
        const float tryWrap = (target.coords[2] - target.coords[0]) * share - borderX;
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        if (!MeasureText(text_, tryWrap, fontScale, textWidth, textHeight))
            return false;
        in.windowWidth = borderX + textWidth;
        in.windowHeight = borderY + textHeight;
        const TutorialPlacement place = PlaceTutorialWindow(in);
        if (!placed || (place.Clear() && !placement_.Clear())
            || (!placement_.Clear() && place.covered < placement_.covered)) {
            placement_ = place;
            wrap = tryWrap;
            windowSize[0] = in.windowWidth;
            windowSize[1] = in.windowHeight;
            placed = true;
        }
        if (placement_.Clear())
            break;
    }
    in.windowWidth = windowSize[0];
    in.windowHeight = windowSize[1];

    const float macros[5] = {placement_.x, placement_.y, in.windowWidth, in.windowHeight, wrap};
    window_ = LoadWindowLayout(fileText, macros);
    if (!window_)
        return false;
    window_->CopyCoords(target);
    window_->ApplyVariable("tut_text", text_.c_str(), true);
    setFloat(*window_, "tut_arrow_x", placement_.arrowX);
    setFloat(*window_, "tut_arrow_y", placement_.arrowY);
    setFloat(*window_, "tut_arrow_angle", placement_.arrowAngle);
    window_->GetVariable("tut_arrow_visible").format("%d", placement_.arrowVisible ? 1 : 0);
    setFloat(*window_, "tut_arrow_offset_x", placement_.arrowOffsetX);
    setFloat(*window_, "tut_arrow_offset_y", placement_.arrowOffsetY);
    window_->SetFade(0.0f);
    return true;
}

// ---- The player's file ----

FileLoad Tutorials::Load()
{
    if (items_.empty())
        return FileLoad::Missing;
    TString text;
    const FileLoad read = readPlayerFile(fileName, text);
    return UnreadableFiles::instance().settle(fileName, read, read == FileLoad::Loaded && LoadText(text.c_str()));
}

bool Tutorials::LoadText(const char* text)
{
    Reader reader(*this);
    reader.parse(text ? text : "");
    if (reader.intact())
        return true;
    for (Tutorial_Item* item : items_)
        item->shown = false;
    return false;
}

TString Tutorials::ToText() const
{
    TString text("<tutorials>");
    for (const Tutorial_Item* item : items_)
        text.appendFormat("<item id=\"%d\" value=\"%u\"/>", item->id, item->shown ? 1u : 0u);
    text.append("</tutorials>");
    return text;
}

bool Tutorials::Save() const
{
    if (items_.empty())
        return true;
    const TString text = ToText();
    return writeWholeFile(fileName, PathBuilder::Slot_PlayerData, text.c_str(), text.length());
}

} // namespace JX
