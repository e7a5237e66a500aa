// Cards: the card renderer. It holds every card picture (frames, the small rank and suit
// symbols, the large numerals, the court, ace and lucky pictures per suit) and draws a card,
// half a card, or a split-flap reel caught between two cards, in two colours or, while the
// player has chosen the four-colour cards, with green clubs and blue diamonds (their pictures
// are swapped when the choice changes, so only one set is held). One process-wide object,
// created when the first card screen enters and destroyed with the poker table at shutdown;
// user-interface thread only, inside a layout's drawing (or with a projection of the caller's).
#pragma once

#include "core/SmartPointer.h"
#include "game/rules/Card.h"
#include "game/screens/base/CardTransform.h"
#include "render/Texture2D.h"
#include "render/VertexList.h"

#include <array>
#include <cstdint>

namespace Tolvik {

class Slot;

class Cards {
public:
    // The card rectangle, in card units.
    static constexpr float width = 211.0f;
    static constexpr float height = 303.0f;
    // The flap turns about this line.
    static constexpr float centre_line = 151.0f;
    // Card pictures hold this many pixels per card unit.
    static constexpr float pixels_per_unit = 2.0f;

    enum Part : int { whole = 0, top_half = 1, bottom_half = 2 };

    // The renderer, created (with its pictures looked up) on first use.
    static Cards& instance();
    static void destroy();

    Cards(const Cards&) = delete;
    Cards& operator=(const Cards&) = delete;

    // One card or one half of it. flap (−1..1, 0 flat) turns a half about the centre line:
    // above 0 the top half falls (the bottom half lies flat), below 0 the bottom half rises
    // (the top half lies flat). With both the flat half is drawn too; a half turned past
    // upright is drawn only with both.
    void draw(const Card& card, const CardTransform& transform, float flap, bool both, Part part, float alpha);
    // A full-card picture (a back, a queen) over the card rectangle.
    void draw_picture(JX::Texture2D* texture, const CardTransform& transform, float alpha, float scale);
    // A reel: the card it shows and, while it turns, the next card's top half falling over it.
    void draw_reel(const Slot& reel, const CardTransform& transform, float alpha);

private:
    Cards();

    // A part of the card face given by its rectangle in card units, flattened towards the
    // centre line by squash (1 flat, −1 mirrored), with a brightness and alpha.
    struct Face {
        const CardTransform& transform;
        int part;
        float squash;
        float brightness;
        float alpha;
    };
    // Takes the suit symbol and the court, ace and lucky pictures of one suit, four-colour or not.
    void look_up_suit_pictures(int32_t suit, bool four_colour);
    // Follows the player's choice of the four-colour cards (the "fourcolour" setting): clubs
    // and diamonds in their own colours (green, blue) or in black and red. The setting is read
    // again only after the settings changed. The pictures let go stay in the resource registry
    // until its next purge.
    void follow_player_choice();
    void draw_face(const Card& card, const Face& face);
    // The texture centred on (cx, cy) at its own size, or stretched over the box when box is set.
    void draw_texture(JX::Texture2D* texture, const Face& face, const float rect[4], const float rgb[3],
        float alpha, bool rotated);

    JX::SmartPointer<JX::Texture2D> back_;
    JX::SmartPointer<JX::Texture2D> white_;
    std::array<JX::SmartPointer<JX::Texture2D>, suit_count> suits_;
    std::array<JX::SmartPointer<JX::Texture2D>, rank_count> ranks_;
    std::array<std::array<JX::SmartPointer<JX::Texture2D>, rank_count>, suit_count> faces_;
    JX::VertexList_P2T2 quad_;
    uint32_t settings_seen_;
    bool four_colour_;
};

} // namespace Tolvik
