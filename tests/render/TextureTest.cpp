// Texture options from the resource list and the load pipeline, against the
// recording driver so that hardware without non-power-of-two or non-square
// mipmap support can be played.
#include "ImageFiles.h"
#include "RecordingTest.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "render/Texture2D.h"
#include "render/TextureManipulator.h"

#include <algorithm>
#include <array>

namespace RAL = JX::RAL;

namespace {

// Empties the manipulator registry, so that manipulators added by one test never run in the next,
// then lets the base fixture take down the context.
class TextureTest : public RecordingTest {
protected:
    void TearDown() override
    {
        JX::TextureManipulators::instance().clear();
        RecordingTest::TearDown();
    }

    // The hardware: which of the two texture probes fail.
    static void setHardware(bool nonPowerOfTwo, bool mipmapNonSquare)
    {
        // With the non-power-of-two extension gone from the string, the answer is left to the
        // probes. A rejected 258 x 258 upload fails the non-power-of-two probe, and a rejected 256
        // x 128 upload fails the non-square one.
        recorder().strings[GL_EXTENSIONS] = "GL_EXT_other";
        if (!nonPowerOfTwo)
            recorder().rejectedUploads.insert({258, 258});
        if (!mipmapNonSquare)
            recorder().rejectedUploads.insert({256, 128});
    }

    static JX::ResourceParameters parameters(std::initializer_list<std::pair<const char*, const char*>> list)
    {
        JX::ResourceParameters result;
        // Each key is stored under its name hash.
        for (const auto& [key, value] : list)
            result.set(JX::nameHash(key), value);
        return result;
    }

    // The sizes of every RGBA upload of a real texture (the probes' empty uploads left out).
    static std::vector<std::pair<int, int>> uploads(const Calls& calls)
    {
        std::vector<std::pair<int, int>> sizes;
        for (const std::string& call : calls) {
            int width = 0, height = 0;
            // Only level 0 RGBA uploads to GL_TEXTURE_2D match. A call starting
            // "texImage2D(GL_TEXTURE_2D,0,GL_RGBA,512,256" gives the pair (512, 256), and any call
            // that mentions null is skipped.
            if (std::sscanf(call.c_str(), "texImage2D(GL_TEXTURE_2D,0,GL_RGBA,%d,%d", &width, &height) == 2
                && call.find("null") == std::string::npos)
                sizes.emplace_back(width, height);
        }
        return sizes;
    }
};

Bytes pngOf(int width, int height)
{
    // Red and green hold x and y modulo 256, blue is 9 and alpha is full.
    return encodePng(makeImage(width, height, [](int x, int y) { return Rgba {x % 256, y % 256, 9, 255}; }));
}

TEST_F(TextureTest, ParametersSetTheLoadOptions)
{
    struct Case {
        const char* key;
        const char* value;
        RAL::TextureFilter filter;
        bool mipmaps;
        int upscale;
    };
    // Each filter name sets the filter, whether mipmaps are made and the upscale factor. "default"
    // means bilinear with mipmaps and "bilinear2x" upscales by 2. An unknown filter name, or an
    // unrelated key, leaves bilinear with no mipmaps and no upscaling.
    const Case cases[] = {
        {"filter", "nearest", RAL::TextureFilter::Nearest, false, 0},
        {"filter", "bilinear", RAL::TextureFilter::Bilinear, false, 0},
        {"filter", "bilinear2x", RAL::TextureFilter::Bilinear, false, 2},
        {"filter", "default", RAL::TextureFilter::BilinearMipmap, true, 0},
        {"filter", "bilinear_mipmap", RAL::TextureFilter::BilinearMipmap, true, 0},
        {"filter", "trilinear_mipmap", RAL::TextureFilter::TrilinearMipmap, true, 0},
        {"filter", "sharp", RAL::TextureFilter::Bilinear, false, 0},
        {"colour", "red", RAL::TextureFilter::Bilinear, false, 0},
    };
    for (const Case& c : cases) {
        JX::Texture2D texture(1);
        texture.setParameters(parameters({{c.key, c.value}}));
        EXPECT_EQ(texture.filter(), c.filter) << c.key << "=" << c.value;
        EXPECT_EQ(texture.hasMipmaps(), c.mipmaps) << c.key << "=" << c.value;
        EXPECT_EQ(texture.upscaleFactor(), c.upscale) << c.key << "=" << c.value;
    }

    JX::Texture2D texture(1);
    // Before any parameters are set, the wrap is clamp to edge.
    EXPECT_EQ(texture.wrap(), RAL::TextureWrap::ClampToEdge);
    texture.setParameters(parameters(
        {{"repeat", "repeat"}, {"premultiply", "true"}, {"down_scale", "2"}, {"manipulator", "sepia"}}));
    EXPECT_EQ(texture.wrap(), RAL::TextureWrap::Repeat);
    EXPECT_TRUE(texture.isPremultiplied());
    EXPECT_EQ(texture.downscaleDivisor(), 2);
    EXPECT_EQ(texture.manipulatorId(), JX::nameHash("sepia"));
    // Parameters set again override the earlier ones: "clamp" returns the wrap to clamp to edge.
    texture.setParameters(parameters({{"repeat", "clamp"}, {"premultiply", "yes"}}));
    EXPECT_EQ(texture.wrap(), RAL::TextureWrap::ClampToEdge);
    EXPECT_FALSE(texture.isPremultiplied()) << "only \"true\" turns it on";
}

TEST_F(TextureTest, PadsAndScalesAsTheHardwareRequires)
{
    struct Case {
        const char* name;
        bool nonPowerOfTwo, mipmapNonSquare;
        std::vector<std::pair<const char*, const char*>> options;
        int width, height;
        int sizeWidth, sizeHeight; // the texture's size
        int uploadWidth, uploadHeight;
        bool padded;
    };
    // In every case the texture's size is the picture's, or the doubled picture's for bilinear2x,
    // while the upload follows the hardware. A 300 x 200 picture goes up as 512 x 256 without
    // non-power-of-two support, and as 512 x 512 when mipmaps also need a square. A 256 x 256
    // picture with down_scale 2 goes up as 128 x 128.
    const Case cases[] = {
        {"300 x 200 without non-power-of-two support", false, true, {}, 300, 200, 300, 200, 512, 256, true},
        {"the same with mipmaps and no non-square mipmaps", false, false, {{"filter", "default"}}, 300, 200,
            300, 200, 512, 512, true},
        {"non-power-of-two supported", true, true, {}, 300, 200, 300, 200, 300, 200, false},
        {"down_scale 2 with a side below 128", true, true, {{"down_scale", "2"}}, 100, 400, 100, 400, 100,
            400, false},
        {"down_scale 2 on 256 x 256", true, true, {{"down_scale", "2"}}, 256, 256, 256, 256, 128, 128, false},
        {"bilinear2x doubles", true, true, {{"filter", "bilinear2x"}}, 16, 16, 32, 32, 32, 32, false},
    };
    for (const Case& c : cases) {
        // Each case starts over on a new context and recorder, so one case's hardware answers
        // cannot carry into the next; the hardware is set after creation and before the texture
        // loads.
        RAL::destroyContext();
        recorder() = Recorder();
        ASSERT_TRUE(RAL::tryCreateContext(fakeWindow()));
        setHardware(c.nonPowerOfTwo, c.mipmapNonSquare);
        JX::Texture2D texture(1);
        JX::ResourceParameters options;
        for (const auto& [key, value] : c.options)
            options.set(JX::nameHash(key), value);
        texture.setParameters(options);
        const Bytes png = pngOf(c.width, c.height);
        // Forgets the earlier calls, so only the load's uploads are counted.
        recorder().take();
        ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size())) << c.name;
        EXPECT_EQ(texture.width(), c.sizeWidth) << c.name;
        EXPECT_EQ(texture.height(), c.sizeHeight) << c.name;
        EXPECT_EQ(texture.isPadded(), c.padded) << c.name;
        // Exactly one real upload is expected: level 0 at the size the hardware needs.
        EXPECT_EQ(
            uploads(recorder().take()), (std::vector<std::pair<int, int>> {{c.uploadWidth, c.uploadHeight}}))
            << c.name;
        if (c.padded) {
            // For a padded texture the scale is the upload side over the picture side less half a
            // texel, e.g. 256 / (200 - 0.5) ≈ 1.2832 vertically; the third component stays 1.
            EXPECT_FLOAT_EQ(
                texture.textureCoordinateScale()[0], float(c.uploadWidth) / (float(c.width) - 0.5f));
            EXPECT_FLOAT_EQ(
                texture.textureCoordinateScale()[1], float(c.uploadHeight) / (float(c.height) - 0.5f));
            EXPECT_FLOAT_EQ(texture.textureCoordinateScale()[2], 1.0f);
        }
    }
}

TEST_F(TextureTest, SetsFilterWrapAndMipmapsBeforeTheUpload)
{
    JX::Texture2D texture(1);
    texture.setParameters(parameters({{"filter", "trilinear_mipmap"}, {"repeat", "repeat"}}));
    const Bytes png = pngOf(4, 4);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    const Calls calls = recorder().take();
    // A missing call answers calls.size(), which is never below the upload's index, so a parameter
    // that was never sent fails the checks below.
    const auto find = [&calls](const std::string& text) {
        return std::find(calls.begin(), calls.end(), text) - calls.begin();
    };
    const auto upload = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("texImage2D(GL_TEXTURE_2D,0,GL_RGBA,4,4", 0) == 0;
    }) - calls.begin();
    const std::string parameterCalls[] = {
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR_MIPMAP_LINEAR)",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_S,GL_REPEAT)",
        "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_WRAP_T,GL_REPEAT)",
    };
    for (const std::string& call : parameterCalls) {
        // Each filter and wrap parameter must be sent before the level 0 upload of the 4 x 4
        // picture.
        EXPECT_LT(find(call), upload) << call;
    }
    // If no upload were found, its index would equal calls.size() and every parameter call present
    // would pass the checks above; this check catches that case.
    EXPECT_LT(upload, std::ptrdiff_t(calls.size()));
}

TEST_F(TextureTest, UploadsItsMipmapLevelsOneByOneFromTheFirstLevel)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* downscale;
        int firstLevel;
        std::vector<std::array<int, 3>> uploads; // level, width, height
    };
    // Levels halve with integer division and stop at 1: 12 x 5, 6 x 2, 3 x 1, 1 x 1. The chosen
    // first level goes up as level 0, so first level 2 sends 3 x 1 and then 1 x 1. Without mipmaps
    // only the full picture goes up. With down_scale 2 the 256 x 128 picture becomes 128 x 64, and
    // first level 1 starts at 64 x 32.
    const Case cases[] = {
        {"every level down to 1 x 1", "default", "1", 0, {{0, 12, 5}, {1, 6, 2}, {2, 3, 1}, {3, 1, 1}}},
        {"from the second level on", "trilinear_mipmap", "1", 2, {{0, 3, 1}, {1, 1, 1}}},
        {"a first level beyond the last keeps 1 x 1", "default", "1", 9, {{0, 1, 1}}},
        {"without mipmaps one level, whatever the first level", "bilinear", "1", 2, {{0, 12, 5}}},
        {"the levels of the downscaled picture", "default", "2", 1, {{0, 64, 32}, {1, 32, 16}, {2, 16, 8},
            {3, 8, 4}, {4, 4, 2}, {5, 2, 1}, {6, 1, 1}}},
    };
    for (const Case& c : cases) {
        JX::Texture2D texture(1);
        texture.setParameters(parameters({{"filter", c.filter}, {"down_scale", c.downscale}}));
        texture.setFirstLevel(c.firstLevel);
        // down_scale 2 only makes a smaller copy when both sides are at least 128, so those cases
        // load a 256 x 128 picture.
        const Bytes png = c.downscale[0] == '1' ? pngOf(12, 5) : pngOf(256, 128);
        recorder().take();
        ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size())) << c.name;
        const Calls calls = recorder().take();
        std::vector<std::array<int, 3>> uploaded;
        for (const std::string& call : calls) {
            std::array<int, 3> upload {};
            // Reads the level, width and height of each RGBA upload, leaving out the probes' null
            // uploads.
            if (std::sscanf(call.c_str(), "texImage2D(GL_TEXTURE_2D,%d,GL_RGBA,%d,%d", &upload[0], &upload[1], &upload[2])
                    == 3
                && call.find("null") == std::string::npos)
                uploaded.push_back(upload);
        }
        EXPECT_EQ(uploaded, c.uploads) << c.name;
        // Every uploaded level comes from the texture's own chain, so automatic mipmap generation
        // is never turned on.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "texParameteri(GL_TEXTURE_2D,GL_GENERATE_MIPMAP,1)"), 0)
            << c.name << ": the driver generates nothing";
        // Whatever levels go up, the width stays the file's: 12, or 256 even though down_scale 2
        // uploads at most 64 wide.
        EXPECT_EQ(texture.width(), c.downscale[0] == '1' ? 12 : 256) << c.name << ": the size drawing code lays out";
    }
}

TEST_F(TextureTest, UndecodableFilesFailWithoutTakingAName)
{
    const struct {
        const char* name;
        int fileType;
        Bytes bytes;
    } cases[] = {
        {"grayscale JPEG", JX::FileType_Jpeg, readFixture("gray_8x8.jpg")},
        {"truncated PNG", JX::FileType_Png, readFixture("truncated.png")},
        {"unknown kind", JX::FileType_Other, pngOf(2, 2)},
    };
    // Each failing load must leave the texture invalid and make no driver call at all, so no
    // texture name is taken.
    for (const auto& c : cases) {
        JX::Texture2D texture(1);
        EXPECT_FALSE(texture.load(c.fileType, c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(texture.isValid()) << c.name;
        EXPECT_EQ(recorder().take(), Calls()) << c.name;
    }
}

TEST_F(TextureTest, ReleasingDropsTheNameAndALoadRestoresIt)
{
    JX::Texture2D texture(1);
    const Bytes png = pngOf(8, 8);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_TRUE(texture.hasData());
    // The name is kept to check that releasing deletes exactly that one.
    const unsigned name = texture.name();
    recorder().take();
    texture.releaseDeviceData();
    EXPECT_EQ(recorder().take(), Calls {"deleteTextures(1," + std::to_string(name) + ")"});
    EXPECT_FALSE(texture.hasData());
    // Loading again after the release makes the texture valid once more.
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_TRUE(texture.isValid());
}

// Sees the pixels after premultiplication and upscaling, and asks for nearest filtering.
class ProbeManipulator : public JX::TextureManipulator {
public:
    // Holds a reference to the caller's vector, which must outlive every use of the manipulator.
    ProbeManipulator(uint32_t id, std::vector<Rgba>& seen)
        : TextureManipulator(id)
        , seen_(seen)
    {
    }
    void manipulate(JX::Texture& texture, JX::Image& image) override
    {
        // Records the first pixel as the manipulator receives it, switches the texture to nearest
        // filtering and replaces the picture with a 2 x 2 one of (1, 1, 1, 1).
        seen_.push_back(pixelOf(image, 0, 0));
        texture.setFilter(RAL::TextureFilter::Nearest);
        image = makeImage(2, 2, [](int, int) { return Rgba {1, 1, 1, 1}; });
    }

private:
    std::vector<Rgba>& seen_;
};

TEST_F(TextureTest, ManipulatorsRunByIdAndTheirOptionsLastOneUpload)
{
    std::vector<Rgba> seen;
    // Two manipulators are added under different ids, but the texture names only "probe", so seen
    // must end with one entry.
    JX::TextureManipulators::instance().add(new ProbeManipulator(JX::nameHash("probe"), seen));
    JX::TextureManipulators::instance().add(new ProbeManipulator(JX::nameHash("other"), seen));
    JX::Texture2D texture(1);
    texture.setParameters(parameters({{"manipulator", "probe"}, {"premultiply", "true"}}));
    // Every pixel is (200, 100, 50, 128), which premultiplies to (100, 50, 25, 128).
    const Bytes png = encodePng(makeImage(3, 3, [](int, int) { return Rgba {200, 100, 50, 128}; }));
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_EQ(seen, (std::vector<Rgba> {{100, 50, 25, 128}})) << "premultiplied before; only the probe ran";
    const Calls calls = recorder().take();
    // The nearest filter set by the manipulator is sent to the driver for this upload.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                  "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_NEAREST)"),
        calls.end());
    EXPECT_EQ(uploads(calls), (std::vector<std::pair<int, int>> {{2, 2}}))
        << "the manipulated pixels are uploaded";
    EXPECT_EQ(texture.width(), 3) << "the layout size is the file's";
    EXPECT_EQ(texture.filter(), RAL::TextureFilter::Bilinear) << "the option is restored after the upload";
}

TEST_F(TextureTest, LoadsThroughAResourceEntry)
{
    const std::string path = std::string(TOLVIK_FIXTURES) + "/images/rgba_3x2.png";
    // The entry holds an id and a path; parameters set on it reach the texture when it loads the
    // file.
    JX::TResource<JX::Texture2D> entry(JX::nameHash("rgba"), path.c_str());
    entry.parameters().set(JX::nameHash("premultiply"), "true");
    ASSERT_TRUE(entry.load());
    ASSERT_NE(entry.typed(), nullptr);
    EXPECT_EQ(entry.typed()->width(), 3);
    EXPECT_TRUE(entry.typed()->isPremultiplied());
    // Releasing device data keeps the texture object, so restore fills that same object; purge
    // then drops the object itself.
    entry.releaseDeviceData();
    EXPECT_FALSE(entry.typed()->hasData());
    EXPECT_TRUE(entry.restore()) << "the file is read again into the same texture";
    EXPECT_TRUE(entry.typed()->hasData());
    entry.purge();
    EXPECT_EQ(entry.typed(), nullptr);
}

// Leaves nothing to upload.
class EmptyingManipulator : public JX::TextureManipulator {
public:
    using TextureManipulator::TextureManipulator;
    // Emptying the image leaves the load nothing to upload after a texture name has been taken.
    void manipulate(JX::Texture&, JX::Image& image) override { image.reset(); }
};

TEST_F(TextureTest, AFailureAfterTakingANameGivesItBack)
{
    JX::TextureManipulators::instance().add(new EmptyingManipulator(JX::nameHash("empty")));
    JX::Texture2D texture(1);
    texture.setParameters(parameters({{"manipulator", "empty"}}));
    const Bytes png = pngOf(2, 2);
    EXPECT_FALSE(texture.load(JX::FileType_Png, png.data(), png.size()));
    EXPECT_FALSE(texture.hasData()) << "so the registry's restore loads it again";
    const Calls calls = recorder().take();
    // Name 1, the one the failed load took, must be deleted exactly once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "deleteTextures(1,1)"), 1);
}

TEST_F(TextureTest, BindingAPaddedTextureScalesTextureCoordinates)
{
    // Without non-power-of-two support the 3 x 4 picture is padded to 4 x 4, so binding it needs
    // the coordinate scale.
    setHardware(false, true);
    JX::Texture2D texture(1);
    const Bytes png = pngOf(3, 4);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    ASSERT_TRUE(texture.isPadded());
    recorder().take();
    texture.bind();
    const Calls calls = flushed();
    // The first flushed call binds this texture's name, and the texture matrix is set up
    // afterwards.
    EXPECT_EQ(calls.front(), "bindTexture(GL_TEXTURE_2D," + std::to_string(texture.name()) + ")");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "matrixMode(GL_TEXTURE)"), calls.end())
        << "the texture matrix maps 0..1 onto the used part";
}

// Loads a 64 × 32 texture with the filter onto a 200 × 100 pixel window whose units are its
// pixels, y down, and forgets the calls so far.
void loadForQuads(JX::Texture2D& texture, const char* filter)
{
    JX::ResourceParameters options;
    options.set(JX::nameHash("filter"), filter);
    texture.setParameters(options);
    const Bytes png = pngOf(64, 32);
    ASSERT_TRUE(texture.load(JX::FileType_Png, png.data(), png.size()));
    RAL::setViewport(0, 0, 200, 100);
    RAL::setMatrixMode(RAL::MatrixMode::Projection);
    RAL::loadIdentity();
    RAL::ortho(0, 200, 100, 0, -1, 1);
    RAL::setMatrixMode(RAL::MatrixMode::ModelView);
    RAL::loadIdentity();
    // The load and matrix calls are taken, so each test sees only its own binds.
    recorder().take();
}

// Where no pixel of a quad is minified, a mipmapped texture is bound with its magnification
// filter (the pixels OpenGL would draw anyway); minified, rotated or not, it gets its own
// filter back; plain binds keep the loaded filter; unchanged filters are not sent again.
TEST_F(TextureTest, QuadsThatMinifyNothingSkipTheMipmaps)
{
    JX::Texture2D texture(1);
    ASSERT_NO_FATAL_FAILURE(loadForQuads(texture, "trilinear_mipmap"));
    const std::string magnify = "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR)";
    const std::string own = "texParameteri(GL_TEXTURE_2D,GL_TEXTURE_MIN_FILTER,GL_LINEAR_MIPMAP_LINEAR)";
    struct Case {
        const char* name;
        float origin[2];
        float alongU[2];
        float alongV[2];
        float uSpan;
        float vSpan;
        const char* filterCall; // null: no filter change
    };
    // A quad's sides run from origin to alongU and to alongV, covering uSpan × 64 and vSpan × 32
    // texels. One texel a pixel means sides of 64 and 32 pixels. Mirrored gives 100 and 80 pixels,
    // which is magnified, but the magnify filter is already set. One axis minified puts 32 texels
    // on 16 pixels. At 45 degrees (45.25, 45.25) is 64 long and (-22.63, 22.63) is 32 long;
    // shortening U to (30, 30), about 42 pixels, minifies it. A quad with no area changes nothing.
    const Case cases[] = {
        {"one texel a pixel", {10, 10}, {74, 10}, {10, 42}, 1, 1, "magnify"},
        {"magnified, mirrored", {100, 90}, {0, 90}, {100, 10}, 1, 1, nullptr},
        {"one axis minified", {10, 10}, {74, 10}, {10, 26}, 1, 1, "own"},
        {"twice the texture, one texel a pixel", {10, 10}, {138, 10}, {10, 74}, 2, 2, "magnify"},
        {"turned by 45 degrees, one texel a pixel", {100, 50}, {145.254834f, 95.254834f}, {77.372583f, 72.627417f},
            1, 1, nullptr},
        {"turned by 45 degrees, minified", {100, 50}, {130, 80}, {77.372583f, 72.627417f}, 1, 1, "own"},
        {"no area", {10, 10}, {74, 10}, {74, 10}, 1, 1, nullptr},
        {"half the texture on half the pixels", {0, 0}, {32, 0}, {0, 16}, 0.5f, 0.5f, "magnify"},
    };
    for (const Case& c : cases) {
        // The cases run in order on one texture, so whether a call is sent depends on the filter
        // the previous case left.
        texture.bindForQuad(c.origin, c.alongU, c.alongV, c.uSpan, c.vSpan);
        const Calls calls = flushed();
        // A null filterCall expects no minification filter call at all.
        const std::string expected = !c.filterCall ? "" : std::string(c.filterCall) == "own" ? own : magnify;
        const auto filterCall = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("GL_TEXTURE_MIN_FILTER") != std::string::npos;
        });
        EXPECT_EQ(filterCall == calls.end() ? "" : *filterCall, expected) << c.name;
    }
    // The last quad left the magnify filter, so a plain bind must send the loaded trilinear filter
    // again.
    texture.bind();
    const Calls calls = flushed();
    EXPECT_NE(std::find(calls.begin(), calls.end(), own), calls.end()) << "a plain bind has the loaded filter";
}

// A texture without mipmaps keeps its filter at every size.
TEST_F(TextureTest, QuadsOfTexturesWithoutMipmapsKeepTheirFilter)
{
    JX::Texture2D texture(1);
    ASSERT_NO_FATAL_FAILURE(loadForQuads(texture, "nearest"));
    // A 1 x 1 pixel quad for 64 x 32 texels minifies heavily, yet a texture without mipmaps gets
    // no parameter call.
    const float origin[2] = {0, 0};
    const float alongU[2] = {1, 0};
    const float alongV[2] = {0, 1};
    texture.bindForQuad(origin, alongU, alongV, 1, 1);
    const Calls calls = flushed();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                  [](const std::string& call) { return call.find("texParameteri") != std::string::npos; }),
        0);
}

} // namespace
