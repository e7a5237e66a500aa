// QueryText: the "name=value&name=value" text of a URL query or of a decoded
// score package, split into pairs with bounded sizes. Stack object; any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace JX {

class QueryText {
public:
    static constexpr size_t maxPairs = 16;
    static constexpr size_t maxNameLength = 32;

    enum class Decoding { Plain, Percent };

    // Splits text into pairs; with Percent decoding "%XX" and '+' are undone in
    // values. False (and no pairs) for more than maxPairs pairs, a pair without
    // '=', an empty or over-long name, a repeated name or a bad "%" escape.
    bool parse(std::string_view text, Decoding decoding);

    // The value of name, or null when it is absent.
    const std::string* find(std::string_view name) const;
    // True when every name is one of allowed.
    bool onlyHas(std::initializer_list<std::string_view> allowed) const;
    size_t size() const { return pairs_.size(); }

private:
    struct Pair {
        std::string name;
        std::string value;
    };
    std::vector<Pair> pairs_;
};

} // namespace JX
