// tolvik-tool cards --out SHEET.png [--scale S] [--res DIR] [--four-colour]: every card through
// the game's card renderer on a hidden window, for reviewing the card art: the four suits in rows
// from 2 to the ace, then the lucky card, a blank reel position, the back, and a reel caught
// twice mid-flap (the top half falling, then the next card's bottom half opening); in two
// colours, or with --four-colour as a player who chose the four-colour cards sees them.
#include "Commands.h"
#include "ToolWindow.h"

#include "appcore/FourColourCards.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "core/TString.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/ScreenMetrics.h"
#include "game/rules/Slot.h"
#include "game/screens/base/Cards.h"
#include "render/HiddenWindow.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"
#include "render/RenderResources.h"
#include "render/Texture2D.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace RAL = JX::RAL;
using Tolvik::Card;
using Tolvik::Cards;

constexpr int columns = 13;
constexpr int rows = 5;
// Room around each card, in card units.
constexpr float gap = 20.0f;
// Where the last row's reels are caught: the falling top half, the opening bottom half.
constexpr float flap_positions[] = {0.3f, 0.7f};

struct Options {
    const char* out = nullptr;
    const char* resources = nullptr;
    float scale = 0.5f;
    bool four_colour = false;
};

int parse(int argc, char** argv, Options& options)
{
    using ToolCommands::fail;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (std::strcmp(arg, "--out") == 0 && has_value) {
            options.out = argv[++i];
        } else if (std::strcmp(arg, "--res") == 0 && has_value) {
            options.resources = argv[++i];
        } else if (std::strcmp(arg, "--four-colour") == 0) {
            options.four_colour = true;
        } else if (std::strcmp(arg, "--scale") == 0 && has_value) {
            char* end = nullptr;
            options.scale = std::strtof(argv[++i], &end);
            if (!end || *end || !(options.scale >= 0.1f && options.scale <= 4.0f))
                return fail("cards: --scale wants a number from 0.1 to 4, not %s", argv[i]);
        } else {
            return fail("cards: unknown argument %s", arg);
        }
    }
    if (!options.out)
        return fail("cards: --out SHEET.png is needed");
    return 0;
}

// The place of a cell of the sheet.
Tolvik::CardTransform cell(int column, int row, float scale)
{
    return {(gap + column * (Cards::width + gap)) * scale, (gap + row * (Cards::height + gap)) * scale, scale, 0.0f};
}

// A reel of the poker table stopped on a card, then moved on by a fraction of a card.
void catch_mid_flap(Tolvik::Slot& reel, float fraction)
{
    reel.attach(0, nullptr);
    reel.target() = Card {Tolvik::suit_hearts, Tolvik::rank_king, false};
    while (reel.is_spinning())
        reel.update(1.0f / 60.0f);
    // One step further by hand: the reel shows the card after its target coming down.
    const float start = reel.position();
    reel.start();
    reel.target() = Card::blank();
    while (reel.position() - std::floor(reel.position()) < fraction || reel.position() == start)
        reel.update(0.001f);
}

void draw_sheet(float scale)
{
    Cards& cards = Cards::instance();
    for (int32_t suit = 0; suit < 4; ++suit)
        for (int32_t rank = 2; rank <= Tolvik::rank_ace; ++rank)
            cards.draw(Card {suit, rank, false}, cell(rank - 2, suit, scale), 0.0f, false, Cards::whole, 1.0f);
    cards.draw(Card::lucky(), cell(0, 4, scale), 0.0f, false, Cards::whole, 1.0f);
    cards.draw(Card::blank(), cell(1, 4, scale), 0.0f, false, Cards::whole, 1.0f);
    JX::Texture2D* back = JX::Resources::instance().acquire<JX::Texture2D>(JX::nameHash("card_back"));
    cards.draw_picture(back, cell(2, 4, scale), 1.0f, 1.0f);
    int column = 3;
    for (float fraction : flap_positions) {
        Tolvik::Slot reel;
        catch_mid_flap(reel, fraction);
        cards.draw_reel(reel, cell(column++, 4, scale), 1.0f);
    }
}

int render(const Options& options, const JX::HiddenWindow& window)
{
    using ToolCommands::fail;
    const int width = window.width();
    const int height = window.height();
    RAL::setViewport(0, 0, width, height);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    RAL::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    RAL::enable(RAL::Capability::Texture2D);
    RAL::enableClientArray(RAL::ClientArray::Vertex);

    JX::registerRenderResources();
    if (!JX::Resources::instance().loadDefinitions(width, height))
        return fail("cards: cannot read %sres.xml",
            JX::PathBuilder::instance().directory(JX::PathBuilder::Slot_Resources).c_str());
    // The felt of the table.
    RAL::setClearColor(15 / 255.0f, 114 / 255.0f, 71 / 255.0f, 1.0f);
    RAL::clear(RAL::ClearAllBuffers);
    draw_sheet(options.scale);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!window.readFrame(rgba.data()) || !JX::writePng(options.out, rgba.data(), width, height))
        return fail("cards: cannot write %s", options.out);
    Cards::destroy();
    return 0;
}

} // namespace

int ToolCommands::cards(int argc, char** argv)
{
    Options options;
    if (parse(argc, argv, options) != 0)
        return 1;
    if (options.resources) {
        JX::TString slot(options.resources);
        slot.appendUnlessEndsWith('/');
        JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, slot.c_str());
    }
    // The card renderer takes the choice from the settings, as in the game; no file is read or written.
    JX::Settings& settings = JX::Settings::instance();
    JX::fourColourCards.registerIn(settings);
    settings.set(JX::fourColourCards.key, options.four_colour ? "1" : "0");
    const int width = static_cast<int>(std::ceil((gap + columns * (Cards::width + gap)) * options.scale));
    const int height = static_cast<int>(std::ceil((gap + rows * (Cards::height + gap)) * options.scale));
    int result = 0;
    {
        JX::HiddenWindow window;
        result = openToolWindow(window, width, height, "cards") ? render(options, window) : 1;
        Cards::destroy();
        JX::Resources::instance().clear();
    }
    SDL_Quit();
    return result;
}
