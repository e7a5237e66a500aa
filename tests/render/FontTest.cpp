// Fonts with the real DejaVu Sans against the recording driver: loading,
// the atlas, measuring, wrapping, kerning, tabs, non-ASCII glyphs, colour
// modes and drawing in batches.
#include "FontFiles.h"
#include "RecordingTest.h"

#include "core/NameHash.h"
#include "render/Font.h"
#include "render/FreeTypeLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Each test reads the DejaVu Sans bytes into bytes_ and loads fonts from them; width() lays text
// out in measuring mode and returns the widest line.
class FontTest : public RecordingTest {
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        bytes_ = fontFile();
        // fontFile returns an empty vector when the file cannot be opened, so an empty bytes_
        // means the font is missing and every later step would fail.
        ASSERT_FALSE(bytes_.empty()) << "the build copies the DejaVu fonts into its resource folder";
    }

    // Each option becomes a resource parameter keyed by the hash of its name and is set before
    // load, so it shapes the atlas load builds; a failed load yields nullptr, which several tests
    // count on.
    std::unique_ptr<JX::Font> load(std::initializer_list<std::pair<const char*, const char*>> options = {})
    {
        auto font = std::make_unique<JX::Font>(JX::nameHash("test"));
        JX::ResourceParameters parameters;
        for (const auto& [key, value] : options)
            parameters.set(JX::nameHash(key), value);
        font->setParameters(parameters);
        if (!font->load(bytes_.data(), bytes_.size()))
            return nullptr;
        return font;
    }

    static float width(JX::Font& font, const char* text)
    {
        float widest = 0;
        // A maxWidth of 0 means no wrapping, so the widest line is the whole text; measuring mode
        // records no draw calls.
        font.drawText(text, 0, true, &widest, 0);
        return widest;
    }

    // Tests may shrink, clear or overwrite this buffer; the shared-copy test zeroes it after
    // loading to show the font no longer reads it.
    std::vector<uint8_t> bytes_;
};

TEST_F(FontTest, LoadsAtOneAndAHalfTimesTheSizeIntoAnAtlas)
{
    const auto font = load();
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->isValid());
    // A default font is size 18 with an 18-pixel line, but its glyphs are rendered at 1.5 times
    // that, 27 pixels, and drawn at glyphScale.
    EXPECT_EQ(font->size(), 18);
    EXPECT_FLOAT_EQ(font->lineHeight(), 18.0f);
    EXPECT_EQ(font->atlasWidth(), 256) << "next power of two of 10 × 18";
    EXPECT_EQ(font->atlasHeight(), 256) << "every glyph fits the square it starts as";
    ASSERT_NE(font->asciiGlyph('H'), nullptr);
    const JX::Glyph_TextGL& h = *font->asciiGlyph('H');
    EXPECT_EQ(h.texture, font->atlasTexture());
    EXPECT_EQ(h.codePoint, uint32_t('H'));
    // DejaVu Sans 'H' advances 0.752 em: about 20 pixels at 27, drawn at 2/3.
    EXPECT_NEAR(h.advance, 20.0f * JX::Font::glyphScale, 1.0f);
    EXPECT_NEAR(h.height, 20.0f * JX::Font::glyphScale, 1.5f) << "cap height of about 0.73 em at 27 pixels";
    // Codes 31 and 128 lie outside the glyphs the atlas holds, so asciiGlyph returns null for
    // both.
    EXPECT_EQ(font->asciiGlyph(31), nullptr);
    EXPECT_EQ(font->asciiGlyph(128), nullptr);
}

TEST_F(FontTest, SizesWhoseAtlasWouldPass2048Fail)
{
    const struct {
        const char* size;
        bool loads;
    } cases[] = {{"204", true}, {"210", false}, {"0", false}, {"-5", false}};
    // Each font is destroyed at the end of its iteration, so the library count starts at 0 every
    // time: 1 while a loaded font lives, 0 when a failed load gave its use back.
    for (const auto& c : cases) {
        const auto font = load({{"size", c.size}});
        EXPECT_EQ(font != nullptr, c.loads) << "size " << c.size;
        EXPECT_EQ(JX::FreeTypeLibrary::users(), c.loads ? 1 : 0) << "size " << c.size;
    }
}

TEST_F(FontTest, DamagedFontFilesFail)
{
    // A 200-byte head of the file and an empty buffer both fail, and neither leaves a library use
    // behind.
    bytes_.resize(200);
    EXPECT_FALSE(load());
    bytes_.clear();
    EXPECT_FALSE(load());
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 0);
}

TEST_F(FontTest, TheFreeTypeLibraryLivesWhileAnyFontIsLoaded)
{
    auto first = load();
    auto second = load();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 2);
    // Releasing device data invalidates the font and gives back its library use; a second release
    // must not take the other font's use.
    first->releaseDeviceData();
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 1);
    first->releaseDeviceData();
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 1) << "releasing twice drops one use only";
    // Destroying the second font gives back the last use, so the library count reaches 0.
    second.reset();
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 0);
}

TEST_F(FontTest, MeasuresWithKerningUnlessTheAdvanceIsFixed)
{
    const auto font = load();
    ASSERT_TRUE(font);
    const float a = font->measureText("A", 0, false), v = font->measureText("V", 0, false);
    const float av = font->measureText("AV", 0, false);
    // The kerned pair must measure at least half a pixel narrower than its two letters measured
    // apart.
    EXPECT_LT(av, a + v - 0.5f) << "A and V are kerned together";
    EXPECT_FLOAT_EQ(width(*font, "AV"), av) << "drawing lays out the same way";

    // The text scale multiplies measurements; it is set back to 1 before the fixed-advance checks,
    // which would otherwise read 40 and 60.
    font->setTextScale(2.0f);
    EXPECT_FLOAT_EQ(font->measureText("AV", 0, false), 2.0f * av);
    font->setTextScale(1.0f);

    // A fixed advance of 10 gives every character 10 pixels and drops kerning: 'AV' is 20 and
    // 'AVA' is 30.
    font->setFixedAdvance(10.0f);
    EXPECT_FLOAT_EQ(font->measureText("AV", 0, false), 20.0f);
    EXPECT_FLOAT_EQ(width(*font, "AVA"), 30.0f);
}

TEST_F(FontTest, MeasuringStopsAtLimitsControlsAndBlanks)
{
    const auto font = load();
    ASSERT_TRUE(font);
    // Every case must measure exactly like 'Hello': measuring stops at the character limit, a line
    // feed, a blank when asked and a tab of width 0, and a glyph not yet rendered adds nothing.
    const float hello = font->measureText("Hello", 0, false);
    const struct {
        const char* name;
        const char* text;
        int maxCharacters;
        bool stopAtSpace;
        float expected;
    } cases[] = {
        {"the end", "Hello", 0, false, hello},
        {"the character limit", "Hello world", 5, false, hello},
        {"a line feed", "Hello\nworld", 0, false, hello},
        {"a blank when asked", "Hello world", 0, true, hello},
        {"a tab of width 0", "Hello\tworld", 0, false, hello},
        {"an unknown non-ASCII character adds nothing", "Hel\xC3\xA9lo", 0, false, hello},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(font->measureText(c.text, c.maxCharacters, c.stopAtSpace), c.expected) << c.name;
    EXPECT_GT(font->measureText("Hello world", 0, false), hello) << "blanks count without stopAtSpace";
}

TEST_F(FontTest, WrapsWordsThatDoNotFitOntoTheNextLine)
{
    const auto font = load();
    ASSERT_TRUE(font);
    // At text scale 1.5 a line is 18 × 1.5 = 27 pixels; drawText returns the height of the lines
    // it lays out.
    font->setTextScale(1.5f);
    const float line = 18.0f * 1.5f;
    // first is 'Hello' with its blank; a width halfway between it and the whole text fits the
    // first word only, so 'world' wraps to a second line.
    const float first = font->measureText("Hello ", 0, false),
                whole = font->measureText("Hello world", 0, false);
    const struct {
        const char* name;
        float maxWidth, maxHeight;
        float height;
    } cases[] = {
        {"no wrapping", 0, 0, line},
        {"room for everything", whole + 1, 0, line},
        {"room for the first word and blank only", (first + whole) / 2, 0, 2 * line},
        {"a height limit stops at the wrap", (first + whole) / 2, line, 2 * line},
    };
    for (const auto& c : cases) {
        font->setOrigin(100, 50);
        float widest = -1;
        // With maxHeight set to one line the expected height is still 2 × 27, the height reached
        // at the wrap.
        EXPECT_FLOAT_EQ(font->drawText("Hello world", c.maxWidth, true, &widest, c.maxHeight), c.height)
            << c.name;
        // widest never exceeds the width limit, or the whole text when nothing wraps, allowing
        // 0.01 for rounding.
        EXPECT_LE(widest, std::max(c.maxWidth, whole) + 0.01f) << c.name;
    }
    float lines = 0;
    // One pixel short of 'Hello a' wraps the 'a'; the widest line is then 'Hello' alone, without
    // its trailing blank.
    font->drawText("Hello a", font->measureText("Hello a", 0, false) - 1, true, &lines, 0);
    EXPECT_FLOAT_EQ(lines, font->measureText("Hello", 0, false)) << "the blank at the wrap is no part of it";
    // A word with letters the font has not made yet still wraps the first time it is laid out.
    const auto fresh = load();
    ASSERT_TRUE(fresh);
    fresh->setTextScale(1.5f);
    // Measuring would count the unrendered é as 0, but drawing renders it during layout, so the
    // three é still wrap past first + 1.
    EXPECT_FLOAT_EQ(fresh->drawText("Hello \xC3\xA9\xC3\xA9\xC3\xA9", first + 1, true, nullptr, 0), 2 * line);
    float widest = 0;
    // Line feeds break lines without a width limit: three lines, the widest being 'abcd'.
    EXPECT_FLOAT_EQ(font->drawText("ab\nabcd\nabc", 0, true, &widest, 0), 3 * line);
    EXPECT_FLOAT_EQ(widest, font->measureText("abcd", 0, false)) << "the widest of the lines";
    // An empty string is one line of 27; a null text is no line at all.
    EXPECT_FLOAT_EQ(font->drawText("", 0, true, nullptr, 0), line) << "an empty text still has a line";
    EXPECT_FLOAT_EQ(font->drawText(nullptr, 0, true, nullptr, 0), 0.0f);
}

TEST_F(FontTest, TabsMoveToTheNextStopOnlyWithATabWidth)
{
    const auto plain = load();
    const auto tabbed = load({{"tab", "50"}});
    ASSERT_TRUE(plain && tabbed);
    const float b = plain->measureText("b", 0, false);
    // With a tab width of 50 a tab advances to the next multiple of 50, so '\tb' and 'b\tb' both
    // end at 50 + b because 'b' is narrower than a stop.
    EXPECT_FLOAT_EQ(width(*plain, "\tb"), b) << "a tab of width 0 does nothing";
    EXPECT_FLOAT_EQ(width(*tabbed, "\tb"), 50 + b);
    EXPECT_FLOAT_EQ(width(*tabbed, "b\tb"), 50 + b) << "to the next stop, not a full stop further";
    EXPECT_FLOAT_EQ(tabbed->measureText("b\tb", 0, false), 50.0f) << "measuring ends at the stop";
    // take() empties the recorder so the count below sees only the lone tab's calls.
    recorder().take();
    plain->drawText("\t", 0, false, nullptr, 0);
    EXPECT_EQ(countCalls(recorder().take(), "drawArrays("), 0u) << "a tab alone draws nothing";
}

TEST_F(FontTest, NonAsciiGlyphsAreRenderedOnceOnFirstUse)
{
    const auto font = load();
    ASSERT_TRUE(font);
    // é has no glyph until something draws it, so measuring alone gives 0.
    EXPECT_FLOAT_EQ(font->measureText("\xC3\xA9", 0, false), 0.0f) << "not yet rendered";
    recorder().take();
    // Drawing é twice renders it once: one extra glyph and one new texture serve both occurrences.
    const float twice = width(*font, "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(font->extraGlyphCount(), 1u);
    EXPECT_EQ(countCalls(recorder().take(), "genTextures("), 1u) << "one texture for both";
    const float once = font->measureText("\xC3\xA9", 0, false);
    EXPECT_GT(once, 5.0f);
    EXPECT_FLOAT_EQ(twice, 2 * once);
    // The euro sign becomes a second extra glyph; é, already rendered, adds none.
    width(*font, "\xE2\x82\xAC\xC3\xA9"); // euro sign, then é again
    EXPECT_EQ(font->extraGlyphCount(), 2u);

    recorder().take();
    font->releaseDeviceData();
    // Release deletes one texture for the atlas plus one per extra glyph, 1 + 2 = 3.
    EXPECT_EQ(countCalls(recorder().take(), "deleteTextures("), 3u) << "the atlas and both glyph textures";
}

TEST_F(FontTest, ColourAndShadowOptionsChooseTheTexelFormatAndCellSize)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> options;
        const char* format;
        float extraCell; // in texels, before the 2/3 scale
    } cases[] = {
        {"alpha texels by default", {}, "GL_ALPHA", 0},
        {"a colour with alpha bakes RGBA", {{"color", "#ff000080"}}, "GL_RGBA", 0},
        {"a colour of alpha 0 stays alpha", {{"color", "#ff000000"}}, "GL_ALPHA", 0},
        {"premultiplied bakes RGBA", {{"premultiply", "true"}}, "GL_RGBA", 0},
        {"a shadow enlarges every cell", {{"color", "#ffffff"}, {"shadow", "#00000080"}}, "GL_RGBA", 2},
        {"a shadow of alpha 0 does not", {{"color", "#ffffff"}, {"shadow", "#00000000"}}, "GL_RGBA", 0},
    };
    // A default font gives the plain 'H' cell size the other cases are compared against.
    const auto reference = load();
    ASSERT_TRUE(reference);
    const float plainWidth = reference->asciiGlyph('H')->width;
    const float plainHeight = reference->asciiGlyph('H')->height;
    // Each case loads a fresh font with only its options and checks the level-0 atlas upload's
    // texel format and the cell growth; a visible shadow adds 2 texels to width and height, 2 ×
    // glyphScale on screen.
    for (const auto& c : cases) {
        recorder().take();
        auto font = std::make_unique<JX::Font>(1);
        JX::ResourceParameters parameters;
        for (const auto& [key, value] : c.options)
            parameters.set(JX::nameHash(key), value);
        font->setParameters(parameters);
        ASSERT_TRUE(font->load(bytes_.data(), bytes_.size())) << c.name;
        const Calls calls = recorder().take();
        // Matching the call text up to the format counts only level-0 uploads of that format.
        const std::string upload = "texImage2D(GL_TEXTURE_2D,0," + std::string(c.format) + ",";
        EXPECT_EQ(countCalls(calls, upload), 1u) << c.name;
        EXPECT_FLOAT_EQ(font->asciiGlyph('H')->width, plainWidth + c.extraCell * JX::Font::glyphScale)
            << c.name;
        EXPECT_FLOAT_EQ(font->asciiGlyph('H')->height, plainHeight + c.extraCell * JX::Font::glyphScale)
            << c.name;
    }
}

TEST_F(FontTest, ColourTextReadsMissingComponentsAs255)
{
    const auto font = load({{"color", "#10"}, {"end_color", "#102030"}});
    ASSERT_TRUE(font);
    // '#10' gives only red, so green, blue and alpha read as 255; end_color '#102030' lacks alpha,
    // which reads 255.
    EXPECT_EQ(std::vector<int>(font->colour(), font->colour() + 4), (std::vector<int> {0x10, 255, 255, 255}));
    EXPECT_EQ(std::vector<int>(font->endColour(), font->endColour() + 4),
        (std::vector<int> {0x10, 0x20, 0x30, 255}));
    const auto white = load({{"premultiply", "true"}});
    ASSERT_TRUE(white);
    EXPECT_EQ(std::vector<int>(white->colour(), white->colour() + 4), (std::vector<int> {255, 255, 255, 255}))
        << "premultiplied without a colour bakes white";
}

TEST_F(FontTest, AFailedAtlasUploadIsRetriedWithoutMipmaps)
{
    // Uploads of 256 × 256, 256 × 512 and 256 × 1024 are rejected, which covers the 256 × 256
    // atlas a default font makes, so its first upload fails.
    for (int height : {256, 512, 1024})
        recorder().rejectedUploads.insert({256, height});
    const auto font = load();
    ASSERT_TRUE(font);
    const Calls calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "texImage2D(GL_TEXTURE_2D,0,"), 2u) << "the atlas, then the retry";
    // The retry must be the only level-0 upload after the minifying filter is set to plain
    // GL_LINEAR, the filter without mipmaps.
    const auto retry = std::find(
        calls.begin(), calls.end(), "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR)");
    EXPECT_NE(retry, calls.end());
    EXPECT_EQ(countCalls({retry, calls.end()}, "texImage2D("), 1u) << "the retry comes after the plain filter";
}

TEST_F(FontTest, DrawsGlyphsInBatchesOfOneTexture)
{
    const auto font = load();
    ASSERT_TRUE(font);
    recorder().take();
    font->drawText("Hello", 0, false, nullptr, 0);
    Calls calls = recorder().take();
    EXPECT_EQ(countCalls(calls, "bindTexture(GL_TEXTURE_2D," + std::to_string(font->atlasTexture()) + ")"), 1u);
    EXPECT_EQ(countCalls(calls, "drawArrays("), 1u);
    // 'Hello' is five glyphs of two triangles, 5 × 6 = 30 vertices, drawn with the atlas bound
    // once and blending enabled once.
    EXPECT_EQ(countCalls(calls, "drawArrays(GL_TRIANGLES,0,30)"), 1u) << "two triangles per glyph";
    EXPECT_EQ(countCalls(calls, "enable(GL_BLEND)"), 1u);

    const std::string many(1100, 'x');
    font->drawText(many.c_str(), 0, false, nullptr, 0);
    calls = recorder().take();
    // A batch holds 1023 glyphs, 1023 × 6 = 6138 vertices; the other 77 glyphs give 77 × 6 = 462.
    EXPECT_EQ(countCalls(calls, "drawArrays(GL_TRIANGLES,0,6138)"), 1u) << "the 1024th glyph starts a new batch";
    EXPECT_EQ(countCalls(calls, "drawArrays(GL_TRIANGLES,0,462)"), 1u);

    font->drawText("a\xC3\xA9"
                   "a",
        0, false, nullptr, 0);
    calls = recorder().take();
    // The é between the two 'a' glyphs has its own texture, so the three glyphs become three
    // draws.
    EXPECT_EQ(countCalls(calls, "drawArrays("), 3u) << "a glyph texture of its own splits the batch";
    const auto firstDraw = std::find_if(calls.begin(), calls.end(),
        [](const std::string& call) { return call.rfind("drawArrays(", 0) == 0; });
    // Searching backwards from the first draw finds the last bind before it, which is the texture
    // that draw uses.
    const auto lastBind = std::find_if(std::make_reverse_iterator(firstDraw), calls.rend(),
        [](const std::string& call) { return call.rfind("bindTexture(", 0) == 0; });
    ASSERT_NE(lastBind, calls.rend());
    EXPECT_EQ(*lastBind, "bindTexture(GL_TEXTURE_2D," + std::to_string(font->atlasTexture()) + ")")
        << "the first batch is drawn with the atlas, although the new glyph's texture was bound meanwhile";

    font->drawText("Hello", 0, true, nullptr, 0);
    EXPECT_EQ(recorder().take(), Calls()) << "measuring draws nothing";
}

TEST_F(FontTest, FontsOfOneFileShareOneCopyOfIt)
{
    auto small = load({{"size", "18"}});
    auto large = load({{"size", "40"}});
    ASSERT_TRUE(small && large);
    ASSERT_NE(small->fileBytes(), nullptr);
    // Two sizes loaded from the same bytes share one file copy, as long as the file itself.
    EXPECT_EQ(small->fileBytes(), large->fileBytes());
    EXPECT_EQ(small->fileBytes()->length(), bytes_.size());

    const std::vector<uint8_t> bold = fontFile("DejaVuSans-Bold.ttf");
    JX::Font other(JX::nameHash("bold"));
    ASSERT_TRUE(other.load(bold.data(), bold.size()));
    EXPECT_NE(other.fileBytes(), small->fileBytes()) << "another file, another copy";

    // The face of the font that stays reads the shared copy: new glyphs still render.
    const float before = width(*large, "\xc3\xa9t\xc3\xa9");
    small.reset();
    // With the small font gone and the caller's buffer zeroed, the large font's face must still
    // read the shared copy, for glyphs already rendered and for new ones.
    bytes_.assign(bytes_.size(), 0);
    EXPECT_EQ(width(*large, "\xc3\xa9t\xc3\xa9"), before);
    EXPECT_GT(width(*large, "\xc3\xb1"), 0.0f) << "a glyph rendered after the other font went";
    large->releaseDeviceData();
    // Releasing the last font using the copy leaves fileBytes null.
    EXPECT_EQ(large->fileBytes(), nullptr);
}

TEST_F(FontTest, LoadsThroughAResourceEntry)
{
    const std::string path = std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans-Bold.ttf";
    // The entry loads the bold file from its path at size 30, whose atlas is 512 wide; restore
    // rebuilds it after releaseDeviceData, and purge must give back the library use.
    JX::TResource<JX::Font> entry(JX::nameHash("bold"), path.c_str());
    entry.parameters().set(JX::nameHash("size"), "30");
    ASSERT_TRUE(entry.load());
    ASSERT_NE(entry.typed(), nullptr);
    EXPECT_EQ(entry.typed()->size(), 30);
    EXPECT_EQ(entry.typed()->atlasWidth(), 512);
    entry.releaseDeviceData();
    EXPECT_FALSE(entry.typed()->isValid());
    EXPECT_TRUE(entry.restore());
    EXPECT_TRUE(entry.typed()->isValid());
    entry.purge();
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 0);
}

TEST_F(FontTest, TheAtlasGrowsInHeightUntilEveryGlyphFits)
{
    // The library is acquired directly for this face and dropped at the end, keeping the use count
    // balanced.
    FT_Library library = JX::FreeTypeLibrary::acquire();
    ASSERT_NE(library, nullptr);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes_.data(), FT_Long(bytes_.size()), 0, &face), 0);
    // Glyphs three times the size the atlas was planned for.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 81, 81), 0);
    JX::FontAtlas atlas;
    // build is told size 18, so the atlas starts at the 256 width of a default font; the width
    // stays and only the height grows to fit the 81-pixel glyphs.
    ASSERT_TRUE(atlas.build(face, JX::GlyphStyle {}, 18, JX::Font::glyphScale));
    EXPECT_EQ(atlas.width, 256);
    EXPECT_GT(atlas.height, 256);
    for (const JX::Glyph_TextGL& glyph : atlas.glyphs) {
        EXPECT_LE(glyph.t1, 1.0f) << glyph.codePoint;
        EXPECT_LE(glyph.s1, 1.0f) << glyph.codePoint;
    }
    // Cells never overlap.
    for (const JX::Glyph_TextGL& a : atlas.glyphs)
        for (const JX::Glyph_TextGL& b : atlas.glyphs)
            if (&a != &b && a.s1 > a.s0 && b.s1 > b.s0) {
                // Two cells are disjoint when one lies wholly left of, right of, above or below
                // the other; empty cells, with s1 not above s0, are skipped.
                EXPECT_TRUE(a.s1 <= b.s0 || b.s1 <= a.s0 || a.t1 <= b.t0 || b.t1 <= a.t0)
                    << a.codePoint << " and " << b.codePoint;
            }

    // At 900 pixels a glyph is wider than the 256-wide atlas, and growing the height cannot fit
    // it, so build fails.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 900, 900), 0);
    EXPECT_FALSE(atlas.build(face, JX::GlyphStyle {}, 18, JX::Font::glyphScale))
        << "glyphs wider than the atlas";
    // The face is done before drop gives back the library use it was created from.
    FT_Done_Face(face);
    JX::FreeTypeLibrary::drop();
}

} // namespace
