#include "game/rules/GamePlayStorage.h"

#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "data/UnreadableFiles.h"
#include "game/rules/GameplayController.h"
#include "game/rules/GameplayServices.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace Tolvik {

namespace {

constexpr const char* root_element = "controllers";
constexpr const char* controller_element = "controller";

// Every saved field of a game in file order, as (key, field). The experience
// level and the total play time belong to no mode and are repeated in every block.
template <typename Record, typename Number, typename Seconds, typename Visit>
void visit_fields(Record& game, Number& experience, Seconds& total_play_time, Visit&& visit)
{
    visit("cash", game.cash);
    visit("bet", game.bet);
    visit("multiplier", game.multiplier);
    visit("multiplier2", game.multiplier2);
    visit("bet_factor", game.bet_factor);
    visit("frustometer", game.frustometer);
    visit("lost_cash_in_a_row", game.lost_cash_in_a_row);
    visit("lost_games_in_a_row", game.lost_games_in_a_row);
    visit("poker_hands_count", game.poker_hands_count);
    visit("game_time", game.game_time);
    visit("game_finished", game.game_finished);
    visit("experience", experience);
    visit("total_play_time", total_play_time);
    visit("start_date", game.start_date);
    visit("current_play_time", game.current_play_time);
    visit("score_salt", game.score_salt);
}

template <typename T> void append_field(JX::TString& out, const char* key, T value)
{
    if constexpr (std::is_same_v<T, int64_t>)
        out.appendFormat("<%s value=\"%lld\"/>", key, static_cast<long long>(value));
    else if constexpr (std::is_same_v<T, float>)
        out.appendFormat("<%s value=\"%f\"/>", key, static_cast<double>(value));
    else if constexpr (std::is_same_v<T, bool>)
        out.appendFormat("<%s value=\"%u\"/>", key, value ? 1u : 0u);
    else if constexpr (std::is_same_v<T, uint32_t>)
        out.appendFormat("<%s value=\"%u\"/>", key, value);
    else
        out.appendFormat("<%s value=\"%d\"/>", key, static_cast<int>(value));
}

// A value that does not convert gives 0 (or false). Floats that are not
// finite count as not converting: no clock or gauge of the game can hold them.
template <typename T> void read_field(T& field, const JX::TString& value)
{
    if constexpr (std::is_same_v<T, int64_t>) {
        field = std::strtoll(value.c_str(), nullptr, 10);
    } else if constexpr (std::is_same_v<T, float>) {
        const float number = std::strtof(value.c_str(), nullptr);
        field = std::isfinite(number) ? number : 0.0f;
    } else if constexpr (std::is_same_v<T, bool>) {
        field = value.toBool();
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        field = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
        field = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
    }
}

} // namespace

GamePlayStorage::GamePlayStorage(GameplayController& controller)
    : controller_(controller)
{
}

bool GamePlayStorage::save_gameplay()
{
    controller_.save_mode();
    // One save, so that a newer one replaces it while the disk is slow. The history goes
    // first: a save cut off between the files leaves a history with a hand the game lacks,
    // never a game with hands its history lacks.
    const JX::PlayerFileWriter::Batch save;
    const bool records = controller_.services().save_records();
    // The first failure's errno is the one the caller reports.
    const int records_error = errno;
    const bool written = JX::writeSealedFile(file_name, JX::PathBuilder::Slot_PlayerData, build_text(controller_));
    if (!records)
        errno = records_error;
    return written && records;
}

JX::FileLoad GamePlayStorage::load_gameplay()
{
    JX::TString contents;
    const JX::FileLoad read = JX::readPlayerFile(file_name, contents);
    const JX::FileLoad load
        = JX::UnreadableFiles::instance().settle(file_name, read, read == JX::FileLoad::Loaded && load_text(contents));
    // The games were lost, not finished: the modes' cash histories stay.
    if (load == JX::FileLoad::Unreadable)
        controller_.keep_histories();
    return load;
}

JX::TString GamePlayStorage::build_text(const GameplayController& controller)
{
    const uint32_t experience = controller.experience();
    const float total_play_time = controller.total_play_time();
    JX::TString text("<");
    text.append(root_element).append(">");
    for (int32_t mode = 0; mode < mode_count; ++mode) {
        const GameplayRecord& game = *controller.stored(mode);
        text.appendFormat("<%s value=\"%u\">", controller_element, static_cast<unsigned>(game.mode));
        visit_fields(game, experience, total_play_time,
            [&text](const char* key, const auto& field) { append_field(text, key, field); });
        text.appendFormat("</%s>", controller_element);
    }
    text.append("</controllers>");
    return text;
}

bool GamePlayStorage::load_text(JX::TString& contents)
{
    for (int32_t mode = 0; mode < mode_count; ++mode)
        staged_.games[mode] = *controller_.stored(mode);
    staged_.experience = controller_.experience();
    staged_.total_play_time = controller_.total_play_time();
    selected_ = nullptr;
    root_seen_ = false;

    // A text without the file's root is damage, not a file with no games.
    if (!unsealAndParse(contents) || !root_seen_)
        return false;

    for (int32_t mode = 0; mode < mode_count; ++mode)
        *controller_.stored(mode) = staged_.games[mode];
    controller_.set_experience(staged_.experience);
    controller_.set_total_play_time(staged_.total_play_time);
    return true;
}

bool GamePlayStorage::elementStart(const JX::TString& name, JX::StringPairs& attributes)
{
    const JX::TString& value = attributes.valueOf("value", 5);
    if (name.equals(root_element))
        root_seen_ = true;
    if (name.equals(controller_element)) {
        // The block's mode selects the game; the game keeps its own mode.
        const unsigned long mode = std::strtoul(value.c_str(), nullptr, 10);
        selected_ = mode < static_cast<unsigned long>(mode_count) ? &staged_.games[mode] : nullptr;
        return true;
    }
    if (!selected_)
        return true;
    // Names of fields this version does not know (older files) are ignored.
    visit_fields(*selected_, staged_.experience, staged_.total_play_time, [&](const char* key, auto& field) {
        if (name.equals(key))
            read_field(field, value);
    });
    return true;
}

bool GamePlayStorage::elementEnd(const JX::TString& name)
{
    if (name.equals(controller_element))
        selected_ = nullptr;
    return true;
}

} // namespace Tolvik
