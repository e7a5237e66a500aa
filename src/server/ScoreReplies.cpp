/*
 * Builds each reply as one string that opens with the XML declaration and <scores> and closes with
 * </scores>, with every value in the value attribute of an empty element. Text values go through
 * appendEscaped; numbers are digits only and are appended as they are.
 */
#include "server/ScoreReplies.h"

#include "data/XmlEscape.h"


namespace JX {

namespace {

constexpr const char* documentStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><scores>";
constexpr const char* documentEnd = "</scores>";

void appendElement(std::string& out, const char* element, const std::string& value)
{
    out += '<';
    out += element;
    out += " value=\"";
    appendEscaped(out, value);
    out += "\"/>";
}

// An element of a number, which needs no escaping.
void appendNumber(std::string& out, const char* element, const std::string& digits)
{
    out += '<';
    out += element;
    out += " value=\"";
    out += digits;
    out += "\"/>";
}

void appendResult(std::string& out, int code, const std::string& message)
{
    appendElement(out, "code", std::to_string(code));
    appendElement(out, "message", message);
}

} // namespace

void appendEscaped(std::string& out, const std::string& text)
{
    TString escaped;
    // The text goes through a TString because appendXmlEscaped takes that type, and it is copied
    // back once escaped.
    appendXmlEscaped(escaped, TString().assign(text.data(), text.size()));
    out.append(escaped.data(), escaped.length());
}

std::string registerReply(const std::string& mail, const std::string& name)
{
    std::string out = documentStart;
    out += "<onlinesync value=\"1\"/>";
    appendElement(out, "online_id", mail);
    appendElement(out, "player", name);
    appendResult(out, 0, "");
    return out + documentEnd;
}

std::string addReply()
{
    std::string out = documentStart;
    appendResult(out, 0, "");
    return out + documentEnd;
}

std::string fetchReply(const std::string& board, const std::vector<ScoreRow>& rows, int firstRank)
{
    std::string entryStart = "<online_entry value=\"";
    // The entry's opening tag, with the board escaped, is built once and copied into every row.
    appendEscaped(entryStart, board);
    entryStart += "\">";
    std::string out = documentStart;
    // An estimate: the entry start plus about 160 bytes of rank, score, date and name per row.
    out.reserve(rows.size() * (entryStart.size() + 160));
    // Ranks run on from firstRank: a fetch from rank 26 with three rows writes 26, 27 and 28.
    int rank = firstRank;
    for (const ScoreRow& row : rows) {
        out += entryStart;
        appendNumber(out, "rank", std::to_string(rank++));
        appendNumber(out, "score", std::to_string(row.score));
        appendNumber(out, "date", std::to_string(row.date));
        appendElement(out, "name", row.name);
        out += "</online_entry>";
    }
    return out + documentEnd;
}

std::string errorReply(int code, const std::string& message)
{
    std::string out = documentStart;
    appendResult(out, code, message);
    return out + documentEnd;
}

} // namespace JX
