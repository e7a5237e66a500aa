/*
 * Tests Resources, a registry that reads XML resource lists into named entries, each with a path,
 * a kind and up to eight parameters. Each entry's object is created on its first acquire through
 * the kinds registered as types. FakeTexture and FakeFont record what they are given, so the tests
 * can check loading, purging, failed loads, restore, parameters taken from sections, down-scaling
 * for designed_for and rereading a list once the viewport is known. Run-time adds and conditional
 * sections are covered as well. SetUp points the resource slot at a temporary folder that holds
 * the files the lists name.
 */
#include "support/TempFolder.h"

#include "core/NameHash.h"
#include "core/SmartPointer.h"
#include "data/Movie.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JX;

namespace {

// A stand-in object: remembers its file's bytes and parameters.
struct FakeTexture : RefCounting {
    // Matched against each entry's kind: acquiring a texture entry as FakeFont gives null.
    static constexpr int resourceKind = ResourceKind_Texture;
    // Counts load calls across all instances; SetUp resets it to zero.
    static inline int loads = 0;

    explicit FakeTexture(uint32_t) {}
    void setParameters(const ResourceParameters& given) { parameters = given; }
    bool load(FileData& file)
    {
        ++loads;
        contents.assign(file.contents());
        // A file whose contents are exactly "broken" fails to load.
        return !contents.equals("broken");
    }
    // hasData and releaseDeviceData let the tests see restore() fill the same object again.
    bool hasData() const { return !contents.empty(); }
    void releaseDeviceData() { contents.clear(); }

    ResourceParameters parameters;
    TString contents;
};

struct FakeFont : RefCounting {
    static constexpr int resourceKind = ResourceKind_Font;
    explicit FakeFont(uint32_t) {}
    void setParameters(const ResourceParameters&) {}
    bool load(FileData&) { return true; }
    bool hasData() const { return true; }
    void releaseDeviceData() {}
};

class ResourcesTest : public ::testing::Test {
protected:
    TempFolder folder;
    Resources registry;
    std::vector<std::string> loadedNames;

    void SetUp() override
    {
        // The resource slot belongs to the shared PathBuilder instance, so each test points it at
        // its own folder first.
        PathBuilder::instance().setDirectory(PathBuilder::Slot_Resources, folder.path().c_str());
        registry.registerKind<FakeTexture>();
        registry.registerKind<FakeFont>();
        for (const char* name : {"cards.png", "felt.png", "broken.png", "title.ttf", "intro.mp4"})
            writeFile(folder / name, name == std::string("broken.png") ? "broken" : name);
        FakeTexture::loads = 0;
    }

    // The width and height are the viewport that designed_for scaling is measured against;
    // 1024x768 by default.
    bool define(const std::string& xml, int width = 1024, int height = 768)
    {
        TString text(xml.c_str());
        return registry.define(text, width, height);
    }

    // Returns the entry's parameter value, or the empty string when the entry or the parameter is
    // missing, so checks need no null tests.
    const TString& parameter(const char* resource, const char* name)
    {
        const Resource* entry = registry.find(nameHash(resource));
        const ResourceParameter* found = entry ? entry->parameters().find(nameHash(name)) : nullptr;
        return found ? found->value : TString::emptyString();
    }
};

} // namespace

TEST_F(ResourcesTest, ItemsAreNamedByIdOrByTheFileNameUpToItsFirstDot)
{
    // Cards.PNG gives the name Cards, with the stored path expected as cards.png. An id replaces
    // the file-derived name, and items whose file is missing or that sit outside a section are not
    // added.
    ASSERT_TRUE(define("<res><textures><item value='Cards.PNG'/><item id='table' value='felt.png'/>"
                       "<item value='missing.png'/></textures>"
                       "<fonts><item value='title.ttf'/></fonts><movies><item value='intro.mp4'/></movies>"
                       "<item value='felt.png'/></res>"));
    ASSERT_EQ(registry.count(), 4u) << "the missing file and the item outside a section are left out";
    const Resource* cards = registry.find(nameHash("Cards"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(std::string(cards->path().c_str()), folder / "cards.png");
    EXPECT_NE(registry.find(nameHash("table")), nullptr);
    EXPECT_EQ(registry.find(nameHash("missing")), nullptr);
    EXPECT_EQ(registry.acquire<FakeFont>(nameHash("table")), nullptr) << "a texture is not a font";
    EXPECT_NE(registry.acquire<FakeFont>(nameHash("title")), nullptr);
    // Movie entries are acquired as Movie objects that carry the entry's path.
    const Movie* movie = registry.acquire<Movie>(nameHash("intro"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(std::string(movie->path().c_str()), folder / "intro.mp4");
}

TEST_F(ResourcesTest, AcquireLoadsOnceAndRaisesTheCallbackOnce)
{
    struct Listener {
        std::vector<uint32_t> loaded;
        // Records the hash of each entry the registry reports as loaded.
        void onLoaded(Resource* entry) { loaded.push_back(entry->hash()); }
    } listener;
    registry.setLoadedCallback(Closure_1<Resource*>(&listener, &Listener::onLoaded));
    // An alias whose target is absent is not added.
    ASSERT_TRUE(define("<res><textures><item value='cards.png'/><alias id='deck' value='cards'/>"
                       "<alias id='nothing' value='absent'/></textures></res>"));
    FakeTexture* first = registry.acquire<FakeTexture>(nameHash("cards"));
    FakeTexture* second = registry.acquire<FakeTexture>(nameHash("cards"));
    FakeTexture* aliased = registry.acquire<FakeTexture>(nameHash("deck"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, aliased);
    // Three acquires, one of them through the alias, share a single object and a single load, and
    // the callback fires once.
    EXPECT_EQ(FakeTexture::loads, 1);
    EXPECT_EQ(listener.loaded, std::vector<uint32_t>{nameHash("cards")});
    EXPECT_STREQ(first->contents.c_str(), "cards.png");
    EXPECT_EQ(registry.find(nameHash("nothing")), nullptr);
}

TEST_F(ResourcesTest, AliasSharesTheParametersOfItsTarget)
{
    ASSERT_TRUE(define("<res><textures><item value='cards.png'><param id='loop' value='1'/></item>"
                       "<alias id='deck' value='cards'/></textures></res>"));
    // The alias has no params of its own yet finds its target's loop parameter.
    const ResourceParameter* loop = registry.find(nameHash("deck"))->parameters().find(nameHash("loop"));
    ASSERT_NE(loop, nullptr);
    EXPECT_STREQ(loop->value.c_str(), "1");
}

TEST_F(ResourcesTest, PurgeUnloadsOnlyWhatNobodyElseHolds)
{
    ASSERT_TRUE(define("<res><textures><item value='cards.png'/><item value='felt.png'/></textures></res>"));
    // The SmartPointer adds a reference beyond the registry's own, and purge honours that
    // reference.
    SmartPointer<FakeTexture> held(registry.acquire<FakeTexture>(nameHash("felt")));
    registry.acquire<FakeTexture>(nameHash("cards"));
    // purge drops objects that only the registry holds: cards goes, felt stays until held is
    // reset.
    registry.purge();
    EXPECT_EQ(registry.find(nameHash("cards"))->object(), nullptr);
    EXPECT_EQ(registry.find(nameHash("felt"))->object(), held.get());
    held.reset();
    registry.purge();
    EXPECT_EQ(registry.find(nameHash("felt"))->object(), nullptr);
    EXPECT_NE(registry.acquire<FakeTexture>(nameHash("cards")), nullptr) << "a purged entry loads again";
}

TEST_F(ResourcesTest, FailedLoadLeavesTheEntryUnloadedAndRestoreReloads)
{
    ASSERT_TRUE(define("<res><textures><item value='broken.png'/><item value='cards.png'/></textures></res>"));
    EXPECT_EQ(registry.acquire<FakeTexture>(nameHash("broken")), nullptr);
    EXPECT_EQ(registry.find(nameHash("broken"))->object(), nullptr);
    // A failed load keeps no object, so each acquire tries the file again, and loads counts both
    // tries.
    EXPECT_EQ(registry.acquire<FakeTexture>(nameHash("broken")), nullptr) << "tried again, fails again";
    EXPECT_EQ(FakeTexture::loads, 2);

    FakeTexture* texture = registry.acquire<FakeTexture>(nameHash("cards"));
    ASSERT_NE(texture, nullptr);
    // Releasing device data keeps the same object, and restore refills it from its file.
    registry.find(nameHash("cards"))->releaseDeviceData();
    EXPECT_FALSE(texture->hasData());
    EXPECT_TRUE(registry.find(nameHash("cards"))->restore());
    EXPECT_STREQ(texture->contents.c_str(), "cards.png");
}

TEST_F(ResourcesTest, SectionParametersApplyToEveryItemAndEndWithTheSection)
{
    // A param placed directly in a section applies to each later item in that section, and an
    // item's own param overrides it. A new section of the same kind starts with no pending params.
    ASSERT_TRUE(define("<res><textures><param id='filter' value='linear'/><item value='cards.png'>"
                       "<param id='wrap' value='repeat'/><param id='filter' value='nearest'/></item>"
                       "<item value='felt.png'/></textures>"
                       "<textures><item id='later' value='cards.png'/></textures></res>"));
    EXPECT_STREQ(parameter("cards", "filter").c_str(), "nearest");
    EXPECT_STREQ(parameter("cards", "wrap").c_str(), "repeat");
    EXPECT_STREQ(parameter("felt", "filter").c_str(), "linear");
    EXPECT_TRUE(parameter("felt", "wrap").empty()) << "an item's own parameter stays with it";
    EXPECT_TRUE(parameter("later", "filter").empty()) << "pending parameters end with their section";
    const ResourceParameter* filter = registry.find(nameHash("felt"))->parameters().find(nameHash("filter"));
    ASSERT_NE(filter, nullptr);
    // valueHash holds nameHash of the value text, so the value can be compared without string
    // work.
    EXPECT_EQ(filter->valueHash, nameHash("linear"));
}

TEST_F(ResourcesTest, NinthParameterIsDropped)
{
    std::string xml = "<res><textures><item value='cards.png'>";
    // Nine params are given, p0 to p8; eight fit, and p8, the ninth, is not stored.
    for (int i = 0; i < 9; ++i)
        xml += "<param id='p" + std::to_string(i) + "' value='" + std::to_string(i) + "'/>";
    ASSERT_TRUE(define(xml + "</item></textures></res>"));
    EXPECT_STREQ(parameter("cards", "p7").c_str(), "7");
    EXPECT_TRUE(parameter("cards", "p8").empty());
}

TEST_F(ResourcesTest, DesignedForScalesTexturesToTheViewport)
{
    struct Case {
        const char* value;
        int width;
        int height;
        const char* downScale;
    };
    // down_scale is expected as the smaller of design width over viewport width and design height
    // over viewport height, dropping fractions. For example, 4096,1536 on 1024x768 gives min(4, 2)
    // = 2, and 2048,1536 on 4096x3072 gives 0. A value that is not two numbers gives 1.
    const Case cases[] = {{"2048,1536", 1024, 768, "2"},
                          {"2048,1536", 1920, 1080, "1"},
                          {"2048,1536", 4096, 3072, "0"},
                          {"4096,1536", 1024, 768, "2"},
                          {"junk", 1024, 768, "1"},
                          {"2048,x", 1024, 768, "1"}};
    for (const Case& c : cases) {
        // clear empties the registry so each case defines cards anew.
        registry.clear();
        ASSERT_TRUE(define(std::string("<res><textures><designed_for value='") + c.value +
                               "'/><item value='cards.png'/></textures></res>",
                           c.width, c.height));
        EXPECT_STREQ(parameter("cards", "down_scale").c_str(), c.downScale)
            << c.value << " on " << c.width << "x" << c.height;
    }
}

TEST_F(ResourcesTest, AListReadBeforeTheViewportIsReadAgainForItOnlyWhenAnEntryIsScaledForIt)
{
    struct Case {
        const char* name;
        const char* section;
        const char* downScaleAfter;
        bool readAgain;
    };
    const Case cases[] = {
        {"scaled for the viewport", "<designed_for value='2048,1536'/>", "2", true},
        {"nothing depends on the viewport", "", "", false},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, reading res.xml from the slot folder.
        Resources early;
        early.registerKind<FakeTexture>();
        writeFile(folder / "res.xml", std::string("<res><textures>") + c.section + "<item value='cards.png'/></textures></res>");
        // The list is read first with a 0x0 viewport and then with 1024x768. It is expected to be
        // read again only when an entry used designed_for, and that rereading drops the object
        // already loaded.
        ASSERT_TRUE(early.loadDefinitions(0, 0)) << c.name;
        ASSERT_NE(early.acquire(nameHash("cards")), nullptr) << c.name;
        ASSERT_TRUE(early.loadDefinitions(1024, 768)) << c.name;
        const Resource* entry = early.find(nameHash("cards"));
        ASSERT_NE(entry, nullptr) << c.name;
        const ResourceParameter* downScale = entry->parameters().find(nameHash("down_scale"));
        EXPECT_STREQ(downScale ? downScale->value.c_str() : "", c.downScaleAfter) << c.name;
        EXPECT_EQ(entry->object() == nullptr, c.readAgain) << c.name << ": what was loaded stays unless read again";
        // res.xml is emptied, yet cards survives the third call: once the list has been read for a
        // non-zero viewport, later calls do not read it again.
        writeFile(folder / "res.xml", "<res/>");
        EXPECT_TRUE(early.loadDefinitions(1920, 1080)) << c.name;
        EXPECT_NE(early.find(nameHash("cards")), nullptr) << c.name << ": read once for a known viewport";
    }
}

TEST_F(ResourcesTest, RunTimeAddKeepsTheFirstNameAndNeedsAReadableFile)
{
    // The first add of a name wins and a file that cannot be read is not added; the Song add is
    // not counted either, which leaves one entry.
    registry.add("photo", (folder / "cards.png").c_str(), ResourceKind_Texture);
    registry.add("photo", (folder / "felt.png").c_str(), ResourceKind_Texture);
    registry.add("ghost", (folder / "ghost.png").c_str(), ResourceKind_Texture);
    registry.add("song", (folder / "felt.png").c_str(), ResourceKind_Song);
    ASSERT_EQ(registry.count(), 1u);
    EXPECT_STREQ(registry.acquire<FakeTexture>(nameHash("photo"))->contents.c_str(), "cards.png");
}

TEST_F(ResourcesTest, ConditionalSectionsHideItems)
{
    // Items inside an os section whose value is '!desktop' are expected to be left out on the
    // platform the tests run on, while items after the section are kept.
    ASSERT_TRUE(define("<res><textures><os value='!desktop'><item value='felt.png'/></os>"
                       "<item value='cards.png'/></textures></res>"));
    EXPECT_EQ(registry.find(nameHash("felt")), nullptr);
    EXPECT_NE(registry.find(nameHash("cards")), nullptr);
}
