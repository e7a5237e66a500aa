// SimpleXML: the event-driven reader every XML-like data file passes through,
// with the conditional sections `os` / `other_os`; each file format derives from it.
// Owned by its user; one thread at a time (in the game, the user-interface thread).
#pragma once

#include "core/StringPairs.h"
#include "core/TString.h"
#include "data/ConditionStack.h"
#include "data/Diagnostics.h"
#include "data/SourceMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace JX {

enum class SimpleXML_State : uint8_t {
    BeforeRoot,
    Content,
    TagOpen,
    TagName,
    Attributes,
    AttributeName,
    BeforeEquals,
    BeforeValue,
    Value,
    Entity,
    ClosingTag,
    EmptyTagEnd,
    Comment,
    CData,
    SkipToTagEnd,
    Finished,
};

class SimpleXML {
public:
    SimpleXML() = default;
    SimpleXML(const SimpleXML&) = delete;
    SimpleXML& operator=(const SimpleXML&) = delete;

    // The events. Their results are not used by the reader.
    virtual bool documentStart() { return true; }
    virtual bool documentEnd() { return true; }
    virtual bool elementStart(const TString& /*name*/, StringPairs& /*attributes*/) { return true; }
    virtual bool elementEnd(const TString& /*name*/) { return true; }
    virtual bool text(const TString& /*text*/) { return true; }

    virtual ~SimpleXML() = default;

    // Parses one document from a NUL-terminated text; false only for a null text.
    // Malformed input is never reported: what cannot be read is skipped or taken as text.
    virtual bool parse(const char* text);
    // Forgets the parser state, the attributes and the open conditional sections
    // and releases the memory of the text buffers.
    virtual void reset();

    // Unseals the text in place (plain text stays as it is), then parses it;
    // false when the sealed container is damaged.
    [[nodiscard]] bool unsealAndParse(TString& text);

    // For `os` and `other_os` opens a conditional section controlled by the
    // expression and returns true; for other names does nothing and returns false.
    bool pushCondition(uint32_t nameHash, const TString& expression);
    // For `os` and `other_os` closes the innermost open section and returns true.
    bool popCondition(uint32_t nameHash);
    // False inside a section whose condition does not hold.
    bool isActive() const { return conditions_.isActive(); }

    // Readers that honour conditional sections call these first in their element
    // events: false means the element is a section marker or lies in an inactive
    // section, and is not data.
    bool acceptStart(const TString& name, const StringPairs& attributes);
    bool acceptEnd(const TString& name);

    // When set, whitespace inside attribute values is kept; otherwise each space,
    // tab or line break there becomes one space.
    void setKeepWhitespace(bool keep) { keepWhitespace_ = keep; }
    bool keepWhitespace() const { return keepWhitespace_; }

    // Position of the next character to read, counted from 1 (for diagnostics).
    size_t line() const { return line_; }
    size_t column() const { return column_; }

    // Names the text for diagnostics: its file and, for a macro-expanded text, the map of
    // where its parts came from. Both must outlive the parse.
    void setSource(const char* file, const SourceMap* map = nullptr);
    // Where the tag of the current element event started, as the author wrote it.
    SourcePosition elementPosition() const;
    // Reports at the current element's tag when a diagnostics sink is installed.
    void diagnoseElement(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // A sink was installed when the parse started: readers may skip their checks otherwise.
    bool diagnosing() const { return diagnosing_; }

private:
    static constexpr size_t returnCapacity = 4;

    void beginDocument();
    // Appends the characters at the start of text that the current state takes
    // as they are; returns how many.
    size_t appendPlainRun(const char* text, size_t length);
    void step(char c);
    void stepTagName(char c);
    void stepValue(char c);
    void stepEntityEnd();
    void stepEmptyTagEnd();
    void stepClosingTagEnd();
    void openElement();
    void pushReturn(SimpleXML_State state);
    SimpleXML_State popReturn();
    void takeRunAsElementName();
    void flushText();
    void markTagStart();
    // Checks that a closing tag closes the element that is open.
    void matchClosingTag();
    void diagnoseDocumentEnd() const;

    SimpleXML_State state_ = SimpleXML_State::BeforeRoot;
    SimpleXML_State returns_[returnCapacity] = {};
    size_t returnCount_ = 0;
    int depth_ = 0;
    size_t line_ = 1;
    size_t column_ = 1;
    TString run_;
    TString entityName_;
    TString attributeName_;
    TString elementName_;
    char quote_ = '"';
    StringPairs attributes_;
    bool keepWhitespace_ = false;
    ConditionStack conditions_;

    const char* sourceFile_ = "";
    const SourceMap* sourceMap_ = nullptr;
    std::string_view text_;
    size_t charOffset_ = 0;
    size_t tagOffset_ = 0;
    size_t tagLine_ = 1;
    size_t tagColumn_ = 1;
    bool diagnosing_ = false;
    // Name hashes of the open elements, kept only while diagnosing.
    std::vector<uint32_t> openElements_;
};

} // namespace JX
