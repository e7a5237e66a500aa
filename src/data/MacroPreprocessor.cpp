#include "data/MacroPreprocessor.h"

#include "core/Array.h"
#include "data/FileData.h"
#include "data/GrowingAppend.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace JX {

namespace {

using Text = std::string_view;
constexpr size_t notFound = Text::npos;

constexpr Text includeDirective = "#include";
constexpr Text defineDirective = "#define";
constexpr Text endDirective = "#enddef";
constexpr Text useNumber = "$#defnr";
constexpr size_t maxArguments = 20;

struct define {
    TString name;
    TString body;
};

struct MacroArguments {
    Text values[maxArguments];
    size_t count = 0;
    // Position just after the closing parenthesis.
    size_t end = 0;
};

Text view(const TString& text)
{
    return Text(text.data(), text.length());
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool isNameEnd(char c)
{
    return c == ' ' || isLineBreak(c);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t skipName(Text text, size_t position)
{
    while (position < text.size() && !isNameEnd(text[position]))
        ++position;
    return position;
}

void append(TString& out, Text piece)
{
    appendGrowing(out, piece.data(), piece.size());
}

// Replaces text[from, to) with the insert.
void replaceRange(TString& text, size_t from, size_t to, Text insert)
{
    const Text source = view(text);
    TString out;
    out.reserve(source.size() - (to - from) + insert.size());
    append(out, source.substr(0, from));
    append(out, insert);
    append(out, source.substr(to));
    text = std::move(out);
}

bool isOpenQuote(Text text, size_t i)
{
    // A double quote preceded by a backslash does not open or close a quoted part.
    return text[i] == '"' && (i == 0 || text[i - 1] != '\\');
}

// Finds where the arguments of uses end: the first ')' after a start that is
// outside the double-quoted parts counted from that start. Starts must come in
// increasing order; every cursor only moves forward, so a pass over the text
// costs time in proportion to its length even when parentheses are left open.
class ArgumentEnds {
public:
    explicit ArgumentEnds(Text text)
        : text_(text)
    {
    }

    size_t find(size_t start)
    {
        const bool parity = quoteParityAt(start);
        Cursor& cursor = cursors_[parity];
        if (cursor.position < start) {
            cursor.position = start;
            cursor.parity = parity;
        }
        while (cursor.position < text_.size()) {
            if (text_[cursor.position] == ')' && cursor.parity == parity)
                return cursor.position;
            cursor.parity ^= isOpenQuote(text_, cursor.position);
            ++cursor.position;
        }
        return notFound;
    }

private:
    struct Cursor {
        size_t position = 0;
        // Parity of the quotes before position, counted from the start of the text.
        bool parity = false;
    };

    bool quoteParityAt(size_t position)
    {
        for (; prefix_.position < position; ++prefix_.position)
            prefix_.parity ^= isOpenQuote(text_, prefix_.position);
        return prefix_.parity;
    }

    Text text_;
    Cursor prefix_;
    Cursor cursors_[2];
};

// Splits the arguments between just after '(' and the closing ')' at commas outside double quotes.
void splitArguments(Text text, size_t start, size_t close, MacroArguments& arguments)
{
    bool quoted = false;
    size_t argumentStart = start;
    for (size_t i = start; i <= close; ++i) {
        if (isOpenQuote(text, i)) {
            quoted = !quoted;
        } else if (i == close || (!quoted && text[i] == ',')) {
            if (arguments.count < maxArguments)
                arguments.values[arguments.count++] = text.substr(argumentStart, i - argumentStart);
            argumentStart = i + 1;
        }
    }
    arguments.end = close + 1;
}

class Expansion {
public:
    Expansion(MacroIncludeReader readInclude, SourceMap* map)
        : readInclude_(readInclude)
        , map_(map)
    {
    }

    void run(TString& text)
    {
        allowWork(text.length());
        insertIncludes(text);
        collectDefinitions(text);
        expandUses(text);
    }

private:
    void insertIncludes(TString& text);
    void collectDefinitions(TString& text);
    void expandUses(TString& text);
    bool replaceUses(TString& text, const define& definition);
    // Counts bytes of work; false (and expansion stops) once the budget is passed.
    bool spend(size_t bytes);
    // Every byte read adds its share to the budget.
    void allowWork(size_t bytesRead);
    // The body with its argument references and use number filled in; false past the length bound.
    bool instantiate(const define& definition, const MacroArguments& arguments, TString& out) const;
    void addDefinition(Text name, Text body);
    // Hands the replacements of one sweep over text to the map.
    void recordReplacements(const TString& text);

    struct Replacement {
        size_t from;
        size_t to;
        size_t length;
    };

    MacroIncludeReader readInclude_;
    SourceMap* map_;
    Array<define*, DeletePolicy_Delete> defines_;
    std::vector<Replacement> removed_;
    unsigned long useCounter_ = 0;
    size_t work_ = 0;
    size_t budget_ = 0;
    bool stopped_ = false;
};

void Expansion::insertIncludes(TString& text)
{
    size_t included = 0;
    size_t position = 0;
    while ((position = view(text).find(includeDirective, position)) != notFound) {
        const Text source = view(text);
        const size_t nameStart = std::min(position + includeDirective.size() + 1, source.size());
        const size_t nameEnd = skipName(source, nameStart);
        TString contents;
        if (included < MacroLimits::maxIncludes) {
            ++included;
            TString name;
            name.assign(source.data() + nameStart, nameEnd - nameStart);
            if (!readInclude_ || !readInclude_(name.c_str(), contents)) {
                contents.clear();
                if (map_)
                    diagnose(map_->locate(view(text), position), "cannot read the included file \"%s\"", name.c_str());
            }
            allowWork(contents.length());
        }
        if (source.size() - (nameEnd - position) + contents.length() > MacroLimits::maxLength)
            contents.clear();
        if (!spend(source.size() + contents.length()))
            return;
        // Scanning resumes at the start of the inserted text, so includes may include.
        if (map_) {
            TString name;
            name.assign(source.data() + nameStart, nameEnd - nameStart);
            map_->replace(text, position, nameEnd, contents.length(), name.c_str());
        }
        replaceRange(text, position, nameEnd, view(contents));
    }
}

void Expansion::collectDefinitions(TString& text)
{
    const Text source = view(text);
    TString out;
    size_t copied = 0;
    size_t position = 0;
    // Once no #enddef follows, none follows any later #define either.
    bool endsLeft = true;
    while ((position = source.find(defineDirective, position)) != notFound) {
        const size_t nameStart = std::min(position + defineDirective.size() + 1, source.size());
        const size_t nameEnd = skipName(source, nameStart);
        size_t bodyStart = nameEnd;
        while (bodyStart < source.size() && isNameEnd(source[bodyStart]))
            ++bodyStart;
        const size_t end = endsLeft ? source.find(endDirective, bodyStart) : notFound;
        endsLeft = end != notFound;
        size_t blockEnd = nameEnd;
        Text body;
        if (end != notFound) {
            size_t bodyEnd = end;
            for (int i = 0; i < 2 && bodyEnd > bodyStart && isLineBreak(source[bodyEnd - 1]); ++i)
                --bodyEnd;
            body = source.substr(bodyStart, bodyEnd - bodyStart);
            blockEnd = end + endDirective.size();
        }
        addDefinition(source.substr(nameStart, nameEnd - nameStart), body);
        append(out, source.substr(copied, position - copied));
        if (map_)
            removed_.push_back({position, blockEnd, 0});
        copied = position = blockEnd;
    }
    recordReplacements(text);
    if (copied == 0)
        return;
    append(out, source.substr(copied));
    text = std::move(out);
}

void Expansion::addDefinition(Text name, Text body)
{
    auto* definition = new (std::nothrow) define;
    if (!definition)
        return;
    definition->name.assign(name.data(), name.size());
    definition->body.assign(body.data(), body.size());
    if (defines_.append(definition) == 0)
        delete definition;
}

void Expansion::expandUses(TString& text)
{
    for (size_t pass = 0; pass < MacroLimits::maxPasses && !defines_.empty(); ++pass) {
        bool replaced = false;
        for (const define* definition : defines_) {
            if (stopped_)
                return;
            // An empty name would match everywhere.
            if (!definition->name.empty() && replaceUses(text, *definition))
                replaced = true;
        }
        if (!replaced)
            return;
    }
}

bool Expansion::replaceUses(TString& text, const define& definition)
{
    const Text source = view(text);
    const Text name = view(definition.name);
    if (!spend(source.size()))
        return false;
    size_t position = source.find(name);
    if (position == notFound)
        return false;
    TString out;
    TString instance;
    ArgumentEnds argumentEnds(source);
    size_t copied = 0;
    bool replaced = false;
    for (; position != notFound; position = source.find(name, copied)) {
        if (!spend(MacroLimits::useWork))
            break;
        ++useCounter_;
        const size_t afterName = position + name.size();
        MacroArguments arguments;
        Text replacement = view(definition.body);
        size_t useEnd = afterName;
        const size_t close = afterName < source.size() && source[afterName] == '('
            ? argumentEnds.find(afterName + 1)
            : notFound;
        if (close != notFound) {
            splitArguments(source, afterName + 1, close, arguments);
            if (!spend(definition.body.length()) || !instantiate(definition, arguments, instance)) {
                stopped_ = true;
                break;
            }
            replacement = view(instance);
            useEnd = arguments.end;
        }
        if (out.length() + (position - copied) + replacement.size() + (source.size() - useEnd)
            > MacroLimits::maxLength) {
            stopped_ = true;
            break;
        }
        append(out, source.substr(copied, position - copied));
        append(out, replacement);
        if (map_)
            removed_.push_back({position, useEnd, replacement.size()});
        // The search goes on after the inserted text: a body is expanded again only in a later pass.
        copied = useEnd;
        replaced = true;
    }
    if (!replaced) {
        removed_.clear();
        return false;
    }
    recordReplacements(text);
    append(out, source.substr(copied));
    text = std::move(out);
    return true;
}

void Expansion::recordReplacements(const TString& text)
{
    // Later replacements first, so that the offsets of earlier ones still hold.
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
        map_->replace(text, it->from, it->to, it->length, nullptr);
    removed_.clear();
}

bool Expansion::spend(size_t bytes)
{
    work_ += bytes;
    if (work_ > budget_)
        stopped_ = true;
    return !stopped_;
}

void Expansion::allowWork(size_t bytesRead)
{
    // Texts and included files are far smaller than the size_t range over workPerByte.
    budget_ += bytesRead * MacroLimits::workPerByte;
}

bool Expansion::instantiate(const define& definition, const MacroArguments& arguments, TString& out) const
{
    out.clear();
    const Text body = view(definition.body);
    size_t i = 0;
    while (i < body.size()) {
        const size_t mark = std::min(body.find('$', i), body.size());
        append(out, body.substr(i, mark - i));
        i = mark;
        if (i == body.size())
            break;
        if (body.substr(i, useNumber.size()) == useNumber) {
            out.appendFormat("%lu", useCounter_);
            i += useNumber.size();
        } else if (i + 1 < body.size() && isDigit(body[i + 1])) {
            size_t index = static_cast<size_t>(body[i + 1] - '0');
            size_t length = 2;
            if (arguments.count > 10 && i + 2 < body.size() && isDigit(body[i + 2])) {
                index = index * 10 + static_cast<size_t>(body[i + 2] - '0');
                length = 3;
            }
            // A reference to an argument that was not given is dropped.
            if (index < arguments.count)
                append(out, arguments.values[index]);
            i += length;
        } else {
            appendGrowing(out, '$');
            ++i;
        }
        if (out.length() > MacroLimits::maxLength)
            return false;
    }
    return out.length() <= MacroLimits::maxLength;
}

} // namespace

bool readResourceInclude(const char* name, TString& out)
{
    return readWholeFile(name, PathBuilder::Slot_Resources, out) && unseal(out);
}

void expandMacros(TString& text, MacroIncludeReader readInclude, SourceMap* map)
{
    Expansion expansion(readInclude, map);
    expansion.run(text);
}

} // namespace JX
