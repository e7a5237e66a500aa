// tolvik-tool xml: runs the XML reader over a file (unsealing it first), with
// conditional sections honoured for a chosen screen, and prints one line per event.
#include "Commands.h"

#include "core/FileIO.h"
#include "core/TString.h"
#include "data/ConditionSource.h"
#include "data/SimpleXML.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Hands a fixed screen, chosen on the command line, to the condition checks; it is installed only
// for the length of one parse.
class ScreenOption : public JX::ConditionSource {
public:
    explicit ScreenOption(const JX::ScreenMetrics& screen)
        : screen_(screen)
    {
    }
    JX::ScreenMetrics screen() const override { return screen_; }

private:
    JX::ScreenMetrics screen_;
};

// Writes the bytes between double quotes, escaping what would break the line.
void printQuoted(const JX::TString& text)
{
    std::putchar('"');
    for (size_t i = 0; i < text.length(); ++i) {
        // Widened as unsigned so that bytes from 128 up are printed unchanged, while other control
        // bytes become escapes: byte 1 prints as \x01.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            std::fputs("\\\\", stdout);
            break;
        case '"':
            std::fputs("\\\"", stdout);
            break;
        case '\n':
            std::fputs("\\n", stdout);
            break;
        case '\r':
            std::fputs("\\r", stdout);
            break;
        case '\t':
            std::fputs("\\t", stdout);
            break;
        default:
            if (c < 32)
                std::printf("\\x%02x", c);
            else
                std::putchar(c);
        }
    }
    std::putchar('"');
}

void printName(const JX::TString& name)
{
    // Printed by length, so the name is written in full even if it holds a zero byte.
    std::fwrite(name.data(), 1, name.length(), stdout);
}

// Prints one line per reader event and always answers true so that parsing goes on.
class EventPrinter : public JX::SimpleXML {
public:
    bool documentEnd() override
    {
        std::puts("document-end");
        return true;
    }

    bool elementStart(const JX::TString& name, JX::StringPairs& attributes) override
    {
        // When the start is refused, nothing is printed but the element is not an error.
        if (!acceptStart(name, attributes))
            return true;
        std::fputs("start ", stdout);
        printName(name);
        for (size_t i = 0; i < attributes.count(); ++i) {
            std::putchar(' ');
            printName(attributes.at(i).key);
            std::putchar('=');
            printQuoted(attributes.at(i).value);
        }
        std::putchar('\n');
        return true;
    }

    bool elementEnd(const JX::TString& name) override
    {
        if (!acceptEnd(name))
            return true;
        std::fputs("end ", stdout);
        printName(name);
        std::putchar('\n');
        return true;
    }

    bool text(const JX::TString& text) override
    {
        // Text inside an inactive section is dropped the same way.
        if (!isActive())
            return true;
        std::fputs("text ", stdout);
        printQuoted(text);
        std::putchar('\n');
        return true;
    }
};

bool parseScreen(const char* text, int& width, int& height)
{
    char* end = nullptr;
    // For "1024x768", w is 1024 and end stops at 'x'; then h is 768 and end must reach the
    // terminator, so "1024x768px", "1024x" and "0x768" are all refused.
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A pixels-per-inch class from 1 to 10000.
bool parseDensity(const char* text, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 1 || number > 10000)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

int ToolCommands::xml(int argc, char** argv)
{
    bool keepSpaces = false;
    int width = 1024;
    int height = 768;
    int density = 240;
    int i = 0;
    // Options are read only until the first argument without "--"; an option placed after the file
    // is left over and fails the single-file check below.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--keep-spaces") == 0) {
            keepSpaces = true;
        } else if (std::strcmp(option, "--screen") == 0) {
            // The bounds check comes before ++i so that a trailing "--screen" without a value is
            // refused rather than read past argv.
            if (i + 1 >= argc || !parseScreen(argv[++i], width, height))
                return fail("xml: --screen needs WIDTHxHEIGHT (1 to 16384 each)");
        } else if (std::strcmp(option, "--density") == 0) {
            if (i + 1 >= argc || !parseDensity(argv[++i], density))
                return fail("xml: --density needs a whole number from 1 to 10000");
        } else {
            return fail("xml: unknown option %s", option);
        }
    }
    // Exactly one argument must remain after the options.
    if (i + 1 != argc)
        return fail("xml: give exactly one file");
    const char* path = argv[i];
    JX::TString text;
    if (!JX::readFileBytes(path, text))
        return fail("xml: cannot read %s", path);

    // Without options the screen is 1024x768 at density 240.
    const ScreenOption screen(JX::ScreenMetrics::forWindow(width, height, density));
    JX::ConditionSource::install(&screen);
    EventPrinter printer;
    printer.setKeepWhitespace(keepSpaces);
    const bool parsed = printer.unsealAndParse(text);
    // Uninstalled before any return, since the installed object lives only in this function.
    JX::ConditionSource::install(nullptr);
    if (!parsed)
        return fail("xml: %s is damaged (checksum or compressed body does not match)", path);
    // Output errors held in the stdout buffer show only on flush, and then the command fails.
    return std::fflush(stdout) == 0 ? 0 : fail("xml: cannot write the output");
}
