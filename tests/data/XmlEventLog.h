// A reader that writes every event it receives as one line of a log, so tests
// can compare whole event sequences. It honours conditional sections the way
// the game's readers do.
#pragma once

#include "data/SimpleXML.h"

#include <string>
#include <vector>

class XmlEventLog : public JX::SimpleXML {
public:
    std::vector<std::string> events;

    bool documentEnd() override
    {
        events.push_back("document-end");
        return true;
    }

    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override
    {
        if (!acceptStart(name, attributes))
            return true;
        std::string line = "start " + str(name);
        for (size_t i = 0; i < attributes.count(); ++i)
            line += " " + str(attributes.at(i).key) + "=\"" + str(attributes.at(i).value) + "\"";
        events.push_back(line);
        return true;
    }

    bool elementEnd(const JX::TString& name) override
    {
        if (acceptEnd(name))
            events.push_back("end " + str(name));
        return true;
    }

    bool text(const JX::TString& text) override
    {
        if (isActive())
            events.push_back("text \"" + str(text) + "\"");
        return true;
    }

    // Parses the document and returns the events it raised.
    static std::vector<std::string> of(const std::string& document, bool keepWhitespace = false)
    {
        XmlEventLog log;
        log.setKeepWhitespace(keepWhitespace);
        log.parse(document.c_str());
        return log.events;
    }

private:
    static std::string str(const JX::TString& text) { return std::string(text.data(), text.length()); }
};
