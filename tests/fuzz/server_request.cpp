// Feeds arbitrary bytes to the score server's request handling: as a request
// target (URL query parser, page parameters), as a package (Base64, seal,
// fields) and, after a leading 'P', as a command text sealed and encoded the
// way the game does it, so the field checks are reached too.
#include "data/Base64.h"
#include "data/SealKey.h"
#include "data/SealedText.h"
#include "server/RequestHandler.h"
#include "server/ScoreCommand.h"

#include <cstdint>
#include <string>

namespace {

// Answers every query with two rows and accepts every write.
class FixedStore final : public JX::ScoreStore {
public:
    RegisterResult registerPlayer(std::string_view, std::string_view, uint32_t, int64_t) override
    {
        return RegisterResult::Registered;
    }
    AddResult addScore(std::string_view, uint64_t, std::string_view, uint32_t, int64_t) override
    {
        return AddResult::Added;
    }
    bool topScores(const JX::ScoreQuery&, std::vector<JX::ScoreRow>& out) override
    {
        out = {{900, 1700000000, "Ann <&>"}, {5, 1700000001, "Bob"}};
        return true;
    }
    bool count(int64_t& scores, int64_t& players) override
    {
        scores = players = 0;
        return true;
    }

private:
    bool advanceRange(JX::TimeRange, int64_t) override { return true; }
};

void check(const JX::HttpReply& reply)
{
    if (reply.status < 200 || reply.status > 599 || reply.contentType.empty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixedStore store;
    static const JX::RequestHandler handler(store, JX::SealKey::defaultQueryKey);
    const std::string input(reinterpret_cast<const char*>(data), size);

    check(handler.handle(input, 1700000100));

    JX::ScoreCommand command;
    std::string reason;
    JX::decodeScorePackage(input, JX::TString(JX::SealKey::defaultQueryKey), command, reason);

    if (!input.empty() && input[0] == 'P') {
        JX::TString text;
        text.assign(input.data() + 1, input.size() - 1);
        if (JX::seal(text, false, JX::TString(JX::SealKey::defaultQueryKey))) {
            const JX::TString package = JX::base64UrlEncode(text.data(), text.length());
            check(handler.handle(std::string("/ostrelscores.php?package=") + package.c_str(), 1700000100));
        }
    }
    return 0;
}
