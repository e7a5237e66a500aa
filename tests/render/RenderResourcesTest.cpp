// The render kinds in the resource registry: a resource list with a texture
// and a font hands both out by name, loaded with their parameters.
#include "RecordingTest.h"

#include "core/NameHash.h"
#include "core/TString.h"
#include "data/Resources.h"
#include "render/Font.h"
#include "render/FreeTypeLibrary.h"
#include "render/RenderResources.h"
#include "render/Texture2D.h"

#include <string>

namespace {

// Every test starts from an empty registry with the render kinds registered, on top of the fresh
// recording context the base fixture made.
class RenderResourcesTest : public RecordingTest {
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        // Clearing first keeps entries left by earlier tests out of the counts, such as the two
        // items checked below.
        JX::Resources::instance().clear();
        JX::registerRenderResources();
    }

    void TearDown() override
    {
        // The objects give their textures back through the context.
        JX::Resources::instance().clear();
        // The base teardown runs last because it destroys the context, which the clear above still
        // needs.
        RecordingTest::TearDown();
    }

    static bool define(const std::string& list)
    {
        JX::TString text(list.c_str());
        // Answers whether the registry accepted the whole list; the string is wrapped in a TString
        // because that is what define takes.
        return JX::Resources::instance().define(text, 1024, 768);
    }
};

const std::string picture = std::string(TOLVIK_FIXTURES) + "/images/rgba_3x2.png";
const std::string fontFile = std::string(TOLVIK_FONTS_DIR) + "/DejaVuSans.ttf";

TEST_F(RenderResourcesTest, AResourceListHandsOutItsTextureAndFont)
{
    // One texture item with premultiply set and one font item with size and colour; the checks
    // below see each parameter arrive on the loaded object.
    ASSERT_TRUE(define("<res><textures><item id='felt' value='" + picture
        + "'><param id='premultiply' value='true'/></item></textures>"
          "<fonts><item id='title' value='"
        + fontFile
        + "'><param id='size' value='30'/><param id='color' value='#ffcc00ff'/></item></fonts></res>"));
    JX::Resources& registry = JX::Resources::instance();
    // Two items, one of each kind, make two entries.
    ASSERT_EQ(registry.count(), 2u);

    JX::Texture2D* texture = registry.acquire<JX::Texture2D>(JX::nameHash("felt"));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isValid());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_TRUE(texture->isPremultiplied()) << "the item's parameter reached the texture";

    JX::Font* font = registry.acquire<JX::Font>(JX::nameHash("title"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isValid());
    EXPECT_EQ(font->size(), 30);
    EXPECT_TRUE(font->isColourMode());

    // A second acquire of the same id answers the pointer from the first, not a new load.
    EXPECT_EQ(registry.acquire<JX::Texture2D>(JX::nameHash("felt")), texture)
        << "loaded once, handed out again";
    // An acquire matches both the id and the kind: a texture's id asked for as a font, or a font's
    // id asked for as a texture, answers null.
    EXPECT_EQ(registry.acquire<JX::Font>(JX::nameHash("felt")), nullptr) << "a texture is no font";
    EXPECT_EQ(registry.acquire<JX::Texture2D>(JX::nameHash("title")), nullptr) << "a font is no texture";

    // Purge drops the objects no one else holds but keeps their entries, so find still answers an
    // entry whose object is null; the FreeType user count falling to 0 shows the font let go of
    // the library.
    registry.purge();
    EXPECT_EQ(registry.find(JX::nameHash("felt"))->object(), nullptr) << "nobody else held them";
    EXPECT_EQ(registry.find(JX::nameHash("title"))->object(), nullptr);
    EXPECT_EQ(JX::FreeTypeLibrary::users(), 0);
}

TEST_F(RenderResourcesTest, FilesThatDoNotLoadAreHandedOutAsNothing)
{
    // A truncated PNG listed as a texture and a valid PNG listed as a font: define accepts both
    // entries, but neither loads.
    const std::string damaged = std::string(TOLVIK_FIXTURES) + "/images/truncated.png";
    ASSERT_TRUE(define("<res><textures><item id='torn' value='" + damaged
        + "'/></textures><fonts><item id='picture' value='" + picture + "'/></fonts></res>"));
    JX::Resources& registry = JX::Resources::instance();
    EXPECT_EQ(registry.acquire<JX::Texture2D>(JX::nameHash("torn")), nullptr);
    EXPECT_EQ(registry.acquire<JX::Font>(JX::nameHash("picture")), nullptr) << "a PNG is no font file";
    // The entry that failed stays in the registry with no object.
    EXPECT_EQ(registry.find(JX::nameHash("picture"))->object(), nullptr);
}

} // namespace
