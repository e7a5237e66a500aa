// The first hand's hints over the game's own table and win banner, drawn by the real driver
// at 16:9, 4:3 and 16:10 in English and German: each window stays clear of the cards, the
// hold buttons, the hand's name, the win it talks about and the banner's buttons, and of the
// item it points at.
// Screenshots are kept as hints_SHAPE_LANGUAGE_ID.png.
#include "GameResources.h"
#include "Screenshot.h"
#include "WindowSuite.h"

#include "appcore/LocaleManager.h"
#include "layout/Layout.h"
#include "layout/LayoutFromXML.h"
#include "layout/Layout_AnimationItem.h"
#include "layout/Tutorials.h"
#include "render/RAL.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace JX;

namespace {

constexpr float frameStep = 1.0f / 60.0f;
constexpr int tableId = 10;
constexpr int winId = 18;

class TableWithBanner final : public TutorialHost {
public:
    Layout* table = nullptr;
    Layout* banner = nullptr;
    bool bannerOpen = false;
    TutorialScreen CurrentScreen() const override
    {
        return {tableId, bannerOpen ? winId : TutorialScreen::none, table, bannerOpen ? banner : nullptr};
    }
    LayoutSoundManager* TutorialSound() const override { return nullptr; }
    LayoutMusicManager* TutorialMusic() const override { return nullptr; }
};

struct Hint {
    int id;
    const char* target;
    const char* key;
    bool onBanner;
};

// The hints of a first hand and its win, as the casino registers them.
constexpr Hint hints[] = {
    {0, "play", "%tut_startplay", false},
    {2, "hold2", "%tut_hold1", false},
    {3, "hold1", "%tut_hold2", false},
    {4, "play", "%tut_play2", false},
    {7, "txt6", "%tut_win", true},
    {8, "cashin", "%tut_cashin", true},
    {9, "risk", "%tut_risk", true},
};

// What a hint over the table must leave in view: on the table the cards, their lamps, the hold
// buttons and the bet (its chips, "Bet:" and the amount); over the banner the cards, the
// hand's name, "You win", the win and its two buttons.
constexpr const char* tableItems[] = {"slot0", "slot1", "slot2", "slot3", "slot4", "led0", "led1", "led2", "led3",
    "led4", "hold0", "hold1", "hold2", "hold3", "hold4", "adjustbet"};
constexpr const char* tableTexts[] = {"bet_caption", "bet_amount"};
constexpr const char* bannerTexts[] = {"title", "txt6", "win"};

std::unique_ptr<Layout> load(const char* file)
{
    auto layout = std::make_unique<Layout>(nullptr, nullptr, nullptr);
    if (!LayoutFromXML::Load(*layout, GameResources::path(file).c_str(), true))
        return nullptr;
    return layout;
}

const Layout_AnimationItem* shown(const Layout& layout, const char* name)
{
    for (const Layout_AnimationItem* item : layout.current->drawOrder)
        if (item->item && item->item->name == nameHash(name))
            return item;
    return nullptr;
}

// The place a drawn text item's text took.
void textRect(const Layout_AnimationItem& shownItem, float out[4])
{
    const Layout_Item& item = *shownItem.item;
    const float width = item.measuredTextSize[0];
    const float height = item.measuredTextSize[1];
    float x = item.current.world[0] - item.current.anchor[0].value;
    if (item.textAlignX == nameHash("right"))
        x -= width;
    else if (item.textAlignX == nameHash("center"))
        x -= width * 0.5f;
    const float y = item.current.world[1] - item.current.anchor[1].value - height * 0.5f;
    out[0] = x;
    out[1] = y;
    out[2] = x + width;
    out[3] = y + height;
}

bool overlap(const float a[4], const float b[4])
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

template <int Width, int Height> class HintsOverTheTable : public WindowSuite<Width, Height> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE((WindowSuite<Width, Height>::SetUp()));
        resources_.emplace(Width, Height);
        ASSERT_TRUE(resources_->loaded());
        tutorials_.SetHost(&host_);
        for (const Hint& hint : hints) {
            Tutorial_Item* item = tutorials_.Register(hint.id, hint.target, hint.onBanner ? winId : tableId);
            item->text2 = hint.key;
            item->modal = true;
        }
    }

    // The table and the banner in the language loaded, settled.
    void LoadScreens()
    {
        table_ = load("layout_poker.xml");
        banner_ = load("layout_you_win.xml");
        ASSERT_TRUE(table_ && banner_);
        RAL::fitViewport(RAL::designAspect, table_->fullWindow);
        banner_->ApplyVariable("title", "Full House", true);
        banner_->ApplyVariable("winsum", "5 $", true);
        table_->ApplyVariable("currentbet", " 5 $", true);
        host_.table = table_.get();
        host_.banner = banner_.get();
        host_.bannerOpen = true;
        PlayFor(1.5f);
    }

    void TearDown() override
    {
        tutorials_.Clear();
        LocaleManager::instance().clear();
        banner_.reset();
        table_.reset();
        resources_.reset();
    }

    // Frames as the game runs them, the last one drawn (a software renderer draws slowly).
    void PlayFor(float seconds)
    {
        for (float t = 0.0f; t < seconds - frameStep * 0.5f; t += frameStep) {
            tutorials_.Update(frameStep, nullptr, nullptr);
            table_->Update(frameStep, nullptr);
            if (host_.bannerOpen)
                banner_->Update(frameStep, nullptr);
        }
        RAL::setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        RAL::clear(RAL::ClearAllBuffers);
        ASSERT_TRUE(table_->Draw());
        if (host_.bannerOpen) {
            ASSERT_TRUE(banner_->Draw());
        }
        tutorials_.Draw();
    }

    void CheckEveryHintKeepsClear(const char* shape)
    {
        for (const char* language : {"en", "de"}) {
            ASSERT_TRUE(LocaleManager::instance().loadFile(LocaleManager::baseName, language)) << language;
            ASSERT_NO_FATAL_FAILURE(LoadScreens());
            for (const Hint& hint : hints) {
                SCOPED_TRACE(std::string(language) + " hint " + std::to_string(hint.id));
                host_.bannerOpen = hint.onBanner;
                // The table hides its hold buttons under the banner, which opens on a win.
                for (int i = 0; i < 5; ++i)
                    table_->SetVariableInt(("hold" + std::to_string(i) + "_state").c_str(), hint.onBanner ? 0 : 1);
                table_->SetVariableInt("haswin", hint.onBanner ? 1 : 0);
                PlayFor(0.3f);
                tutorials_.Find(hint.id)->shown = false;
                tutorials_.Offer(hint.id, nullptr);
                PlayFor(0.6f);
                ASSERT_EQ(tutorials_.ShowingItem(), tutorials_.Find(hint.id));
                ASSERT_TRUE(shot_.take(this->window()));
                shot_.save(("hints_" + std::string(shape) + "_" + language + "_" + std::to_string(hint.id))
                        .c_str());
                CheckClear(hint);
                tutorials_.Close();
                PlayFor(0.5f);
            }
        }
    }

    void CheckClear(const Hint& hint) const
    {
        const TutorialPlacement& p = tutorials_.Placement();
        const float window[4] = {p.x, p.y, p.x + p.width, p.y + p.height};
        const float* v = table_->viewport;
        EXPECT_TRUE(window[0] >= v[0] && window[1] >= v[1] && window[2] <= v[2] && window[3] <= v[3])
            << "the window leaves the view";
        Layout& own = hint.onBanner ? *banner_ : *table_;
        float rect[4];
        shown(own, hint.target)->Rect(rect);
        EXPECT_FALSE(overlap(window, rect)) << "covers its own item " << hint.target;
        for (const char* name : tableItems) {
            const Layout_AnimationItem* item = shown(*table_, name);
            // Under the banner only the cards: its hints may take the room of the rest.
            if (hint.onBanner && std::string(name).rfind("slot", 0) != 0)
                continue;
            item->Rect(rect);
            EXPECT_FALSE(overlap(window, rect)) << "covers " << name;
        }
        if (!hint.onBanner) {
            for (const char* name : tableTexts) {
                textRect(*shown(*table_, name), rect);
                EXPECT_GT(rect[2], rect[0]) << name << " drawn";
                EXPECT_FALSE(overlap(window, rect)) << "covers " << name;
            }
            return;
        }
        for (const char* name : bannerTexts) {
            textRect(*shown(*banner_, name), rect);
            EXPECT_GT(rect[2], rect[0]) << name << " drawn";
            EXPECT_FALSE(overlap(window, rect)) << "covers " << name << " at " << rect[0] << "," << rect[1] << " "
                                                << rect[2] << "," << rect[3];
        }
        for (const char* name : {"cashin", "risk"}) {
            shown(*banner_, name)->Rect(rect);
            EXPECT_FALSE(overlap(window, rect)) << "covers " << name;
        }
    }

    std::optional<GameResources> resources_;
    std::unique_ptr<Layout> table_;
    std::unique_ptr<Layout> banner_;
    TableWithBanner host_;
    Tutorials tutorials_;
    Screenshot shot_;
};

using HintsOverTheTable16To9 = HintsOverTheTable<960, 540>;
using HintsOverTheTable4To3 = HintsOverTheTable<960, 720>;
using HintsOverTheTable16To10 = HintsOverTheTable<960, 600>;

} // namespace

TEST_F(HintsOverTheTable16To9, EveryHintLeavesTheCardsHoldsAndWinInView)
{
    CheckEveryHintKeepsClear("16x9");
}

TEST_F(HintsOverTheTable4To3, EveryHintLeavesTheCardsHoldsAndWinInView)
{
    CheckEveryHintKeepsClear("4x3");
}

TEST_F(HintsOverTheTable16To10, EveryHintLeavesTheCardsHoldsAndWinInView)
{
    CheckEveryHintKeepsClear("16x10");
}
