// Textures and fonts while the picture loader is on, against the recording driver: a PNG
// texture knows its size at once and uploads its pixels in a frame's slice or when it is
// bound first, whichever comes first; a font builds its atlas the same way.
#include "FontFiles.h"
#include "ImageFiles.h"
#include "RecordingTest.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/ScreenMetrics.h"
#include "render/Font.h"
#include "render/LevelCheck.h"
#include "render/PictureLoader.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace {

// Encodes a width by height PNG whose red and green channels follow x and y modulo 256 over a
// fixed blue of 9 and alpha of 128, so pictures of different sizes give different files.
Bytes pngOf(int width, int height)
{
    return encodePng(makeImage(width, height, [](int x, int y) { return Rgba {x % 256, y % 256, 9, 128}; }));
}

// The window's area fitted to the design (its virtual size at scale 1).
void fitWindow(int width, int height)
{
    JX::ScreenMetrics metrics = JX::ScreenMetrics::forWindow(width, height, 240);
    // The metrics are applied with the fit their aspect class picks, then the viewport is fitted
    // to the design aspect; the level tests below call this to change which mipmap level a draw
    // samples.
    JX::RAL::setScreenMetrics(metrics, metrics.fitToAspectClass());
    JX::RAL::fitViewport(JX::ScreenMetrics::designAspect, false);
}

// Every test starts with the loader on, the driver probed for non-power-of-two support and an
// empty recording; TearDown turns hold and loader off and restores the 1024 x 768 window, because
// the loader is one shared instance whose state would otherwise carry into the next test.
class PictureLoaderTest : public RecordingTest {
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        // Probed before the loader is enabled, so the probe's own driver calls are among those
        // take() discards just below.
        probeWith("GL_ARB_texture_non_power_of_two");
        loader().setEnabled(true);
        // Drops everything recorded so far, so each test's first take() holds only what the test
        // itself caused.
        recorder().take();
    }
    void TearDown() override
    {
        // Also after a failed assertion in a test that held it.
        loader().setHeld(false);
        loader().setEnabled(false);
        // The window the other tests assume, also after a failed assertion.
        fitWindow(1024, 768);
        RecordingTest::TearDown();
    }

    // The loader is a single process-wide instance, and every test reaches it through here.
    static JX::PictureLoader& loader() { return JX::PictureLoader::instance(); }
    // Runs the driver's probes with these extensions before anything is recorded: the probes
    // are not what these tests look at.
    static void probeWith(const char* extensions)
    {
        // The recording driver answers GL_EXTENSIONS with this string; isNonPowerOfTwoSupported is
        // called only to run the probe against it, and its result is not used here.
        recorder().strings[GL_EXTENSIONS] = extensions;
        JX::RAL::isNonPowerOfTwoSupported();
    }

    // The sizes of the uploads among the calls.
    static std::vector<std::pair<int, int>> uploads(const Calls& calls)
    {
        std::vector<std::pair<int, int>> sizes;
        for (const std::string& call : calls) {
            int width = 0, height = 0;
            // The level field is the literal 0, so only level-0 2D uploads match; %*[^,] skips the
            // internal format, then width and height are read. For
            // "texImage2D(GL_TEXTURE_2D,0,GL_RGBA,60,40,..." this gives (60, 40); calls for other
            // levels or other functions read fewer than two fields and are skipped.
            if (std::sscanf(call.c_str(), "texImage2D(GL_TEXTURE_2D,0,%*[^,],%d,%d", &width, &height) == 2)
                sizes.emplace_back(width, height);
        }
        return sizes;
    }

    // Waits until done says so, at most a minute (a stuck loader fails the test, not hangs it).
    template <typename Done> static bool waitFor(Done done)
    {
        // A steady clock, so a change of the wall clock during the wait cannot shorten or stretch
        // the minute.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            // Polls without sleeping: the check repeats as soon as this thread runs again, so a
            // decoded picture is noticed with little delay.
            std::this_thread::yield();
        }
        return true;
    }

    // Waits until the loader's thread has decoded the texture's picture.
    static void waitUntilDecoded(const JX::Texture& texture)
    {
        // ASSERT_TRUE inside a void helper returns only from the helper; the failure is still
        // recorded against the calling test, which then goes on.
        ASSERT_TRUE(waitFor([&texture] { return texture.isReadyToUpload(); })) << "the picture was never decoded";
    }

    // Loads the picture into a trilinear texture drawn at most at its made size, as the table's
    // pictures are.
    static void loadDrawnAtMostAtItsSize(JX::Texture& texture, const Bytes& png)
    {
        // A mipmapped filter gives the picture a chain of levels, which the level tests below need
        // so that the finest level kept can follow the window.
        JX::ResourceParameters options;
        options.set(JX::nameHash("filter"), "trilinear_mipmap");
        options.set(JX::nameHash("largest_scale"), "1");
        texture.setParameters(options);
        ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    }
};

TEST_F(PictureLoaderTest, ATextureKnowsItsSizeAtOnceAndUploadsWhenFirstBound)
{
    JX::Texture2D texture(1);
    JX::ResourceParameters options;
    // bilinear2x makes the texture report twice the picture's size: the 30 x 20 header gives 60 x
    // 40, and the upload at the first bind is 60 x 40 as well.
    options.set(JX::nameHash("filter"), "bilinear2x");
    texture.setParameters(options);
    const Bytes png = pngOf(30, 20);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_EQ(texture.width(), 60) << "the header's size, upscaled";
    EXPECT_EQ(texture.height(), 40);
    EXPECT_TRUE(texture.isPicturePending());
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "nothing is uploaded at load";

    // The bind comes before any uploadDecoded call, so the texture cannot rely on a slice and must
    // get its pixels on the spot.
    texture.bind();
    EXPECT_FALSE(texture.isPicturePending());
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{60, 40}}))
        << "bound before its slice: uploaded at once, waited for or decoded here";
    texture.bind();
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "once only";
    // The bind took the load off the loader's list, so no later slice uploads it a second time.
    EXPECT_EQ(loader().waitingCount(), 0u);
}

TEST_F(PictureLoaderTest, SlicesUploadWhatIsDecodedInTheOrderItCame)
{
    const Bytes first = pngOf(16, 8);
    const Bytes second = pngOf(8, 4);
    JX::Texture2D a(1);
    JX::Texture2D b(2);
    ASSERT_TRUE(a.load(JX::FileType_Png, first.data(), first.size()));
    ASSERT_TRUE(b.load(JX::FileType_Png, second.data(), second.size()));
    // Both loads wait in the order they were submitted: a first, then b.
    EXPECT_EQ(loader().waitingCount(), 2u);
    recorder().take();

    // Waiting for both decodes makes the order of the uploads below the order of submission, not
    // whichever decode finished first.
    waitUntilDecoded(a);
    waitUntilDecoded(b);
    EXPECT_EQ(loader().uploadDecoded(0.0), 1) << "a slice with no time left still uploads one";
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{16, 8}}));
    EXPECT_FALSE(a.isPicturePending());
    EXPECT_TRUE(b.isPicturePending());
    // A budget of 1000 would leave time for more, yet only b is left, so exactly one is uploaded.
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{8, 4}}));
    EXPECT_EQ(loader().uploadDecoded(1000.0), 0) << "nothing waits any more";
}

TEST_F(PictureLoaderTest, AMipmappedPictureComesWithItsLevels)
{
    JX::Texture2D texture(1);
    JX::ResourceParameters options;
    options.set(JX::nameHash("filter"), "default");
    texture.setParameters(options);
    // First level 1 drops the finest level: the 8 x 6 picture is uploaded from its 4 x 3 half,
    // then 2 x 1 and 1 x 1, as GL levels 0, 1 and 2.
    texture.setFirstLevel(1);
    const Bytes png = pngOf(8, 6);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    recorder().take();
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    std::vector<std::string> levels;
    for (const std::string& call : recorder().take()) {
        // uploads() reads level-0 calls only, so the levels are collected here: rfind at position
        // 0 tests that the call starts with texImage2D(, and the substring stops before the
        // border, format and type fields so only target, level, format and size are compared.
        if (call.rfind("texImage2D(", 0) == 0)
            levels.push_back(call.substr(0, call.find(",0,GL_RGBA,GL_UNSIGNED_BYTE")));
    }
    EXPECT_EQ(levels, (std::vector<std::string> {"texImage2D(GL_TEXTURE_2D,0,GL_RGBA,4,3",
                          "texImage2D(GL_TEXTURE_2D,1,GL_RGBA,2,1", "texImage2D(GL_TEXTURE_2D,2,GL_RGBA,1,1"}))
        << "made by the thread, uploaded one by one from the first level kept";
    // The reported width stays the picture's 8 even though level 1 was left out of the upload.
    EXPECT_EQ(texture.width(), 8);
}

TEST_F(PictureLoaderTest, WhileHeldOnlyWhatIsBoundIsDecoded)
{
    // Held, the loader's thread does not decode; only a bind makes a picture ready.
    loader().setHeld(true);
    const Bytes png = pngOf(16, 16);
    JX::Texture2D shown(1);
    JX::Texture2D later(2);
    ASSERT_TRUE(shown.load(JX::FileType_Png, png.data(), png.size()));
    ASSERT_TRUE(later.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_EQ(loader().uploadDecoded(1000.0), 0) << "the thread waits";
    shown.bind();
    EXPECT_EQ(uploads(recorder().take()).size(), 1u) << "decoded at once, here or by the thread";
    // later was never bound, so it stays undecoded while the hold lasts.
    EXPECT_FALSE(later.isReadyToUpload());

    // Releasing the hold lets the thread decode later, after which a slice uploads it.
    loader().setHeld(false);
    waitUntilDecoded(later);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
}

TEST_F(PictureLoaderTest, AHurriedLoadIsDecodedByTheThreadEvenWhileHeld)
{
    loader().setHeld(true);
    const Bytes png = pngOf(16, 16);
    // Two loads are submitted straight to the loader with a default shape; only the second is
    // hurried.
    const std::shared_ptr<JX::PictureLoad> waiting = loader().submit(png.data(), png.size(), false, 1, JX::TextureShape {});
    const std::shared_ptr<JX::PictureLoad> wanted = loader().submit(png.data(), png.size(), false, 1, JX::TextureShape {});
    ASSERT_TRUE(waiting && wanted);
    loader().hurry(*wanted);
    ASSERT_TRUE(waitFor([&wanted] { return loader().isDone(*wanted); })) << "the hurried load was never decoded";
    EXPECT_FALSE(loader().isDone(*waiting)) << "the others still wait for the hold to end";
    EXPECT_EQ(loader().take(*wanted, JX::TextureShape {}).levels.level(0).width, 16);
    // The unhurried load is cancelled so nothing of it stays on the shared loader's list for later
    // tests.
    loader().cancel(waiting);
}

TEST_F(PictureLoaderTest, ATextureLoadedBeforeTheContextIsDecodedWhileHeldAndUploadedInTheShapeTheContextTakes)
{
    struct Case {
        const char* name;
        const char* extensions;
        std::set<std::pair<int, int>> rejected;
        // The window once the context is there (before it, 1920 x 1080: every level kept).
        std::pair<int, int> window;
        std::pair<int, int> upload;
        int finestLevel;
    };
    // In the first case 12 is not a power of two, so the upload is padded to 16 x 16; in the
    // second the smaller window makes level 1 the finest, 12 halved to 6; in the third the level-0
    // shape guessed at load holds.
    const Case cases[] = {
        {"a driver without non-power-of-two sides: made again, padded", "", {{258, 258}}, {1920, 1080}, {16, 16}, 0},
        {"a smaller window: from the level it samples", "GL_ARB_texture_non_power_of_two", {}, {960, 640}, {6, 6}, 1},
        {"the shape guessed before the context holds", "GL_ARB_texture_non_power_of_two", {}, {1920, 1080}, {12, 12}, 0},
    };
    // The hold stays on through every case; the wait in the loop still requires each picture
    // decoded, so a texture loaded before the context is decoded despite the hold.
    loader().setHeld(true);
    const Bytes png = pngOf(12, 12);
    for (const Case& c : cases) {
        // Each case starts without a context and at 1920 x 1080, so the load has no driver to ask
        // and guesses its shape from that window.
        JX::RAL::destroyContext();
        fitWindow(1920, 1080);
        recorder().take();
        JX::Texture2D texture(1);
        ASSERT_NO_FATAL_FAILURE(loadDrawnAtMostAtItsSize(texture, png)) << c.name;
        EXPECT_TRUE(texture.isValid()) << c.name << ": it counts as loaded";
        EXPECT_EQ(recorder().take(), Calls()) << c.name << ": nothing of OpenGL before the context";
        ASSERT_TRUE(waitFor([&texture] { return texture.isReadyToUpload(); })) << c.name << ": not decoded while held";
        // The recording driver is told which upload sizes to refuse for this case before the
        // context exists.
        recorder().rejectedUploads = c.rejected;
        ASSERT_TRUE(JX::RAL::tryCreateContext(fakeWindow()));
        // The probe runs with this case's extensions after the context is created, so the upload
        // sees whether non-power-of-two sides are supported.
        probeWith(c.extensions);
        fitWindow(c.window.first, c.window.second);
        // Discards the context's own setup calls so only the upload is read below.
        recorder().take();
        EXPECT_EQ(loader().uploadDecoded(1000.0), 1) << c.name;
        const std::vector<std::pair<int, int>> sizes = uploads(recorder().take());
        ASSERT_FALSE(sizes.empty()) << c.name;
        EXPECT_EQ(sizes.front(), c.upload) << c.name;
        EXPECT_EQ(texture.finestLevel(), c.finestLevel) << c.name;
        EXPECT_NE(texture.name(), 0u) << c.name << ": the name came with the pixels";
    }
}

TEST_F(PictureLoaderTest, ATextureReleasedOrReloadedBeforeItsPixelsCameDropsThem)
{
    const Bytes png = pngOf(32, 32);
    {
        // gone is destroyed at the end of this block, before any slice, so its load must leave the
        // waiting list.
        JX::Texture2D gone(1);
        ASSERT_TRUE(gone.load(JX::FileType_Png, png.data(), png.size()));
    }
    JX::Texture2D reloaded(2);
    ASSERT_TRUE(reloaded.load(JX::FileType_Png, png.data(), png.size()));
    const Bytes smaller = pngOf(4, 4);
    // The second load replaces the first, so only the 4 x 4 picture stays waiting.
    ASSERT_TRUE(reloaded.load(JX::FileType_Png, smaller.data(), smaller.size()));
    EXPECT_EQ(loader().waitingCount(), 1u) << "the destroyed one and the first load left the list";
    recorder().take();
    // The bind uploads the replacement alone, 4 x 4, not the 32 x 32 first load.
    reloaded.bind();
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{4, 4}}));

    JX::Texture2D released(3);
    ASSERT_TRUE(released.load(JX::FileType_Png, png.data(), png.size()));
    // Releasing the device data before the pixels came leaves the texture invalid and takes its
    // load off the list, so the slice after it uploads nothing.
    released.releaseDeviceData();
    EXPECT_FALSE(released.isValid());
    EXPECT_FALSE(released.isPicturePending());
    EXPECT_EQ(loader().uploadDecoded(1000.0), 0);
}

TEST_F(PictureLoaderTest, TheThreadLeavesOutTheLevelsAsked)
{
    struct Case {
        const char* name;
        int width, height, leaveOut;
        int expectedWidth, expectedLevel;
    };
    // leaveOut drops that many of the finest levels: 64 halves to 32 then 16; an odd 63 halves to
    // 31 by integer division; with none left out level 0 is 64 wide.
    const Case cases[] = {
        {"one level", 64, 32, 1, 32, 1},
        {"two levels", 64, 32, 2, 16, 2},
        {"an odd side halves as its chain does", 63, 32, 1, 31, 1},
        {"none asked", 64, 32, 0, 64, 0},
    };
    for (const Case& c : cases) {
        JX::TextureShape shape;
        shape.mipmaps = true;
        shape.leaveOut = c.leaveOut;
        const Bytes png = pngOf(c.width, c.height);
        // take is called at once without waiting for the thread, so it must return the picture
        // whether or not the thread has decoded it yet.
        const std::shared_ptr<JX::PictureLoad> load = loader().submit(png.data(), png.size(), false, 1, shape);
        ASSERT_TRUE(load) << c.name;
        const JX::PreparedPicture picture = loader().take(*load, shape);
        ASSERT_FALSE(picture.empty()) << c.name;
        EXPECT_EQ(picture.levels.level(0).width, c.expectedWidth) << c.name << ": the finest level held";
        EXPECT_EQ(picture.level, c.expectedLevel) << c.name;
    }
}

TEST_F(PictureLoaderTest, APictureHoldsTheFinestLevelItsWindowSamplesAsTheWindowGrowsAndShrinks)
{
    // At 960 x 640 this texture's draws sample level 1 at the finest, so the 64 x 32 picture
    // uploads only its 32 x 16 half.
    fitWindow(960, 640);
    JX::Texture2D texture(1);
    const Bytes png = pngOf(64, 32);
    ASSERT_NO_FATAL_FAILURE(loadDrawnAtMostAtItsSize(texture, png));
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{32, 16}})) << "level 1 only";
    EXPECT_EQ(texture.finestLevel(), 1);
    EXPECT_EQ(texture.width(), 64) << "drawing code lays out the picture's own size";
    EXPECT_FALSE(texture.wantsOtherLevels());

    // The name is kept to show that growing the chain keeps the same texture name.
    const unsigned coarser = texture.name();
    // At 1280 x 720 level 0 is sampled again, so the texture asks for other levels until it is
    // loaded once more.
    fitWindow(1280, 720);
    EXPECT_TRUE(texture.wantsOtherLevels());
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_FALSE(texture.wantsOtherLevels()) << "asked once";
    // The counter is cleared so the single miss from the plain bind below is all it holds.
    JX::LevelCheck::reset();
    texture.bind();
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "the coarser pixels stay drawn until the finer come";
    EXPECT_EQ(JX::LevelCheck::misses(), 1u) << "a plain bind tells no level: counted";
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{64, 32}}));
    EXPECT_EQ(texture.finestLevel(), 0);
    EXPECT_EQ(texture.name(), coarser) << "a longer chain sets every level of the name again";
    // Cleared so no miss carries into the shrinking half.
    JX::LevelCheck::reset();

    const unsigned finer = texture.name();
    // Shrinking back to 960 x 640 leaves level 0 unsampled, so the texture asks for the coarser
    // chain.
    fitWindow(960, 640);
    EXPECT_TRUE(texture.wantsOtherLevels()) << "the window shrank: no draw samples level 0";
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_FALSE(texture.wantsOtherLevels()) << "asked once";
    texture.bind();
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "the finer pixels stay drawn until the coarser come";
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{32, 16}}));
    EXPECT_EQ(texture.finestLevel(), 1);
    // The shorter chain comes under a new name, and the one holding level 0 is dropped with it.
    EXPECT_NE(texture.name(), finer) << "the finer levels went with their name";
    EXPECT_TRUE(texture.isValid());
    // Cleared so the shared counter starts at zero for later tests.
    JX::LevelCheck::reset();
}

TEST_F(PictureLoaderTest, APictureOnItsWayWhenTheWindowChangesIsAskedAgainForTheNewWindow)
{
    fitWindow(960, 640);
    JX::Texture2D texture(1);
    const Bytes png = pngOf(64, 32);
    ASSERT_NO_FATAL_FAILURE(loadDrawnAtMostAtItsSize(texture, png));
    EXPECT_FALSE(texture.wantsOtherLevels());
    // Growing the window while the 960 x 640 load is still on its way makes that load leave out a
    // level now sampled.
    fitWindow(1920, 1080);
    EXPECT_TRUE(texture.wantsOtherLevels()) << "its pixels on their way leave out a level the window now samples";
    // The reload replaces the load on its way, so the single upload below is the full 64 x 32
    // level 0.
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_FALSE(texture.wantsOtherLevels());
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1) << "the first load was dropped";
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{64, 32}}));
    EXPECT_EQ(texture.finestLevel(), 0);
}

TEST_F(PictureLoaderTest, APictureOnItsWayWhenTheWindowShrinksIsCutToItsLevelsAtTheUpload)
{
    fitWindow(1920, 1080);
    JX::Texture2D texture(1);
    const Bytes png = pngOf(64, 32);
    ASSERT_NO_FATAL_FAILURE(loadDrawnAtMostAtItsSize(texture, png));
    // Shrinking only makes the load carry a level no draw samples, which the upload can drop, so
    // no new load is asked for.
    fitWindow(960, 640);
    EXPECT_FALSE(texture.wantsOtherLevels()) << "no second load for levels the upload can leave out";
    waitUntilDecoded(texture);
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    // Level 0 of the 1920 x 1080 load is dropped at the upload, leaving 32 x 16 as level 1.
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{32, 16}}));
    EXPECT_EQ(texture.finestLevel(), 1);
    EXPECT_FALSE(texture.wantsOtherLevels());
}

TEST_F(PictureLoaderTest, APictureWhoseDataIsDamagedLeavesTheTextureEmpty)
{
    Bytes png = pngOf(64, 64);
    // The header reads; the image data after it does not.
    png.resize(60);
    JX::Texture2D texture(1);
    // The load succeeds on the header alone, which is why the width is 64 before any pixel is
    // decoded.
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_EQ(texture.width(), 64);
    // The bind decodes on the spot, finds the data broken and uploads nothing.
    texture.bind();
    EXPECT_TRUE(uploads(recorder().take()).empty());
    EXPECT_FALSE(texture.isValid()) << "its name went, so the registry reads the file again next time";
}

TEST_F(PictureLoaderTest, OtherTexturesLoadAtOnce)
{
    struct Case {
        const char* name;
        bool loaderOn;
        const char* manipulator;
        size_t bytes; // 0: the whole file
        bool loads;
    };
    const Case cases[] = {
        {"a manipulated picture (its size may change)", true, "sepia", 0, true},
        {"a damaged header fails as before", true, nullptr, 12, false},
        {"the loader off (tools and tests)", false, nullptr, 0, true},
    };
    const Bytes png = pngOf(8, 8);
    for (const Case& c : cases) {
        // The loader is switched per case; TearDown turns it off again whatever the last case set.
        loader().setEnabled(c.loaderOn);
        JX::Texture2D texture(1);
        JX::ResourceParameters options;
        if (c.manipulator)
            options.set(JX::nameHash("manipulator"), c.manipulator);
        texture.setParameters(options);
        // A bytes count of 0 passes the whole file; each load that succeeds uploads its one level
        // at once and leaves nothing pending.
        EXPECT_EQ(texture.load(JX::FileType_Png, png.data(), c.bytes ? c.bytes : png.size()), c.loads) << c.name;
        EXPECT_FALSE(texture.isPicturePending()) << c.name;
        EXPECT_EQ(uploads(recorder().take()).size(), c.loads ? 1u : 0u) << c.name;
    }
}

TEST_F(PictureLoaderTest, AFontBuildsItsAtlasInASliceOrWhenFirstUsed)
{
    const Bytes file = fontFile();
    ASSERT_FALSE(file.empty());

    JX::Font sliced(1);
    ASSERT_TRUE(sliced.load(file.data(), file.size()));
    JX::Font used(2);
    ASSERT_TRUE(used.load(file.data(), file.size()));
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "no atlas at load";
    // The line height is read before any atlas exists and equals the default size.
    EXPECT_EQ(sliced.lineHeight(), float(JX::Font::defaultSize)) << "known before the atlas";

    // The first slice, even with no time left, does one step for the first font: rendering its
    // glyphs, with no upload yet.
    EXPECT_EQ(loader().uploadDecoded(0.0), 1);
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "the first slice renders the first font's glyphs";
    // Both fonts still wait: sliced for its upload, used for everything.
    EXPECT_EQ(loader().waitingCount(), 2u);
    // The second slice finishes sliced by uploading its atlas, so its glyph H now has a texture.
    EXPECT_EQ(loader().uploadDecoded(0.0), 1);
    EXPECT_EQ(uploads(recorder().take()).size(), 1u) << "the next one uploads them";
    EXPECT_NE(sliced.asciiGlyph('H')->texture, 0u);

    // Measuring before used's slice forces its atlas to be built on the spot, which takes it off
    // the list, so nothing waits afterwards.
    EXPECT_GT(used.measureText("Hello", 0, false), 0.0f) << "measured before its slice: built at once";
    EXPECT_NE(used.asciiGlyph('H')->texture, 0u);
    EXPECT_EQ(loader().waitingCount(), 0u);
}

TEST_F(PictureLoaderTest, AFontAtlasIsBuiltAgainInASliceWhenTheWindowGrowsOrShrinks)
{
    const Bytes file = fontFile();
    ASSERT_FALSE(file.empty());
    fitWindow(960, 640);
    JX::Font font(1);
    JX::ResourceParameters options;
    // With largest_scale 1 the atlas's finest level follows the window, as the textures' level
    // tests above show for pictures.
    options.set(JX::nameHash("largest_scale"), "1");
    font.setParameters(options);
    ASSERT_TRUE(font.load(file.data(), file.size()));
    // With a budget of 1000 one call does both steps for the font, so it counts 2.
    EXPECT_EQ(loader().uploadDecoded(1000.0), 2) << "the glyphs, then the levels";
    const int side = font.atlasWidth();
    // At 960 x 640 the atlas is uploaded from level 1, half its width and height.
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{side / 2, font.atlasHeight() / 2}}))
        << "text at twice the texels of a pixel takes level 1 alone";
    EXPECT_EQ(font.atlasFinestLevel(), 1);
    // The glyph's texture name in the coarser atlas, kept to show it stays in use until the finer
    // one is uploaded.
    const unsigned coarser = font.asciiGlyph('H')->texture;

    fitWindow(1280, 720);
    EXPECT_FALSE(font.wantsOtherLevels()) << "1.5 texels a pixel: the nearest level is still level 1";
    fitWindow(1920, 1080);
    ASSERT_TRUE(font.wantsOtherLevels());
    // refine asks for the finer atlas; the new build goes through a slice like the first.
    font.refine();
    EXPECT_FALSE(font.wantsOtherLevels()) << "asked once";
    EXPECT_TRUE(uploads(recorder().take()).empty()) << "nothing until its slice";
    EXPECT_EQ(font.asciiGlyph('H')->texture, coarser) << "the coarser atlas stays drawn until then";
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{side, font.atlasHeight()}}));
    EXPECT_EQ(font.atlasFinestLevel(), 0);
    const unsigned finer = font.asciiGlyph('H')->texture;
    EXPECT_NE(finer, 0u);

    // Shrinking again makes the atlas ask for level 1 back.
    fitWindow(960, 640);
    ASSERT_TRUE(font.wantsOtherLevels()) << "the window shrank: no text samples level 0";
    font.refine();
    EXPECT_EQ(font.asciiGlyph('H')->texture, finer) << "the finer atlas stays drawn until its slice";
    EXPECT_EQ(loader().uploadDecoded(1000.0), 1);
    // The coarser atlas is again half the width and height.
    EXPECT_EQ(uploads(recorder().take()), (std::vector<std::pair<int, int>> {{side / 2, font.atlasHeight() / 2}}));
    EXPECT_EQ(font.atlasFinestLevel(), 1);
    EXPECT_FALSE(font.wantsOtherLevels());
}

} // namespace
