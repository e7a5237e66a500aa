#include "game/screens/base/Cards.h"

#include "appcore/FourColourCards.h"
#include "appcore/Settings.h"
#include "core/NameHash.h"
#include "core/TString.h"
#include "data/Resources.h"
#include "game/rules/Pack.h"
#include "game/rules/Slot.h"
#include "layout/LayoutRenderer.h"
#include "render/RAL.h"

#include <cmath>
#include <memory>
#include <new>
#include <numbers>

namespace Tolvik {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Corner symbols: centres in card units; the lower-right copies are turned half round.
constexpr float rank_corner[2] = {30.0f, 30.0f};
constexpr float suit_corner[2] = {30.0f, 62.0f};
// The box of the large numeral or the picture in the middle.
constexpr float centre_box[4] = {47.0f, 65.0f, 164.0f, 238.0f};

// Colours of the rank symbols, 0..1: the upper-left corner and the faded lower-right one.
struct SuitColours {
    float ink[3];
    float faded[3];
};
constexpr SuitColours black_suit {{0.0f, 0.0f, 0.0f}, {77 / 255.0f, 77 / 255.0f, 77 / 255.0f}};
constexpr SuitColours red_suit {{155 / 255.0f, 30 / 255.0f, 30 / 255.0f}, {185 / 255.0f, 98 / 255.0f, 98 / 255.0f}};
constexpr SuitColours green_suit {
    {16 / 255.0f, 105 / 255.0f, 45 / 255.0f}, {96 / 255.0f, 152 / 255.0f, 112 / 255.0f}};
constexpr SuitColours blue_suit {
    {28 / 255.0f, 66 / 255.0f, 160 / 255.0f}, {104 / 255.0f, 126 / 255.0f, 190 / 255.0f}};
// By suit (clubs, spades, hearts, diamonds, lucky): two colours, or four.
constexpr const SuitColours* two_colours[suit_count]
    = {&black_suit, &black_suit, &red_suit, &red_suit, &black_suit};
constexpr const SuitColours* four_colours[suit_count]
    = {&green_suit, &black_suit, &red_suit, &blue_suit, &black_suit};
// The four-colour pictures of the suits whose colour changes (clubs, diamonds) carry this ending.
constexpr const char* four_colour_ending = "_4c";

constexpr float white[3] = {1.0f, 1.0f, 1.0f};
// The lower-right suit symbol is drawn at this alpha.
constexpr float faded_suit_alpha = 150.0f / 255.0f;

constexpr float half_top[2] = {0.0f, Cards::centre_line};
constexpr float half_bottom[2] = {Cards::centre_line, Cards::height};
constexpr float whole_card[2] = {0.0f, Cards::height};

bool changes_colour(int32_t suit)
{
    return suit == suit_clubs || suit == suit_diamonds;
}

bool four_colour_chosen()
{
    return JX::fourColourCards.isOn(JX::Settings::instance());
}

std::unique_ptr<Cards>& holder()
{
    static std::unique_ptr<Cards> cards;
    return cards;
}

// Only the file's header is read here: the picture loader decodes the pixels on its thread and
// they arrive in the frames after, so entering a card screen stays quick and no later frame of
// spinning cards loads anything.
JX::Texture2D* look_up(const char* name)
{
    return JX::Resources::instance().acquire<JX::Texture2D>(JX::nameHash(name));
}

const float* span_of(int part)
{
    switch (part) {
    case Cards::top_half:
        return half_top;
    case Cards::bottom_half:
        return half_bottom;
    default:
        return whole_card;
    }
}

} // namespace

Cards& Cards::instance()
{
    std::unique_ptr<Cards>& cards = holder();
    if (!cards)
        cards.reset(new Cards);
    return *cards;
}

void Cards::destroy()
{
    holder().reset();
}

// The choice is read straight from the settings, so that the tools that draw cards without a
// game manager draw them as the player chose too; the pictures of the other choice are never
// looked up until the choice changes.
Cards::Cards()
    : settings_seen_(JX::Settings::instance().changes())
    , four_colour_(four_colour_chosen())
{
    JX::TString name;
    back_ = look_up("card_back");
    white_ = look_up("card_white");
    for (int32_t rank = 1; rank < rank_count; ++rank) {
        name.format("lil%c", rank_letter(rank));
        ranks_[rank] = look_up(name.c_str());
    }
    for (int32_t suit = 0; suit < suit_count; ++suit) {
        for (int32_t rank = 1; rank < rank_jack; ++rank) {
            name.format("big%c", rank_letter(rank));
            faces_[suit][rank] = look_up(name.c_str());
        }
        look_up_suit_pictures(suit, four_colour_ && changes_colour(suit));
    }
    quad_.reserve(6);
}

void Cards::look_up_suit_pictures(int32_t suit, bool four_colour)
{
    const char* ending = four_colour ? four_colour_ending : "";
    JX::TString name;
    name.format("lil%s%s", suit_word(suit), ending);
    suits_[suit] = look_up(name.c_str());
    for (int32_t rank = rank_jack; rank < rank_count; ++rank) {
        name.format("%c_%s%s", rank_letter(rank), suit_word(suit), ending);
        faces_[suit][rank] = look_up(name.c_str());
    }
}

void Cards::follow_player_choice()
{
    const uint32_t changes = JX::Settings::instance().changes();
    if (changes == settings_seen_)
        return;
    settings_seen_ = changes;
    const bool on = four_colour_chosen();
    if (on == four_colour_)
        return;
    four_colour_ = on;
    for (int32_t suit = 0; suit < suit_count; ++suit) {
        if (changes_colour(suit))
            look_up_suit_pictures(suit, on);
    }
}

void Cards::draw(const Card& card, const CardTransform& transform, float flap, bool both, Part part, float alpha)
{
    follow_player_choice();
    if (flap == 0.0f) {
        draw_face(card, {transform, part, 1.0f, 1.0f, alpha});
        return;
    }
    // Above 0 the top half falls onto the flat bottom half; below 0 the bottom half rises.
    const bool falling = flap > 0.0f;
    const float turn = std::fabs(flap);
    if (both) {
        const float flat_alpha = turn <= 0.5f ? alpha : alpha * (0.5f + 0.5f * std::fabs(std::sin(pi * turn)));
        draw_face(card, {transform, falling ? bottom_half : top_half, 1.0f, 1.0f, flat_alpha});
    }
    if (turn <= 0.5f || both) {
        const float squash = falling ? std::sin(pi * (0.5f - flap)) : std::sin(pi * (flap + 0.5f));
        const float brightness = 0.5f + 0.5f * std::fabs(std::cos(pi * flap));
        draw_face(card, {transform, falling ? top_half : bottom_half, squash, brightness, alpha});
    }
}

void Cards::draw_reel(const Slot& reel, const CardTransform& transform, float alpha)
{
    const Pack& pack = reel.pack();
    const size_t size = pack.size();
    if (size == 0)
        return;
    const float position = reel.position();
    const size_t index = static_cast<size_t>(position) % size;
    const Card* current = pack.at(index);
    const float f = position - std::floor(position);
    if (f <= 0.0f) {
        draw(*current, transform, 0.0f, false, whole, alpha);
        return;
    }
    // Behind the falling flap: the next card's top half and the current card's bottom half.
    const Card* next = pack.at((index + 1) % size);
    draw(*next, transform, 0.0f, false, top_half, alpha);
    draw(*current, transform, 0.0f, false, bottom_half, alpha);
    // The first half of a step the current card's top half falls to the centre line; the
    // second half the next card's bottom half opens from it.
    if (f <= 0.5f)
        draw(*current, transform, f, false, top_half, alpha);
    else
        draw(*next, transform, -(1.0f - f), false, bottom_half, alpha);
}

void Cards::draw_picture(JX::Texture2D* texture, const CardTransform& transform, float alpha, float scale)
{
    const CardTransform scaled {transform.x, transform.y, transform.scale * scale, transform.rotation};
    const float rect[4] = {0.0f, 0.0f, width, height};
    draw_texture(texture, {scaled, whole, 1.0f, 1.0f, alpha}, rect, white, 1.0f, false);
}

void Cards::draw_face(const Card& card, const Face& face)
{
    const float full[4] = {0.0f, 0.0f, width, height};
    if (card.rank <= rank_blank || card.rank >= rank_count || card.suit < 0 || card.suit >= suit_count) {
        draw_texture(back_.get(), face, full, white, 1.0f, false);
        return;
    }
    draw_texture(white_.get(), face, full, white, 1.0f, false);
    const SuitColours& colours = *(four_colour_ ? four_colours : two_colours)[card.suit];
    JX::Texture2D* rank = ranks_[card.rank].get();
    JX::Texture2D* suit = suits_[card.suit].get();
    auto corner = [&](JX::Texture2D* texture, const float at[2], const float rgb[3], float alpha, bool rotated) {
        if (!texture)
            return;
        const float w = texture->width() / pixels_per_unit;
        const float h = texture->height() / pixels_per_unit;
        const float cx = rotated ? width - at[0] : at[0];
        const float cy = rotated ? height - at[1] : at[1];
        const float rect[4] = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        draw_texture(texture, face, rect, rgb, alpha, rotated);
    };
    corner(rank, rank_corner, colours.ink, 1.0f, false);
    corner(rank, rank_corner, colours.faded, 1.0f, true);
    corner(suit, suit_corner, white, 1.0f, false);
    corner(suit, suit_corner, white, faded_suit_alpha, true);
    // Numerals take the suit's ink; pictures keep their own colours.
    const float* tint = card.rank < rank_jack ? colours.ink : white;
    draw_texture(faces_[card.suit][card.rank].get(), face, centre_box, tint, 1.0f, false);
}

void Cards::draw_texture(JX::Texture2D* texture, const Face& face, const float rect[4], const float rgb[3],
    float alpha, bool rotated)
{
    if (!texture)
        return;
    // Only the part of the rectangle inside the wanted half is drawn.
    const float* span = span_of(face.part);
    const float y0 = std::fmax(rect[1], span[0]);
    const float y1 = std::fmin(rect[3], span[1]);
    if (y1 <= y0 || rect[2] <= rect[0])
        return;
    const float v0 = (y0 - rect[1]) / (rect[3] - rect[1]);
    const float v1 = (y1 - rect[1]) / (rect[3] - rect[1]);
    float u[2] = {0.0f, 1.0f};
    float v[2] = {v0, v1};
    if (rotated) {
        u[0] = 1.0f;
        u[1] = 0.0f;
        v[0] = 1.0f - v0;
        v[1] = 1.0f - v1;
    }
    // Flattened towards the centre line as the flap turns.
    const float top = centre_line + (y0 - centre_line) * face.squash;
    const float bottom = centre_line + (y1 - centre_line) * face.squash;
    float corners[4][2];
    face.transform.place(rect[0], top, corners[0]);
    face.transform.place(rect[0], bottom, corners[1]);
    face.transform.place(rect[2], top, corners[2]);
    face.transform.place(rect[2], bottom, corners[3]);

    const float a = alpha * face.alpha;
    if (a <= 0.0f)
        return;
    const bool premultiplied = texture->isPremultiplied();
    const float scale = premultiplied ? a : 1.0f;
    const float colour[4] = {rgb[0] * face.brightness * scale, rgb[1] * face.brightness * scale,
        rgb[2] * face.brightness * scale, a};
    JX::RAL::BlendFactor source;
    JX::RAL::BlendFactor destination;
    JX::LayoutRenderer::BlendFactors(JX::nameHash("normal"), premultiplied, source, destination);
    JX::RAL::enable(JX::RAL::Capability::Blend);
    JX::RAL::setBlendFunc(source, destination);
    JX::RAL::setColor(colour);
    texture->bindForQuad(corners[0], corners[2], corners[1], u[1] - u[0], v[1] - v[0]);
    quad_.clear();
    quad_.addVertex(corners[0][0], corners[0][1], 0.0f, u[0], v[0], 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[1][0], corners[1][1], 0.0f, u[0], v[1], 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[2][0], corners[2][1], 0.0f, u[1], v[0], 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[2][0], corners[2][1], 0.0f, u[1], v[0], 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[1][0], corners[1][1], 0.0f, u[0], v[1], 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[3][0], corners[3][1], 0.0f, u[1], v[1], 0.0f, 0.0f, 0.0f);
    quad_.bind();
    quad_.draw();
}

} // namespace Tolvik
