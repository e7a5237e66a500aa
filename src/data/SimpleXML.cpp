/*
 * Reads a text through a character state machine and reports element starts, ends and text to
 * virtual events that a derived reader overrides. parse copies long runs of ordinary characters in
 * one go through appendPlainRun, using a per-state table of stop characters, and calls step only
 * for characters that can change the state, counting lines and columns as it goes. A small return
 * stack tells which state to resume after a tag, comment, entity or declaration. While a
 * diagnostics sink is installed it also records where each tag starts and tracks open elements by
 * name hash to report mismatches; os and other_os sections live in a ConditionStack consulted by
 * acceptStart and acceptEnd.
 */
#include "data/SimpleXML.h"

#include "core/NameHash.h"
#include "data/ConditionExpression.h"
#include "data/GrowingAppend.h"
#include "data/SealedText.h"

#include <array>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace JX {

namespace {

using State = SimpleXML_State;

constexpr uint32_t osHash = nameHash("os");
constexpr uint32_t otherOsHash = nameHash("other_os");

// Only space and tab separate names; a line break is not a separator.
bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

bool endsWith(const TString& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return text.length() >= n && std::memcmp(text.data() + text.length() - n, suffix, n) == 0;
}

// The characters that may change the state, end the run or need conversion,
// per group of states; every other character is appended as it is.
enum StopClass : uint8_t {
    Stop_Content = 1 << 0,
    Stop_TagName = 1 << 1,
    Stop_AttributeName = 1 << 2,
    Stop_DoubleQuotedValue = 1 << 3,
    Stop_SingleQuotedValue = 1 << 4,
    Stop_TagEnd = 1 << 5,
    Stop_Entity = 1 << 6,
};

// Builds one bit per state group for each byte: a byte stops a run when its entry has the bit of
// the current group.
constexpr std::array<uint8_t, 256> makeStopTable()
{
    struct Stops {
        StopClass stopClass;
        const char* characters;
    };
    constexpr Stops stops[] = {
        {Stop_Content, "<"},
        {Stop_TagName, ">/-[E \t"},
        {Stop_AttributeName, "= \t"},
        {Stop_DoubleQuotedValue, "\"& \t"},
        {Stop_SingleQuotedValue, "'& \t"},
        {Stop_TagEnd, ">"},
        {Stop_Entity, ";"},
    };
    std::array<uint8_t, 256> table {};
    for (const Stops& entry : stops) {
        // Line breaks stop every run: they are counted, and a CR becomes LF.
        table['\r'] |= entry.stopClass;
        table['\n'] |= entry.stopClass;
        for (const char* c = entry.characters; *c; ++c)
            table[static_cast<unsigned char>(*c)] |= entry.stopClass;
    }
    return table;
}

constexpr std::array<uint8_t, 256> stopTable = makeStopTable();

struct NamedEntity {
    const char* name;
    char replacement;
};

constexpr NamedEntity namedEntities[] = {
    {"lt", '<'},
    {"gt", '>'},
    {"amp", '&'},
    {"quot", '"'},
    {"apos", '\''},
};

// The code point of a character reference's digits after '#' ("65" or "x41"); false for
// none, a NUL, a surrogate or a value beyond U+10FFFF.
bool parseCharacterReference(const char* digits, uint32_t& code)
{
    // For "x41" the hex flag is set and the digits give 65; for "65" the decimal digits give 65 as
    // well; a bare "x" fails.
    const bool hex = *digits == 'x' || *digits == 'X';
    const uint32_t base = hex ? 16 : 10;
    if (hex)
        ++digits;
    if (*digits == '\0')
        return false;
    code = 0;
    for (; *digits; ++digits) {
        const char c = *digits;
        uint32_t digit = base;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        if (digit >= base)
            return false;
        code = code * base + digit;
        // Checked after each digit, so the value never exceeds 0x10FFFF * 16 + 15 and cannot
        // overflow 32 bits.
        if (code > 0x10FFFF)
            return false;
    }
    return code != 0 && (code < 0xD800 || code > 0xDFFF);
}

void appendUtf8(TString& out, uint32_t code)
{
    if (code < 0x80) {
        out.append(static_cast<char>(code));
        return;
    }
    // The number of continuation bytes: U+00E9 takes 1, giving the lead 0xC0 | 3 = 0xC3 and then
    // 0x80 | 0x29 = 0xA9.
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    constexpr uint8_t lead[] = {0, 0xC0, 0xE0, 0xF0};
    out.append(static_cast<char>(lead[tail] | (code >> (6 * tail))));
    for (int i = tail - 1; i >= 0; --i)
        out.append(static_cast<char>(0x80 | ((code >> (6 * i)) & 0x3F)));
}

} // namespace

bool SimpleXML::parse(const char* text)
{
    if (!text)
        return false;
    beginDocument();
    const size_t length = std::strlen(text);
    text_ = std::string_view(text, length);
    size_t i = 0;
    // Characters after the root element closes are never read.
    while (i < length && state_ != State::Finished) {
        i += appendPlainRun(text + i, length - i);
        if (i == length)
            break;
        // The offset of the character step is about to see, used by markTagStart for the source
        // map.
        charOffset_ = i;
        char c = text[i++];
        // A CR, or a CR LF pair, reaches step as a single LF and counts as one line.
        if (c == '\r') {
            c = '\n';
            if (i < length && text[i] == '\n')
                ++i;
        }
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        step(c);
    }
    // documentEnd is called only when the root element was closed.
    if (state_ == State::Finished)
        documentEnd();
    if (diagnosing_)
        diagnoseDocumentEnd();
    // text_ points into the caller's buffer, so it is cleared before returning.
    text_ = {};
    return true;
}

void SimpleXML::setSource(const char* file, const SourceMap* map)
{
    sourceFile_ = file ? file : "";
    sourceMap_ = map;
}

SourcePosition SimpleXML::elementPosition() const
{
    // A macro-expanded text is located through its map by offset; a plain text uses the line and
    // column counted at the tag.
    if (sourceMap_)
        return sourceMap_->locate(text_, tagOffset_);
    return {sourceFile_, tagLine_, tagColumn_};
}

void SimpleXML::diagnoseElement(const char* format, ...) const
{
    if (!diagnosing_)
        return;
    va_list arguments;
    va_start(arguments, format);
    diagnoseV(elementPosition(), format, arguments);
    va_end(arguments);
}

void SimpleXML::diagnoseDocumentEnd() const
{
    SourcePosition end {sourceFile_, line_, column_};
    if (sourceMap_)
        end = sourceMap_->locate(text_, text_.size());
    // Open sections and an unfinished state are reported at the end of the text, or at its mapped
    // end.
    if (conditions_.depth() > 0)
        diagnose(end, "%zu conditional section(s) not closed", conditions_.depth());
    switch (state_) {
    case State::Finished:
    // Before the root nothing is open, so an empty file or one with only declarations is not
    // reported.
    case State::BeforeRoot:
        break;
    case State::Content:
        diagnose(end, "the file ends before its root element is closed");
        break;
    default:
        diagnose(end, "the file ends inside a tag, comment or value");
        break;
    }
}

void SimpleXML::matchClosingTag()
{
    const uint32_t closing = nameHash(elementName_.c_str());
    if (openElements_.empty()) {
        diagnoseElement("</%s> closes no open element", elementName_.c_str());
        return;
    }
    // A mismatch is reported but the last element is still popped, so one wrong name does not
    // shift every later check.
    if (openElements_.back() != closing)
        diagnoseElement("</%s> does not close the element opened last", elementName_.c_str());
    openElements_.pop_back();
}

size_t SimpleXML::appendPlainRun(const char* text, size_t length)
{
    StopClass stopClass;
    TString* target = &run_;
    switch (state_) {
    case State::Content:
        stopClass = Stop_Content;
        break;
    case State::TagName:
        stopClass = Stop_TagName;
        break;
    case State::AttributeName:
        stopClass = Stop_AttributeName;
        break;
    case State::Value:
        stopClass = quote_ == '"' ? Stop_DoubleQuotedValue : Stop_SingleQuotedValue;
        break;
    case State::ClosingTag:
    case State::Comment:
    case State::CData:
        stopClass = Stop_TagEnd;
        break;
    case State::Entity:
        stopClass = Stop_Entity;
        target = &entityName_;
        break;
    // States without a fast path take every character through step.
    default:
        return 0;
    }
    size_t n = 0;
    // Because every group stops at CR and LF, a run never holds a line break, and adding n to the
    // column stays right.
    while (n < length && !(stopTable[static_cast<unsigned char>(text[n])] & stopClass))
        ++n;
    if (n > 0) {
        appendGrowing(*target, text, n);
        column_ += n;
    }
    return n;
}

void SimpleXML::reset()
{
    beginDocument();
    // Unlike beginDocument, which only clears the buffers, this also frees their memory.
    run_.release();
    entityName_.release();
    attributeName_.release();
    elementName_.release();
}

bool SimpleXML::unsealAndParse(TString& text)
{
    // A damaged container gives false without parsing; a plain text parses as it is.
    return unseal(text) && parse(text.c_str());
}

bool SimpleXML::pushCondition(uint32_t nameHash, const TString& expression)
{
    if (nameHash != osHash && nameHash != otherOsHash)
        return false;
    // A section without an expression is pushed unchanged, so its end still has a section to pop.
    if (expression.empty()) {
        conditions_.pushUnchanged();
        return true;
    }
    const bool holds = evaluateCondition(expression, ConditionSource::current());
    // other_os opens an active section exactly when the expression does not hold.
    conditions_.push(nameHash == otherOsHash ? !holds : holds);
    return true;
}

bool SimpleXML::popCondition(uint32_t nameHash)
{
    if (nameHash != osHash && nameHash != otherOsHash)
        return false;
    // An unopened end is reported and still passed to the stack.
    if (conditions_.depth() == 0)
        diagnoseElement("a section ends that was not opened");
    conditions_.pop();
    return true;
}

bool SimpleXML::acceptStart(const TString& name, const StringPairs& attributes)
{
    // A section marker is pushed and rejected before activity is checked; any other element is
    // accepted only in an active section.
    return !pushCondition(nameHash(name.c_str()), attributes.valueOf("value", 5)) && isActive();
}

bool SimpleXML::acceptEnd(const TString& name)
{
    return !popCondition(nameHash(name.c_str())) && isActive();
}

void SimpleXML::beginDocument()
{
    state_ = State::BeforeRoot;
    returnCount_ = 0;
    depth_ = 0;
    line_ = 1;
    column_ = 1;
    run_.clear();
    entityName_.clear();
    attributeName_.clear();
    elementName_.clear();
    attributes_.clear();
    conditions_.clear();
    // Whether diagnostics are gathered is decided once per document, when parsing begins.
    diagnosing_ = diagnosticSink() != nullptr;
    openElements_.clear();
}

void SimpleXML::step(char c)
{
    switch (state_) {
    case State::BeforeRoot:
        if (c == '<') {
            markTagStart();
            // The start of the root resumes in Content once its tag ends.
            pushReturn(State::Content);
            state_ = State::TagOpen;
        }
        break;
    case State::Content:
        if (c == '<') {
            pushReturn(State::Content);
            // Pending text is reported before the tag starting at this '<'; an empty run gives no
            // text event.
            if (!run_.empty())
                flushText();
            markTagStart();
            state_ = State::TagOpen;
        } else {
            // In content '&' is not decoded: only attribute values have entities.
            appendGrowing(run_, c);
        }
        break;
    case State::TagOpen:
        if (c == '/') {
            state_ = State::ClosingTag;
        } else if (c == '?') {
            state_ = State::SkipToTagEnd;
        } else {
            elementName_.clear();
            attributes_.clear();
            // A '!' is kept as the first name character so comments, CDATA and DOCTYPE can be told
            // apart in TagName.
            run_.assign(&c, 1);
            state_ = State::TagName;
        }
        break;
    case State::TagName:
        stepTagName(c);
        break;
    case State::Attributes:
        if (c == '>') {
            state_ = popReturn();
            openElement();
        } else if (c == '/') {
            state_ = State::EmptyTagEnd;
        } else if (!isSeparator(c)) {
            run_.assign(&c, 1);
            state_ = State::AttributeName;
        }
        break;
    case State::AttributeName:
        if (isSeparator(c) || c == '=') {
            attributeName_ = run_;
            run_.clear();
            state_ = c == '=' ? State::BeforeValue : State::BeforeEquals;
        } else {
            appendGrowing(run_, c);
        }
        break;
    case State::BeforeEquals:
        // Characters between a name and '=' are ignored; so are those between '=' and an opening
        // quote.
        if (c == '=')
            state_ = State::BeforeValue;
        break;
    case State::BeforeValue:
        if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::Value;
        }
        break;
    case State::Value:
        stepValue(c);
        break;
    case State::Entity:
        if (c == ';')
            stepEntityEnd();
        else
            appendGrowing(entityName_, c);
        break;
    case State::ClosingTag:
        if (c == '>')
            stepClosingTagEnd();
        else
            appendGrowing(run_, c);
        break;
    case State::EmptyTagEnd:
        // The character after '/' ends the empty tag whatever it is.
        stepEmptyTagEnd();
        break;
    case State::Comment:
        // The run begins with "!-" from the tag name, so "<!-- a -->" ends at the first '>'
        // preceded by "--".
        if (c == '>' && endsWith(run_, "--")) {
            run_.clear();
            state_ = popReturn();
        } else {
            appendGrowing(run_, c);
        }
        break;
    case State::CData:
        if (c == '>' && endsWith(run_, "]]")) {
            // Drops the "]]" that came before the '>'; the section is reported as one text event.
            run_.dropLast(2);
            flushText();
            state_ = popReturn();
        } else {
            appendGrowing(run_, c);
        }
        break;
    case State::SkipToTagEnd:
        if (c == '>') {
            // A declaration or instruction returns to the state before the root.
            const State resumed = popReturn();
            // A popped Content becomes BeforeRoot; any other resumed state is kept.
            state_ = resumed == State::Content ? State::BeforeRoot : resumed;
        }
        break;
    case State::Finished:
        break;
    }
}

void SimpleXML::stepTagName(char c)
{
    if (c == '>') {
        takeRunAsElementName();
        // A tag without attributes ends here; a tag with attributes ends in openElement.
        ++depth_;
        if (diagnosing_)
            openElements_.push_back(nameHash(elementName_.c_str()));
        elementStart(elementName_, attributes_);
        elementName_.clear();
        attributes_.clear();
        state_ = popReturn();
    } else if (c == '/') {
        state_ = State::EmptyTagEnd;
    } else if (c == '-' && run_ == "!-") {
        state_ = State::Comment;
    } else if (c == '[' && run_ == "![CDATA") {
        run_.clear();
        state_ = State::CData;
    } else if (c == 'E' && run_ == "!DOCTYP") {
        run_.clear();
        state_ = State::SkipToTagEnd;
    } else if (isSeparator(c)) {
        elementName_ = run_;
        run_.clear();
        state_ = State::Attributes;
    } else {
        appendGrowing(run_, c);
    }
}

void SimpleXML::stepValue(char c)
{
    if (c == quote_) {
        attributes_.add(attributeName_.data(), attributeName_.length(), run_.data(), run_.length());
        run_.clear();
        state_ = State::Attributes;
    } else if (c == '&') {
        pushReturn(State::Value);
        entityName_.clear();
        state_ = State::Entity;
    } else if ((c == ' ' || c == '\t' || c == '\n') && !keepWhitespace_) {
        appendGrowing(run_, ' ');
    } else {
        appendGrowing(run_, c);
    }
}

void SimpleXML::stepEntityEnd()
{
    // The state is restored first, so the appended characters go to the value that held the
    // entity.
    state_ = popReturn();
    if (entityName_.length() > 0 && entityName_[0] == '#') {
        uint32_t code = 0;
        if (parseCharacterReference(entityName_.c_str() + 1, code)) {
            appendUtf8(run_, code);
        } else {
            // No character a text may hold: the reference stays as it was written.
            diagnoseElement("invalid character reference &%s;", entityName_.c_str());
            run_.append('&').append(entityName_.c_str()).append(';');
        }
        return;
    }
    for (const NamedEntity& entity : namedEntities) {
        if (entityName_ == entity.name) {
            run_.append(entity.replacement);
            return;
        }
    }
    // An unknown entity is reported and left out of the value.
    diagnoseElement("unknown entity &%s;", entityName_.c_str());
}

void SimpleXML::markTagStart()
{
    tagOffset_ = charOffset_;
    tagLine_ = line_;
    // parse has already counted the '<', so the tag starts one column back.
    tagColumn_ = column_ - 1;
}

void SimpleXML::stepEmptyTagEnd()
{
    takeRunAsElementName();
    // An empty element gets its start and end events back to back and is never pushed on the open
    // elements.
    elementStart(elementName_, attributes_);
    elementEnd(elementName_);
    // Depth 0 means no element was open, so this empty element was the root.
    if (depth_ == 0) {
        // The whole document was this one empty element.
        state_ = State::Finished;
        return;
    }
    run_.clear();
    attributes_.clear();
    elementName_.clear();
    state_ = popReturn();
}

void SimpleXML::stepClosingTagEnd()
{
    state_ = popReturn();
    elementName_ = run_;
    run_.clear();
    // Finished is set before elementEnd, so the root's end event sees the finished state.
    if (--depth_ == 0)
        state_ = State::Finished;
    elementEnd(elementName_);
    if (diagnosing_)
        matchClosingTag();
    elementName_.clear();
}

void SimpleXML::openElement()
{
    if (diagnosing_)
        openElements_.push_back(nameHash(elementName_.c_str()));
    elementStart(elementName_, attributes_);
    ++depth_;
    elementName_.clear();
    attributes_.clear();
}

void SimpleXML::pushReturn(State state)
{
    // The grammar never nests returns more than two deep; a full stack drops the push.
    if (returnCount_ < returnCapacity)
        returns_[returnCount_++] = state;
}

State SimpleXML::popReturn()
{
    return returnCount_ ? returns_[--returnCount_] : State::Content;
}

void SimpleXML::takeRunAsElementName()
{
    // A name already taken at a separator wins; only a tag like "<a/>" takes its name from the run
    // here.
    if (elementName_.empty())
        elementName_ = run_;
    run_.clear();
}

void SimpleXML::flushText()
{
    text(run_);
    run_.clear();
}

} // namespace JX
