// Reading throughput of the XML reader on a layout-sized document, next to
// pugixml parsing the same bytes into its DOM (pugixml is used here only).
#include "data/SimpleXML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

// About 100 KB in the shape of a screen layout: groups of items with the three
// layout attributes, conditional sections, texts with entities, comments.
std::string layoutDocument()
{
    // The loop test below runs after each whole group is appended, so the text ends somewhat past
    // 100000 bytes and always closes with a complete group and the root end tag.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<layout name=\"poker\">\n";
    for (int group = 0; text.size() < 100000; ++group) {
        const std::string g = std::to_string(group);
        text += "  <!-- group " + g + " -->\n";
        text += "  <group id=\"panel_" + g + "\" value=\"0.5 0.25 0\">\n";
        // Each group carries both conditional section kinds, so the reader's filtering of sections
        // is exercised on every group.
        text += "    <os value=\"large_screen|xlarge_screen\">\n      <size value=\"320 200\"/>\n    </os>\n";
        text += "    <other_os value=\"hdpi\">\n      <size value=\"160 100\"/>\n    </other_os>\n";
        for (int item = 0; item < 6; ++item) {
            const std::string n = std::to_string(item);
            text += "    <item id=\"button_" + g + "_" + n + "\" name=\"btn_" + n
                + "\" value=\"#FFCC00FF\">\n";
            text += "      <text value=\"Bet &amp; win &lt;" + n + "&gt;\"/>\n";
            text += "      <pos value=\"" + std::to_string(item * 40) + " " + std::to_string(group * 12)
                + "\"/>\n";
            text += "      <label>Press to play " + n + "</label>\n";
            text += "    </item>\n";
        }
        text += "  </group>\n";
    }
    text += "</layout>\n";
    return text;
}

// Counts work per parse: an accepted start counts one plus one per attribute, an accepted end
// counts one, and text counts one only while the reader is active. Every callback returns true
// whether or not the element is accepted.
class CountingReader : public JX::SimpleXML {
public:
    size_t events = 0;

    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override
    {
        if (acceptStart(name, attributes))
            events += 1 + attributes.count();
        return true;
    }
    bool elementEnd(const JX::TString& name) override
    {
        if (acceptEnd(name))
            ++events;
        return true;
    }
    bool text(const JX::TString&) override
    {
        if (isActive())
            ++events;
        return true;
    }
};

void BM_SimpleXML(benchmark::State& state)
{
    const std::string document = layoutDocument();
    CountingReader reader;
    for (auto _ : state) {
        // Reset before every parse so the count covers one pass only; DoNotOptimize keeps the
        // result live so the parse is not dropped as unused.
        reader.events = 0;
        reader.parse(document.c_str());
        benchmark::DoNotOptimize(reader.events);
    }
    // Throughput is iterations times the document size, so both benchmarks report bytes per second
    // on the same input.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_SimpleXML);

void BM_Pugixml(benchmark::State& state)
{
    const std::string document = layoutDocument();
    for (auto _ : state) {
        // The DOM is built inside the loop, so every iteration pays for building and then freeing
        // the whole tree, unlike the streaming reader, which keeps nothing.
        pugi::xml_document dom;
        const pugi::xml_parse_result result = dom.load_buffer(document.data(), document.size());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_Pugixml);

} // namespace
