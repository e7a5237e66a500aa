// tolvik-tool check-texts: loads layouts in each language of the resource folder, plays their
// animation "main" and measures every text item with the font, size and scale the layout gives
// it, as the game draws it; prints each text that is wider or taller than its box, and each
// key without a text; at given window shapes also what leaves the screen or its panel and
// texts too small to read. Needs a display for the fonts' glyph textures.
#include "Commands.h"
#include "LayoutEdges.h"
#include "ToolWindow.h"

#include "appcore/Locale.h"
#include "appcore/LocaleEntries.h"
#include "appcore/LocaleManager.h"
#include "core/FileIO.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "data/MacroPreprocessor.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/ScreenMetrics.h"
#include "data/SealedText.h"
#include "data/SimpleXML.h"
#include "layout/Layout.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutFromXML.h"
#include "layout/LayoutTextBlock.h"
#include "layout/Layout_Animation.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Layout_Item.h"
#include "render/Font.h"
#include "render/Glyph_TextGL.h"
#include "render/HiddenWindow.h"
#include "render/RAL.h"
#include "render/RenderResources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace RAL = JX::RAL;

// Starts the text of an item whose layout named a key: the loader sees this table instead of
// the language's texts, so each item keeps its key and the real text is looked up per language.
constexpr char keyMarker = '\x01';
// Half a pixel of rounding is no overflow.
constexpr float tolerance = 0.5f;
// A text that shrinks to fit its width (fit_width) keeps at least this share of its size.
constexpr float smallestFit = 0.5f;
constexpr uint32_t alignRight = JX::nameHash("right");
constexpr uint32_t alignCenter = JX::nameHash("center");
constexpr uint32_t alignKeepEnd = JX::nameHash("keep_end");
// A line of text smaller than this many pixels on the screen is too small to read.
constexpr float smallestPixels = 10.0f;
// Nor is a capital letter smaller than this, as a handheld's screen shows it.
constexpr float smallestLetterPixels = 9.0f;
// A button narrower or lower than this many pixels on the screen is too small to touch.
constexpr float smallestTouch = 32.0f;

struct Screen {
    int width = 1280;
    int height = 720;
};

struct Options {
    std::vector<std::string> languages;
    // Representative texts of variables, by variable name; a variable may have several.
    std::multimap<std::string, std::string> samples;
    float time = 2.0f;
    bool all = false;
    // The window shapes to check at; none: 1280 x 720 without the shape in the reports.
    std::vector<Screen> screens;
    ToolCommands::PanelArts panels;
    // Items whose edges are not checked yet: "LAYOUT ITEM", by the layout's file name.
    std::set<std::string> allowed;
    std::vector<const char*> layouts;
};

std::string resourceFolder()
{
    return JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources).c_str();
}

// The codes of every locale_CODE.xml of the resource folder, in name order.
std::vector<std::string> languagesOfTheFolder()
{
    std::vector<std::string> codes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(resourceFolder(), error)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "locale_", suffix = ".xml";
        if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
            codes.push_back(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Adds "VAR=TEXT" to the samples; false when it is no such assignment.
bool addSample(const std::string& line, Options& options)
{
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos)
        return false;
    options.samples.emplace(line.substr(0, equals), line.substr(equals + 1));
    return true;
}

// Calls take(line) for each line of the file but empty lines and lines starting with "#";
// false when the file cannot be read or take refuses a line.
template <typename Take> bool readLines(const char* path, Take take)
{
    JX::TString text;
    if (!JX::readFileBytes(path, text))
        return false;
    const std::string all(text.c_str(), text.length());
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (!line.empty() && line[0] != '#' && !take(line))
            return false;
    }
    return true;
}

// "LAYOUT ITEM", and after them a comment that says why.
bool addAllowed(const std::string& line, Options& options)
{
    char layout[128];
    char item[128];
    if (std::sscanf(line.c_str(), "%127s %127s", layout, item) != 2)
        return false;
    options.allowed.insert(std::string(layout) + " " + item);
    return true;
}

bool parseScreen(const char* value, Screen& screen)
{
    char end = 0;
    return std::sscanf(value, "%dx%d%c", &screen.width, &screen.height, &end) == 2 && screen.width >= 64
        && screen.height >= 64 && screen.width <= 8192 && screen.height <= 8192
        && screen.width >= screen.height;
}

int parseOptions(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    int i = 0;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--all") == 0) {
            options.all = true;
            continue;
        }
        if (i + 1 >= argc)
            return fail("check-texts: unknown or incomplete option %s", arg);
        const char* value = argv[++i];
        if (std::strcmp(arg, "--res") == 0) {
            JX::TString folder(value);
            folder.appendUnlessEndsWith('/');
            JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder.c_str());
        } else if (std::strcmp(arg, "--lang") == 0) {
            JX::TString file;
            if (!JX::Locale::fileNameFor(JX::LocaleManager::baseName, value, file))
                return fail("check-texts: --lang needs a language code such as de, not %s", value);
            options.languages.emplace_back(value);
        } else if (std::strcmp(arg, "--sample") == 0) {
            if (!addSample(value, options))
                return fail("check-texts: --sample needs VAR=TEXT, not %s", value);
        } else if (std::strcmp(arg, "--samples") == 0) {
            if (!readLines(value, [&](const std::string& line) { return addSample(line, options); }))
                return fail("check-texts: cannot read the samples of %s (one VAR=TEXT a line)", value);
        } else if (std::strcmp(arg, "--screen") == 0) {
            Screen screen;
            if (!parseScreen(value, screen))
                return fail(
                    "check-texts: --screen needs WIDTHxHEIGHT in landscape, 64 to 8192, not %s", value);
            options.screens.push_back(screen);
        } else if (std::strcmp(arg, "--panels") == 0) {
            if (!readLines(value,
                    [&](const std::string& line) { return ToolCommands::addPanelArt(line, options.panels); }))
                return fail("check-texts: cannot read the panels of %s (one PICTURE WxH "
                            "LEFT,TOP,RIGHT,BOTTOM a line)",
                    value);
        } else if (std::strcmp(arg, "--allow") == 0) {
            if (!readLines(value, [&](const std::string& line) { return addAllowed(line, options); }))
                return fail(
                    "check-texts: cannot read the allowed items of %s (one LAYOUT ITEM a line)", value);
        } else if (std::strcmp(arg, "--time") == 0) {
            char* end = nullptr;
            options.time = std::strtof(value, &end);
            if (end == value || *end != '\0' || !(options.time >= 0.0f && options.time <= 600.0f))
                return fail("check-texts: --time needs seconds from 0 to 600, not %s", value);
        } else {
            return fail("check-texts: unknown or incomplete option %s", arg);
        }
    }
    for (; i < argc; ++i)
        options.layouts.push_back(argv[i]);
    if (options.layouts.empty())
        return fail("check-texts: give one or more layout files");
    return 0;
}

// The names of a layout's items, by hash, from the expanded file: the layout keeps hashes only.
class ItemNames final : public JX::SimpleXML {
public:
    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override
    {
        if (name.equals("item") || name.equals("group")) {
            const JX::TString& id = attributes.valueOf("id", 2);
            if (!id.empty())
                names_.emplace(JX::nameHash(id.c_str()), id.c_str());
        }
        return true;
    }

    void read(const char* path)
    {
        JX::TString text;
        if (!JX::readFileBytes(path, text) || !JX::unseal(text))
            return;
        JX::expandMacros(text);
        parse(text.c_str());
    }

    std::string of(uint32_t hash) const
    {
        const auto found = names_.find(hash);
        if (found != names_.end())
            return found->second;
        char text[16];
        std::snprintf(text, sizeof text, "%08x", hash);
        return text;
    }

private:
    std::map<uint32_t, std::string> names_;
};

// The room a text has, in the units of its item; 0 for a side without a limit.
struct Box {
    float width = 0.0f;
    float height = 0.0f;
};

// What a text item shows in one language: its label in reports and the texts to measure
// (one, or each sample of its variable).
struct ShownText {
    std::string label;
    std::vector<std::pair<std::string, JX::TString>> texts;
};

// The text of a key of the language with its first printf conversion replaced by argument
// (the game formats these texts with one money text or number); "%%" is one percent sign.
JX::TString formatted(const JX::TString& format, const char* argument)
{
    JX::TString out;
    bool replaced = false;
    for (const char* at = format.c_str(); *at; ++at) {
        if (*at != '%') {
            out.append(at, 1);
            continue;
        }
        if (at[1] == '%') {
            out.append("%", 1);
            ++at;
            continue;
        }
        const char* end = at + 1;
        while (*end && !std::strchr("diouxXeEfFgGaAcsp", *end))
            ++end;
        if (!*end)
            break;
        if (!replaced)
            out.append(argument);
        replaced = true;
        at = end;
    }
    return out;
}

// Where a layout is checked: the language (and the screen shape) named in reports, the edges
// of what shows, and the pixels a design unit takes (0: sizes on the screen not checked).
struct Setting {
    std::string label;
    const ToolCommands::LayoutEdges& edges;
    float pixelsPerUnit = 0.0f;
};

// Reports the texts of one layout in one language.
class LayoutTexts {
public:
    LayoutTexts(const char* file, const Setting& setting, JX::Locale& texts, const ItemNames& names,
        const Options& options)
        : file_(file)
        , language_(setting.label.c_str())
        , setting_(setting)
        , texts_(texts)
        , names_(names)
        , samples_(options.samples)
        , allowed_(options.allowed)
        , all_(options.all)
    {
        const char* slash = std::strrchr(file, '/');
        fileName_ = slash ? slash + 1 : file;
    }

    void check(JX::Layout& layout)
    {
        if (!layout.current)
            return;
        const std::set<const JX::Layout_Item*> grouped = groupChildren(layout);
        for (const JX::Layout_AnimationItem* animationItem : layout.current->items) {
            JX::Layout_Item* item = animationItem->item;
            if (!item || !item->font || item->text.empty() || item->textAlignX == alignKeepEnd)
                continue;
            if (item->current.scale.value <= 0.0f)
                continue;
            ShownText shown;
            if (!resolve(layout, *item, shown)) {
                // What the game writes there later is drawn at the item's size all the same.
                if (item->text[0] == '$')
                    checkReadable(*item, shown.label, 1.0f);
                continue;
            }
            Box box;
            if (const char* unchecked = boxOf(layout, *animationItem, grouped.count(item) != 0, box)) {
                if (all_)
                    print(*item, shown.label, unchecked);
                continue;
            }
            for (const auto& [sample, text] : shown.texts)
                measure(*animationItem, shown.label + sample, text, box);
        }
        for (const JX::Layout_AnimationItem* animationItem : layout.current->drawOrder)
            if (animationItem->item) {
                reportEdges(*animationItem, "", setting_.edges.ofItem(*animationItem));
                checkTouchSize(*animationItem);
            }
    }

    int reported() const { return reported_; }

private:
    static std::set<const JX::Layout_Item*> groupChildren(const JX::Layout& layout)
    {
        std::set<const JX::Layout_Item*> children;
        for (const JX::Layout_Item* item : layout.items)
            if (item->IsGroup())
                for (size_t k = 0; k < item->children->count(); ++k)
                    children.insert((*item->children)[k]);
        return children;
    }

    // False when there is nothing to measure: a variable without a sample or value, or a key
    // without a text (reported here).
    bool resolve(JX::Layout& layout, const JX::Layout_Item& item, ShownText& shown)
    {
        const char* text = item.text.c_str();
        if (text[0] == keyMarker) {
            shown.label = std::string("%") + (text + 1);
            const JX::TString& translated = texts_.textOf(text + 1);
            if (translated.empty())
                report(item, shown.label, "no text");
            else
                shown.texts.emplace_back("", translated);
            return !shown.texts.empty();
        }
        if (text[0] != '$') {
            shown.label = std::string("\"") + text + "\"";
            shown.texts.emplace_back("", item.text);
            return true;
        }
        shown.label = text;
        const auto [first, last] = samples_.equal_range(text + 1);
        for (auto sample = first; sample != last; ++sample) {
            const JX::TString value = sampleText(sample->second);
            shown.texts.emplace_back("=\"" + std::string(value.c_str()) + "\"", value);
        }
        if (first == last && !layout.ResolveText(item.text).empty())
            shown.texts.emplace_back("", layout.ResolveText(item.text));
        if (shown.texts.empty() && all_)
            print(item, shown.label, "not checked: the variable is empty (give a --sample)");
        return !shown.texts.empty();
    }

    // A sample as written, or "%key" (the language's text) or "%key:ARGUMENT" (that text
    // formatted with the argument).
    JX::TString sampleText(const std::string& sample)
    {
        if (sample.size() < 2 || sample[0] != '%' || sample[1] == '%')
            return JX::TString(sample.size() >= 2 && sample[0] == '%' ? sample.c_str() + 1 : sample.c_str());
        const size_t colon = sample.find(':');
        const std::string key = sample.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        const JX::TString& text = texts_.textOf(key.c_str());
        return colon == std::string::npos ? text : formatted(text, sample.c_str() + colon + 1);
    }

    // The item's own size; else the face of the item it is placed on (its size less the hit
    // area's insets, less a margin at each end for the rounded ends of a button); else, for a
    // text outside any group, the width the design area leaves beside its anchor. Answers null
    // with the box, or why the text is not checked.
    static const char* boxOf(
        const JX::Layout& layout, const JX::Layout_AnimationItem& animationItem, bool grouped, Box& box)
    {
        const JX::Layout_Item& item = *animationItem.item;
        const JX::Layout_Values& values = item.current;
        if (values.size[0].value > 0.0f) {
            box.width = values.size[0].value;
            box.height = std::max(values.size[1].value, 0.0f);
            return nullptr;
        }
        const JX::Layout_AnimationItem* parent = animationItem.parent;
        if (parent && parent->item && parent->item->current.size[0].value > 0.0f) {
            const JX::Layout_Item& face = *parent->item;
            const float scale = face.current.scale.value;
            const float faceWidth
                = face.current.size[0].value + face.hitAreaOffset[2] - face.hitAreaOffset[0];
            const float faceHeight
                = face.current.size[1].value + face.hitAreaOffset[3] - face.hitAreaOffset[1];
            box.width = (faceWidth - faceHeight * 2.0f * ToolCommands::LayoutEdges::labelMargin) * scale;
            box.height = faceHeight * scale;
            return nullptr;
        }
        if (grouped || parent)
            return "not checked: placed on another item, no box";
        const float x
            = values.position[0].value + values.offset[0].value - values.anchor[0].value + item.textOffset[0];
        const float left = x - layout.coords[0], right = layout.coords[2] - x;
        if (item.textAlignX == alignCenter)
            box.width = 2.0f * std::min(left, right);
        else if (item.textAlignX == alignRight)
            box.width = left;
        else
            box.width = right;
        return nullptr;
    }

    void measure(const JX::Layout_AnimationItem& animationItem, const std::string& label,
        const JX::TString& text, const Box& box)
    {
        const JX::Layout_Item& item = *animationItem.item;
        JX::Font& font = *item.font;
        font.setTextScale(item.current.scale.value);
        font.setFixedAdvance(item.charWidth);
        font.setOrigin(0.0f, 0.0f);
        const bool fit = (item.flags & JX::Layout_Item::Flag_FitWidth) != 0;
        const float wrap = item.current.size[0].value > 0.0f && !fit ? item.current.size[0].value : 0.0f;
        float width = 0.0f;
        float height = font.drawText(text.c_str(), wrap, true, &width, 0.0f);
        float lineHeight = font.drawText("A", 0.0f, true, nullptr, 0.0f);
        const float fullLine = lineHeight;
        char message[96];
        if (fit && box.width > 0.0f && width > box.width) {
            const float factor = box.width / width;
            lineHeight *= factor;
            if (factor < smallestFit) {
                std::snprintf(message, sizeof message, "shrinks to %.0f%% to fit its box (at least %.0f%%)",
                    static_cast<double>(factor * 100.0f), static_cast<double>(smallestFit * 100.0f));
                report(item, label, message);
            }
            width = box.width;
            height *= factor;
        }
        if (all_) {
            std::snprintf(message, sizeof message, "checked: width %.1f height %.1f in box %.1f x %.1f",
                static_cast<double>(width), static_cast<double>(height), static_cast<double>(box.width),
                static_cast<double>(box.height));
            print(item, label, message);
        }
        if (width > box.width + tolerance) {
            std::snprintf(message, sizeof message, "width %.1f > box %.1f", static_cast<double>(width),
                static_cast<double>(box.width));
            report(item, label, message);
        }
        if (box.height > 0.0f && height > box.height + tolerance) {
            std::snprintf(message, sizeof message, "height %.1f > box %.1f", static_cast<double>(height),
                static_cast<double>(box.height));
            report(item, label, message);
        }
        checkReadable(item, label, lineHeight / fullLine);
        ToolCommands::EdgeRect block = blockOf(item, width, height);
        block.y0
            -= riseOf(font, text) * font.textScale() * (width > 0.0f && fit ? lineHeight / fullLine : 1.0f);
        reportEdges(animationItem, label, setting_.edges.ofText(animationItem, block, lineHeight));
    }

    // The text's lines (at shrink times their full height) and its capital letters (at the
    // text's own size: how far an amount may shrink to fit is the fit's own limit) are tall
    // enough on the screen to read.
    void checkReadable(const JX::Layout_Item& item, const std::string& label, float shrink)
    {
        JX::Font& font = *item.font;
        font.setTextScale(item.current.scale.value);
        font.setFixedAdvance(item.charWidth);
        font.setOrigin(0.0f, 0.0f);
        char message[96];
        const float pixels = font.drawText("A", 0.0f, true, nullptr, 0.0f) * shrink * setting_.pixelsPerUnit;
        if (pixels > 0.0f && pixels < smallestPixels) {
            std::snprintf(message, sizeof message, "%.1f pixels tall on the screen, less than %.0f",
                static_cast<double>(pixels), static_cast<double>(smallestPixels));
            report(item, label, message);
        }
        const float letterPixels = capitalHeight(font) * font.textScale() * setting_.pixelsPerUnit;
        if (letterPixels > 0.0f && letterPixels < smallestLetterPixels) {
            std::snprintf(message, sizeof message, "letters %.1f pixels tall on the screen, less than %.0f",
                static_cast<double>(letterPixels), static_cast<double>(smallestLetterPixels));
            report(item, label, message);
        }
    }

    // The height of a capital letter from the baseline, before the text scale.
    static float capitalHeight(const JX::Font& font)
    {
        const JX::Glyph_TextGL* glyph = font.asciiGlyph('H');
        return glyph ? static_cast<float>(font.size() - 1) * JX::Font::glyphScale - glyph->yOffset : 0.0f;
    }

    // How far the glyphs of the first line reach above its top (capitals and ascenders of a
    // title font rise above it), before the text scale; a character beyond ASCII counts as a
    // capital A.
    static float riseOf(const JX::Font& font, const JX::TString& text)
    {
        float top = 0.0f;
        for (const char* at = text.c_str(); *at && *at != '\n'; ++at) {
            const auto code = static_cast<unsigned char>(*at);
            if (const JX::Glyph_TextGL* glyph = font.asciiGlyph(code < 0x80 ? code : 'A'))
                top = std::min(top, glyph->yOffset);
        }
        return -top;
    }

    // Where the text block lies, as the layout draws it.
    static ToolCommands::EdgeRect blockOf(const JX::Layout_Item& item, float width, float height)
    {
        const auto [x, y] = JX::LayoutTextBlock::BlockOrigin(item, width, height);
        return {x, y, x + width, y + height};
    }

    void checkTouchSize(const JX::Layout_AnimationItem& animationItem)
    {
        if (setting_.pixelsPerUnit <= 0.0f || !animationItem.IsClickable())
            return;
        float r[4];
        animationItem.Rect(r);
        const float width = (r[2] - r[0]) * setting_.pixelsPerUnit;
        const float height = (r[3] - r[1]) * setting_.pixelsPerUnit;
        // A button without a size of its own is a screen-wide catch of clicks, not a target.
        if (!(animationItem.current.size[0].value > 0.0f) || std::min(width, height) >= smallestTouch)
            return;
        char message[96];
        std::snprintf(message, sizeof message, "%.0f x %.0f pixels on the screen, less than %.0f to touch",
            static_cast<double>(width), static_cast<double>(height), static_cast<double>(smallestTouch));
        report(*animationItem.item, "", message);
    }

    bool allowed(const JX::Layout_Item& item) const
    {
        return allowed_.count(fileName_ + " " + names_.of(item.name)) != 0;
    }

    // A badge's letters (NAME_glyph_pad, NAME_glyph_key) sit on their badge at the button's
    // corner, not on the button's face as its label does.
    static bool badgeLetter(const std::string& name)
    {
        return name.ends_with("_glyph_pad") || name.ends_with("_glyph_key");
    }

    // label: empty for a picture, else the text's label.
    void reportEdges(const JX::Layout_AnimationItem& animationItem, const std::string& label,
        const std::vector<ToolCommands::EdgeProblem>& problems)
    {
        if (problems.empty())
            return;
        const bool text = !label.empty();
        for (const ToolCommands::EdgeProblem& problem : problems) {
            if (problem.face && badgeLetter(names_.of(animationItem.item->name)))
                continue;
            const std::string where = !problem.panel
                ? std::string("the screen")
                : (problem.face ? "face " : "panel ") + names_.of(problem.panel->name);
            char message[160];
            if (problem.ornament)
                std::snprintf(message, sizeof message, "%s the ornament at %.0f,%.0f of %s by %.1f",
                    text ? "crosses" : "sticks into", static_cast<double>(problem.ornamentAt[0]),
                    static_cast<double>(problem.ornamentAt[1]), where.c_str(), static_cast<double>(problem.beyond));
            else if (problem.corner)
                std::snprintf(message, sizeof message, "%s the %s corner ornament of %s by %.1f",
                    text ? "crosses" : "sticks into", problem.edge, where.c_str(),
                    static_cast<double>(problem.beyond));
            else if (problem.beyond <= 0.0f)
                std::snprintf(message, sizeof message, "touches the %s edge of %s (gap %.1f < %.0f)",
                    problem.edge, where.c_str(), static_cast<double>(0.0f - problem.beyond),
                    static_cast<double>(problem.margin));
            else if (text)
                std::snprintf(message, sizeof message, "crosses the %s edge of %s by %.1f", problem.edge,
                    where.c_str(), static_cast<double>(problem.beyond));
            else
                std::snprintf(message, sizeof message, "sticks out of %s at the %s by %.1f", where.c_str(),
                    problem.edge, static_cast<double>(problem.beyond));
            report(*animationItem.item, label, message);
        }
    }

    void report(const JX::Layout_Item& item, const std::string& label, const char* message)
    {
        if (allowed(item))
            return;
        print(item, label, message);
        ++reported_;
    }

    void print(const JX::Layout_Item& item, const std::string& label, const char* message) const
    {
        std::printf("%s: item %s%s%s [%s]: %s\n", file_, names_.of(item.name).c_str(),
            label.empty() ? "" : " ", label.c_str(), language_, message);
    }

    const char* file_;
    std::string fileName_;
    const char* language_;
    const Setting& setting_;
    JX::Locale& texts_;
    const ItemNames& names_;
    const std::multimap<std::string, std::string>& samples_;
    const std::set<std::string>& allowed_;
    bool all_;
    int reported_ = 0;
};

// The loader's table: every key of English and of the language, each naming itself.
bool installKeyTable(const char* language)
{
    JX::LocaleManager& loaderTable = JX::LocaleManager::instance();
    loaderTable.clear();
    for (const char* code : {JX::LocaleManager::fallbackCode, language}) {
        JX::TString name;
        JX::TString text;
        if (!JX::Locale::fileNameFor(JX::LocaleManager::baseName, code, name)
            || !JX::readFileBytes((resourceFolder() + name.c_str()).c_str(), text) || !JX::unseal(text))
            return false;
        for (const JX::LocaleEntry& entry : JX::readLocaleEntries(text.c_str()))
            loaderTable.add(JX::nameHash(entry.key.c_str()), (keyMarker + entry.key).c_str());
    }
    return true;
}

// Sets the screen metrics of a window of that shape as the game does.
void useScreen(const Screen& screen)
{
    JX::ScreenMetrics metrics = JX::ScreenMetrics::forWindow(screen.width, screen.height, 240);
    const float virtualWidth = metrics.fitToAspectClass();
    RAL::setScreenMetrics(metrics, virtualWidth);
    RAL::fitViewport(RAL::designAspect, false);
}

// Loads, plays and checks one layout; -1 when it cannot be loaded.
int checkLayout(const char* path, const std::string& label, JX::Locale& texts, const Options& options)
{
    ItemNames names;
    names.read(path);
    JX::Layout layout(nullptr, nullptr, nullptr);
    if (!JX::LayoutFromXML::Load(layout, path, true))
        return -1;
    layout.Activate();
    RAL::fitViewport(RAL::designAspect, layout.fullWindow);
    // The values the animation gives the items at that time; one drawing sets them on the items.
    constexpr float step = 1.0f / 30.0f;
    for (float t = 0.0f; t + step <= options.time; t += step)
        layout.Update(step, nullptr);
    layout.Draw();
    const ToolCommands::LayoutEdges edges(layout, options.panels, !options.screens.empty());
    Setting setting {label, edges};
    if (!options.screens.empty()) {
        int width = 0;
        int height = 0;
        RAL::getViewportSize(width, height);
        setting.pixelsPerUnit = static_cast<float>(height) / (layout.viewport[3] - layout.viewport[1]);
    }
    LayoutTexts checker(path, setting, texts, names, options);
    checker.check(layout);
    return checker.reported();
}

int run(const Options& options)
{
    using ToolCommands::fail;
    useScreen(Screen {});
    JX::registerRenderResources();
    int viewportWidth = 0;
    int viewportHeight = 0;
    RAL::getViewportSize(viewportWidth, viewportHeight);
    if (!JX::Resources::instance().loadDefinitions(viewportWidth, viewportHeight))
        return fail("check-texts: cannot read %sres.xml", resourceFolder().c_str());
    JX::InstallLayoutEngineHooks();
    JX::seed(1);
    const std::vector<std::string> languages
        = options.languages.empty() ? languagesOfTheFolder() : options.languages;
    if (languages.empty())
        return fail("check-texts: no locale_CODE.xml in %s", resourceFolder().c_str());
    const std::vector<Screen> screens
        = options.screens.empty() ? std::vector<Screen> {Screen {}} : options.screens;
    int result = 0;
    for (const std::string& language : languages) {
        JX::Locale texts;
        if (!texts.loadFile(JX::LocaleManager::baseName, language.c_str())
            || !installKeyTable(language.c_str()))
            return fail(
                "check-texts: cannot read the texts of %s in %s", language.c_str(), resourceFolder().c_str());
        for (const Screen& screen : screens) {
            useScreen(screen);
            const std::string label = options.screens.empty()
                ? language
                : language + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            for (const char* layout : options.layouts) {
                const int reported = checkLayout(layout, label, texts, options);
                if (reported < 0)
                    std::printf("%s: cannot be read\n", layout);
                if (reported != 0)
                    result = 1;
            }
        }
    }
    return result;
}

} // namespace

int ToolCommands::checkTexts(int argc, char** argv)
{
    Options options;
    if (parseOptions(argc, argv, options) != 0)
        return 1;
    int result = 0;
    {
        JX::HiddenWindow window;
        result = openToolWindow(window, 1280, 720, "check-texts") ? run(options) : 1;
        // The fonts hold OpenGL names, which go with the window's context.
        JX::Resources::instance().clear();
    }
    SDL_Quit();
    return std::fflush(stdout) == 0 ? result : fail("check-texts: cannot write the output");
}
