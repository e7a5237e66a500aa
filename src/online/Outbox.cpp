/*
 * Holds the scores waiting to be sent as a line-based text: a header line, then one "add BOARD
 * SCORE SALT MAIL" line per entry. toText writes that text, and parse reads it back, keeping
 * nothing unless every line is valid. add and remove identify an entry by its salt and mail
 * together, and add drops the oldest entries to stay within capacity. Load and Save pass the text
 * through the sealing layer and the player file, and Load reports a file that will not parse to
 * UnreadableFiles.
 */
#include "online/Outbox.h"

#include "core/ByteCursor.h"
#include "core/DecimalText.h"
#include "data/BoardName.h"
#include "data/FileData.h"
#include "data/PathBuilder.h"
#include "data/SealedText.h"
#include "data/UnreadableFiles.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace JX {

namespace {

constexpr std::string_view header = "outbox 1";

// Printable ASCII, blanks allowed inside (the service checks the rest).
bool isValidMail(std::string_view mail)
{
    // A mail of maxMailLength characters passes; one character more is refused.
    if (mail.empty() || mail.size() > Outbox::maxMailLength)
        return false;
    // Tabs and newlines fail this test, so a mail can never break its record across lines. Where
    // char is signed, bytes 0x80 and above read as negative and fail the first test too.
    for (const char c : mail)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// The next line (without its "\n"); false at the end or when the last line has no "\n".
bool nextLine(ByteCursor& cursor, std::string_view& line)
{
    if (cursor.atEnd())
        return false;
    const void* end = std::memchr(cursor.current(), '\n', cursor.remaining());
    // A final line without "\n" counts as damage, so a cut-off file fails in parse instead of
    // yielding a shortened entry.
    if (!end)
        return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - cursor.current());
    const uint8_t* bytes = nullptr;
    // The newline itself is skipped, so the cursor stands at the start of the next line.
    if (!cursor.view(bytes, length) || !cursor.skip(1))
        return false;
    line = std::string_view(reinterpret_cast<const char*>(bytes), length);
    return true;
}

// Splits off the text up to the next blank; false when there is no blank.
bool takeWord(std::string_view& line, std::string_view& word)
{
    // Only the first blank splits the text, so board, score and salt cannot hold blanks; the mail
    // is whatever follows the salt's blank, blanks included.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    word = line.substr(0, blank);
    line.remove_prefix(blank + 1);
    return true;
}

// "add BOARD SCORE SALT MAIL".
bool parseEntry(std::string_view line, OutboxEntry& entry)
{
    std::string_view command, board, score, salt;
    uint64_t scoreValue = 0;
    uint64_t saltValue = 0;
    // The salt is parsed with UINT32_MAX as its ceiling, so the narrowing cast below keeps its
    // value.
    if (!takeWord(line, command) || command != "add" || !takeWord(line, board) || !takeWord(line, score)
        || !takeWord(line, salt) || !parseDecimal(score, UINT64_MAX, scoreValue)
        || !parseDecimal(salt, UINT32_MAX, saltValue))
        return false;
    entry.board.assign(board.data(), board.size());
    entry.score = scoreValue;
    entry.salt = static_cast<uint32_t>(saltValue);
    entry.mail.assign(line.data(), line.size());
    // The parsed entry goes through the same check as add. For example, "add B 5 7 " gives an
    // empty mail and is refused, as is a score of 0.
    return Outbox::isValid(entry);
}

} // namespace

bool Outbox::isValid(const OutboxEntry& entry)
{
    return entry.score != 0 && isValidBoardName(std::string_view(entry.board.c_str(), entry.board.length()))
        && isValidMail(std::string_view(entry.mail.c_str(), entry.mail.length()));
}

bool Outbox::add(const OutboxEntry& entry)
{
    if (!isValid(entry))
        return false;
    // Board and score are not compared here: a second score with the same salt and mail leaves the
    // waiting one untouched and still reports success.
    if (std::any_of(entries_.begin(), entries_.end(), [&entry](const OutboxEntry& waiting) {
            return waiting.salt == entry.salt && waiting.mail.equals(entry.mail);
        }))
        return true;
    // Erases just enough of the oldest entries to leave one free slot. At 256 entries this is 256
    // - 256 + 1 = 1.
    if (entries_.size() >= capacity)
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - capacity + 1));
    entries_.push_back(entry);
    return true;
}

bool Outbox::remove(uint32_t salt, const TString& mail)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->salt == salt && it->mail.equals(mail)) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

TString Outbox::toText() const
{
    TString text;
    text.assign(header.data(), header.size());
    text.append('\n');
    // The mail goes last because it is the only field that may contain blanks, and parseEntry
    // takes it as the rest of the line.
    for (const OutboxEntry& entry : entries_)
        text.appendFormat("add %s %llu %u %s\n", entry.board.c_str(), static_cast<unsigned long long>(entry.score),
            entry.salt, entry.mail.c_str());
    return text;
}

bool Outbox::parse(const char* bytes, size_t size)
{
    ByteCursor cursor(bytes, size);
    std::string_view line;
    // The first line must equal the header exactly; any other text, or an empty input, is refused.
    if (!nextLine(cursor, line) || line != header)
        return false;
    std::vector<OutboxEntry> read;
    while (!cursor.atEnd()) {
        OutboxEntry entry;
        // The capacity test runs before each line is read, so a text with a 257th entry line fails
        // as a whole.
        if (read.size() >= capacity || !nextLine(cursor, line) || !parseEntry(line, entry))
            return false;
        read.push_back(std::move(entry));
    }
    // entries_ is replaced only after every line has parsed; any failure above leaves the old
    // entries in place.
    entries_ = std::move(read);
    return true;
}

bool Outbox::parseFile(TString& bytes)
{
    // The size limit is checked first, so an oversized file is neither unsealed nor parsed.
    return bytes.length() <= maxFileSize && unseal(bytes) && parse(bytes.c_str(), bytes.length());
}

FileLoad Outbox::Load()
{
    TString bytes;
    const FileLoad read = readPlayerFile(fileName, bytes, maxFileSize);
    // parseFile runs only when the read reported Loaded; settle receives both the read result and
    // whether the contents parsed.
    return UnreadableFiles::instance().settle(fileName, read, read == FileLoad::Loaded && parseFile(bytes));
}

bool Outbox::Save() const
{
    TString text = toText();
    // The file is written only if sealing succeeded.
    return seal(text, false) && writeWholeFile(fileName, PathBuilder::Slot_PlayerData, text.data(), text.length());
}

} // namespace JX
