/*
 * Loads a font file into a FreeType face and turns it into textured glyph quads. The ASCII range
 * goes into one mipmapped atlas. That atlas is built at once or, while the picture loader is on,
 * in two slices (the glyphs, then the upload), or sooner through ensureAtlas on first use. Every
 * other character gets its own texture the first time glyphAt is asked to create it. drawText and
 * measureText walk UTF-8 text through glyphAt, and TextBatch gathers the quads into one draw call
 * per texture. loaded_, atlasPending_ and refinePending_ tie the load, the loader's waiting list
 * and releaseDeviceData together; load and the atlas build read what setParameters wrote, so the
 * parameters come first.
 */
#include "render/Font.h"

#include "core/NameHash.h"
#include "data/FileData.h"
#include "data/HexColour.h"
#include "render/DetailLevels.h"
#include "render/FreeTypeLibrary.h"
#include "render/GlyphRasterizer.h"
#include "render/LevelCheck.h"
#include "render/MipChain.h"
#include "render/PremultiplyAlpha.h"
#include "render/RAL.h"
#include "render/Utf8Sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace JX {

namespace {

// Stands for no wrap width and no height limit when drawText is given none.
constexpr float unlimited = 10000000.0f;
constexpr int defaultMeasureLimit = 10000;
// Extra texels around a glyph in its own texture.
constexpr int glyphMargin = 4;

// A colour parameter; a text that is no colour gives opaque white.
void readColour(const TString& text, uint8_t out[4])
{
    if (!parseHexColour(text.c_str(), out))
        out[0] = out[1] = out[2] = out[3] = 255;
}

// Bounded, since a lost context can report errors forever.
void discardErrors()
{
    // Empties the error queue before an upload, so that uploadTexture's check afterwards sees only
    // the upload's own errors.
    for (int i = 0; i < 32 && RAL::getError() != 0; ++i) { }
}

void copyColour(const uint8_t from[4], uint8_t to[4])
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

// Collects the quads of glyphs that share a texture and draws them in one
// call; a change of texture or 1024 glyphs closes a batch.
class TextBatch {
public:
    // With drawing false (measuring only), every method does nothing, so the vertex list and GL
    // state stay untouched.
    TextBatch(VertexList_P2T2& vertices, bool drawing)
        : vertices_(vertices)
        , drawing_(drawing)
    {
        if (!drawing_)
            return;
        vertices_.clear();
        vertices_.bind();
        RAL::enable(RAL::Capability::Blend);
    }

    void add(const Glyph_TextGL& glyph, float x0, float y0, float x1, float y1)
    {
        if (!drawing_)
            return;
        // A new texture first draws what the old one gathered; the first glyph has nothing to
        // flush.
        if (!hasTexture_ || glyph.texture != texture_) {
            if (hasTexture_)
                flush();
            texture_ = glyph.texture;
            hasTexture_ = true;
            RAL::bindTexture(texture_);
        }
        // The counter is not reset on a texture change, so it never falls below the quads in the
        // list. The 1024th add flushes 1023 quads before adding its own, and after that the list
        // never holds more than 1024 quads, the 6144 vertices of vertexCapacity.
        if (++glyphs_ == maxGlyphs) {
            glyphs_ = 0;
            flush();
        }
        // Two triangles per quad, (x0,y0)(x0,y1)(x1,y0) and (x1,y0)(x0,y1)(x1,y1), with s and t
        // following x and y.
        vertices_.addVertex(x0, y0, 0, glyph.s0, glyph.t0, 0, 0, 0);
        vertices_.addVertex(x0, y1, 0, glyph.s0, glyph.t1, 0, 0, 0);
        vertices_.addVertex(x1, y0, 0, glyph.s1, glyph.t0, 0, 0, 0);
        vertices_.addVertex(x1, y0, 0, glyph.s1, glyph.t0, 0, 0, 0);
        vertices_.addVertex(x0, y1, 0, glyph.s0, glyph.t1, 0, 0, 0);
        vertices_.addVertex(x1, y1, 0, glyph.s1, glyph.t1, 0, 0, 0);
    }

    // Binds the batch's texture again after someone else bound another.
    void rebind()
    {
        if (drawing_ && hasTexture_)
            RAL::bindTexture(texture_);
    }

    void finish()
    {
        if (drawing_)
            flush();
    }

private:
    static constexpr int maxGlyphs = 1024;

    void flush()
    {
        if (vertices_.count() > 0)
            vertices_.draw();
        vertices_.clear();
    }

    VertexList_P2T2& vertices_;
    bool drawing_;
    bool hasTexture_ = false;
    unsigned texture_ = 0;
    int glyphs_ = 0;
};

} // namespace

Font::~Font()
{
    releaseDeviceData();
}

// Can run more than once: leaving the loader's list depends on the pending flags, and the rest
// depends on loaded_, which a second call finds false.
void Font::releaseDeviceData()
{
    vertices_.reserve(0);
    if (atlasPending_ || refinePending_) {
        atlasPending_ = false;
        refinePending_ = false;
        PictureLoader::instance().removeWaiting(*this);
    }
    atlasFinestLevel_ = 0;
    if (!loaded_)
        return;
    loaded_ = false;
    extraGlyphs_.forEach([](Glyph_TextGL& glyph) {
        if (glyph.texture != 0)
            RAL::deleteTextures(1, &glyph.texture);
    });
    extraGlyphs_.clear();
    if (name_ != 0)
        RAL::deleteTextures(1, &name_);
    atlas_ = FontAtlas {};
    // The face is closed before the library reference and the file copy it reads from are given
    // up.
    if (face_)
        FT_Done_Face(face_);
    face_ = nullptr;
    FreeTypeLibrary::drop();
    fileBytes_.reset();
}

// Slots apply in order: color sets both ends of the gradient, so an end_color given before it is
// overwritten and one given after it stands. atof turns text that is no number into 0; premultiply
// is on only for a value hashing as "true".
void Font::setParameters(const ResourceParameters& parameters)
{
    for (const ResourceParameter& parameter : parameters.slots) {
        switch (parameter.name) {
        case nameHash("size"):
            size_ = int(parameter.value.toInt());
            break;
        case nameHash("color"):
            readColour(parameter.value, style_.colour);
            copyColour(style_.colour, style_.endColour);
            break;
        case nameHash("end_color"):
            readColour(parameter.value, style_.endColour);
            break;
        case nameHash("shadow"):
            readColour(parameter.value, style_.shadow);
            break;
        case nameHash("char_width"):
            fixedAdvance_ = float(std::atof(parameter.value.c_str()));
            break;
        case nameHash("tab"):
            tabWidth_ = float(std::atof(parameter.value.c_str()));
            break;
        case nameHash("premultiply"):
            premultiplied_ = parameter.valueHash == nameHash("true");
            break;
        case nameHash("largest_scale"):
            largestScale_ = float(std::atof(parameter.value.c_str()));
            break;
        default:
            break;
        }
    }
}

void Font::setOrigin(float x, float y, float z)
{
    originX_ = x;
    originY_ = y;
    originZ_ = z;
}

const Glyph_TextGL* Font::asciiGlyph(int code) const
{
    if (!loaded_ || code < FontAtlas::firstCode || code >= FontAtlas::firstCode + FontAtlas::glyphCount)
        return nullptr;
    return &atlas_.glyphs[code - FontAtlas::firstCode];
}

bool Font::load(const FileData& file)
{
    return load(file.bytes(), file.size());
}

bool Font::load(const uint8_t* bytes, size_t size)
{
    releaseDeviceData();
    if (!bytes || size == 0 || !vertices_.reserve(vertexCapacity))
        return false;
    const FT_Library library = FreeTypeLibrary::acquire();
    if (!library)
        return false;
    // Set before anything can fail, so that releaseDeviceData on a failure below gives back the
    // library reference and the file copy.
    loaded_ = true;
    fileBytes_ = FontFile::share(bytes, size);
    // Size 18 gives a 27-pixel face, which glyphScale (2/3) draws back at 18.
    const int pixelSize = int(float(size_) * 1.5f);
    const bool opened = fileBytes_
        && FT_New_Memory_Face(
               library, reinterpret_cast<const FT_Byte*>(fileBytes_->data()), FT_Long(size), 0, &face_)
            == 0;
    // A failed open leaves face_ null, so releaseDeviceData does not pass it to FT_Done_Face.
    if (!opened)
        face_ = nullptr;
    if (!opened || pixelSize <= 0 || FT_Set_Pixel_Sizes(face_, FT_UInt(pixelSize), FT_UInt(pixelSize)) != 0) {
        releaseDeviceData();
        return false;
    }
    // RGBA texels when premultiplied or when the colour has any alpha, otherwise one alpha byte
    // per texel; a premultiplied font with a fully transparent colour takes opaque white for both
    // ends.
    style_.colourMode = premultiplied_ || style_.colour[3] != 0;
    if (style_.colourMode && premultiplied_ && style_.colour[3] == 0) {
        const uint8_t white[4] = {255, 255, 255, 255};
        copyColour(white, style_.colour);
        copyColour(white, style_.endColour);
    }
    lineHeight_ = float(size_);
    PictureLoader& loader = PictureLoader::instance();
    // The loader calls completeLoad in later slices; ensureAtlas builds the atlas sooner if the
    // font is used first.
    if (loader.enabled()) {
        // Built in a frame's slice, or when the font is first used.
        atlasPending_ = true;
        loader.addWaiting(*this);
        return true;
    }
    if (!buildAtlas()) {
        releaseDeviceData();
        return false;
    }
    return true;
}

bool Font::ensureAtlas()
{
    // Nothing waits: the answer is whether the font is still loaded, which is false after a failed
    // build.
    if (!atlasPending_)
        return loaded_;
    atlasPending_ = false;
    // Leaves the loader's list before building, so completeLoad is not called again for this
    // atlas.
    PictureLoader::instance().removeWaiting(*this);
    if (buildAtlas())
        return true;
    releaseDeviceData();
    return false;
}

void Font::completeLoad()
{
    if (refinePending_) {
        // In one slice, so that no frame draws with glyph records whose atlas is not up yet.
        refinePending_ = false;
        PictureLoader::instance().removeWaiting(*this);
        // The old atlas stays drawable until the new one is built. name_ is cleared so that
        // buildAtlas makes a new texture, and the old one is deleted whether the build worked or
        // not.
        unsigned coarser = name_;
        name_ = 0;
        // atlas_.texels went to the last upload, so buildAtlas renders the glyphs again and picks
        // the levels for the window as it is now.
        if (!buildAtlas())
            releaseDeviceData();
        if (coarser != 0)
            RAL::deleteTextures(1, &coarser);
        return;
    }
    // The glyphs in one slice, their mipmap levels and the upload in the next: a large atlas
    // would take more than a frame's share of time for both.
    if (atlasPending_ && !atlas_.texels) {
        // First slice: glyphs only. The font stays pending and on the loader's list, so the next
        // call reaches ensureAtlas, whose buildAtlas finds the texels and uploads them.
        if (!atlas_.build(face_, style_, size_, glyphScale))
            releaseDeviceData();
        return;
    }
    ensureAtlas();
}

int Font::droppableLevels() const
{
    // Nearest is the same sampling that checkLevels assumes; the result depends on the atlas size,
    // so it is meaningful only once the atlas is built.
    return LevelCheck::droppableOnWindow(largestScale_, DetailLevels::Sampling::Nearest, atlas_.width, atlas_.height);
}

bool Font::mayRefine() const
{
    return loaded_ && !atlasPending_ && !refinePending_;
}

bool Font::wantsOtherLevels() const
{
    // Can differ in either direction: a larger window lets fewer levels go, a smaller one more.
    return mayRefine() && droppableLevels() != atlasFinestLevel_;
}

void Font::refine()
{
    // Does nothing while unloaded, or while a build or refine already waits.
    if (!mayRefine())
        return;
    refinePending_ = true;
    PictureLoader& loader = PictureLoader::instance();
    // Without the loader, the refine branch of completeLoad runs at once.
    if (loader.enabled())
        loader.addWaiting(*this);
    else
        completeLoad();
}

void Font::checkLevels() const
{
    // An atlas holding every level cannot lack the one a draw samples.
    if (atlasFinestLevel_ == 0)
        return;
    // Every glyph of one text is drawn at the same texels per pixel: those of a unit square.
    const float origin[2] = {originX_, originY_};
    const float alongU[2] = {originX_ + 1.0f, originY_};
    const float alongV[2] = {originX_, originY_ + 1.0f};
    // An atlas texel covers glyphScale × textScale drawing units, so a unit holds 1.5 texels at
    // text scale 1 and 0.75 at scale 2.
    const float texelsPerUnit = 1.0f / (glyphScale * textScale_);
    LevelCheck::countIfDropped(RAL::texelsPerPixel(origin, alongU, alongV, texelsPerUnit, texelsPerUnit),
        atlasFinestLevel_, DetailLevels::Sampling::Nearest);
}

unsigned Font::atlasTexture()
{
    ensureAtlas();
    return name_;
}

bool Font::buildAtlas()
{
    // The glyphs may be there already from a slice.
    if (!atlas_.texels && !atlas_.build(face_, style_, size_, glyphScale))
        return false;
    const int levels = droppableLevels();
    name_ = uploadTexture(std::move(atlas_.texels), atlas_.width, atlas_.height, levels);
    // Set to 0 when the upload failed, so checkLevels then counts nothing.
    atlasFinestLevel_ = name_ != 0 ? levels : 0;
    if (name_ == 0)
        return false;
    // Every atlas glyph gets the atlas texture, which TextBatch compares to decide when a new
    // batch starts.
    for (Glyph_TextGL& glyph : atlas_.glyphs)
        glyph.texture = name_;
    return true;
}

unsigned Font::uploadTexture(std::unique_ptr<uint8_t[]> texels, int width, int height, int firstLevel)
{
    // Only RGBA texels are premultiplied, width × height texels of 4 bytes each.
    if (style_.colourMode && premultiplied_)
        premultiplyAlpha(texels.get(), size_t(width) * size_t(height));
    MipChain levels;
    // The texels pass to the mip chain here; a failure returns 0 before any GL name is made.
    if (!levels.build(std::move(texels), width, height, style_.colourMode ? 4 : 1, true))
        return 0;
    unsigned texture = 0;
    RAL::genTextures(1, &texture);
    if (texture == 0)
        return 0;
    RAL::bindTexture(texture);
    RAL::setTextureWrap(RAL::TextureWrap::ClampToEdge, RAL::TextureWrap::ClampToEdge);
    RAL::setTextureFilter(RAL::TextureFilter::BilinearMipmap);
    discardErrors();
    levels.upload(firstLevel);
    // The texture is still bound when this returns, which is why drawText rebinds its batch's
    // texture.
    if (RAL::getError() != 0) {
        // Some drivers cannot take mipmaps of every size; plain bilinear still draws well.
        RAL::setTextureFilter(RAL::TextureFilter::Bilinear);
        levels.upload(firstLevel, 1);
    }
    return texture;
}

const Glyph_TextGL* Font::createExtraGlyph(uint32_t codePoint, uint8_t lastByte)
{
    // The zero record is stored even when rendering, memory or upload fails, so the character gets
    // a record, without a texture, either way.
    Glyph_TextGL record = zeroGlyph(codePoint);
    RenderedGlyph rendered;
    if (rendered.render(face_, codePoint)) {
        // The glyph is painted at (0, 0), so the margin lies to the right and below: a 10 × 14
        // bitmap gets a 14 × 18 texture of zeroed RGBA.
        const int width = rendered.bitmap().width + glyphMargin,
                  height = rendered.bitmap().rows + glyphMargin;
        std::unique_ptr<uint8_t[]> texels(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]());
        if (texels) {
            GlyphCanvas canvas {texels.get(), width, height};
            paintGlyph(rendered.bitmap(), style_, canvas, 0, 0);
            const unsigned texture = uploadTexture(std::move(texels), width, height, 0);
            if (texture != 0) {
                record = rendered.describe(style_, size_, glyphScale, 0, 0, width, height);
                record.texture = texture;
            }
        }
    }
    const Glyph_TextGL* stored = extraGlyphs_.add(record, lastByte);
    // When the table takes no record the texture would have no owner, so it is deleted here.
    if (!stored && record.texture != 0)
        RAL::deleteTextures(1, &record.texture);
    return stored;
}

const Glyph_TextGL* Font::glyphAt(const unsigned char*& text, bool create)
{
    const unsigned code = *text;
    // An ASCII byte is one character looked up in the atlas; control characters and any code
    // outside the atlas give null.
    if (code < 128) {
        ++text;
        return asciiGlyph(int(code));
    }
    // Otherwise the bytes form a UTF-8 sequence, and the table is keyed by its code point and its
    // last byte.
    const Utf8Sequence sequence = readUtf8Sequence(text);
    text += sequence.length;
    if (const Glyph_TextGL* known = extraGlyphs_.find(sequence.codePoint, sequence.lastByte))
        return known;
    return create ? createExtraGlyph(sequence.codePoint, sequence.lastByte) : nullptr;
}

float Font::kerning(const Glyph_TextGL& previous, const Glyph_TextGL& next) const
{
    FT_Vector delta {0, 0};
    if (FT_Get_Kerning(face_, previous.glyphIndex, next.glyphIndex, FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    // A FreeType error above counts as no kerning; a delta of 128 gives 128 × 0.667 / 64 = 1.33.
    return float(delta.x) * glyphScale / 64.0f;
}

float Font::drawText(const char* text, float maxWidth, bool measureOnly, float* widestLine, float maxHeight)
{
    // Zeroed before the early return, so the caller reads 0 for missing text or a font that
    // failed.
    if (widestLine)
        *widestLine = 0.0f;
    if (!text || !ensureAtlas())
        return 0.0f;
    const bool wrapping = maxWidth > 0.0f;
    const float wrapWidth = wrapping ? maxWidth : unlimited;
    const float heightLimit = maxHeight > 0.0f ? maxHeight : unlimited;
    const float lineStep = lineHeight_ * textScale_;
    float penX = originX_, penY = originY_;
    if (wrapping)
        makeGlyphs(text);
    TextBatch batch(vertices_, !measureOnly);
    if (!measureOnly)
        checkLevels();
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const Glyph_TextGL* previous = nullptr;
    bool afterBlank = false;
    for (;;) {
        // Only after a blank: the next word is measured up to the following blank, and the line
        // breaks before it if the pen plus that word reaches the wrap width. With a wrap width of
        // 100, a pen 80 past the origin after "hello " and a 25-wide word give 105 ≥ 100, so a new
        // line starts. The height limit is checked only here, not at a line feed.
        if (afterBlank && wrapping
            && penX - originX_ + measureText(reinterpret_cast<const char*>(at), 0, true) >= wrapWidth) {
            penX = originX_;
            penY += lineStep;
            previous = nullptr;
            if (penY - originY_ >= heightLimit)
                break;
        }
        afterBlank = false;
        const unsigned code = *at;
        if (code == 0)
            break;
        // Control characters draw nothing; only a tab and a line feed move the pen.
        if (code < 32) {
            ++at;
            if (code == '\t' && tabWidth_ > 0.0f) {
                const float stop = tabWidth_ * textScale_;
                // Moves to the next stop counted from the origin: with stop 32 and the pen 40 past
                // the origin, 40 mod 32 = 8, so the pen moves 24 more to 64.
                penX += stop - std::fmod(penX - originX_, stop);
            } else if (code == '\n') {
                penX = originX_;
                penY += lineStep;
                previous = nullptr;
            }
            continue;
        }
        afterBlank = code == ' ';
        // A grown table means createExtraGlyph ran and bound its own texture.
        const size_t knownGlyphs = extraGlyphs_.count();
        const Glyph_TextGL* glyph = glyphAt(at, true);
        if (extraGlyphs_.count() != knownGlyphs)
            batch.rebind(); // creating the glyph's texture bound it
        // glyphAt has already moved past the character; previous stays, so kerning pairs the
        // glyphs on either side of it.
        if (!glyph)
            continue;
        // Kerning applies only with proportional advances, and never across a line break, where
        // previous is reset.
        if (previous && fixedAdvance_ <= 0.0f)
            penX += kerning(*previous, *glyph) * textScale_;
        const float x0 = penX + glyph->xOffset * textScale_, y0 = penY + glyph->yOffset * textScale_;
        batch.add(*glyph, x0, y0, x0 + glyph->width * textScale_, y0 + glyph->height * textScale_);
        penX += advanceOf(*glyph) * textScale_;
        // A blank that ends a wrapped line is not part of its width.
        if (widestLine && code != ' ' && penX - originX_ > *widestLine)
            *widestLine = penX - originX_;
        previous = glyph;
    }
    batch.finish();
    // The lines times the line step: two lines at line height 18 and scale 1 give 36.
    return penY - originY_ + lineStep;
}

void Font::makeGlyphs(const char* text)
{
    for (const auto* at = reinterpret_cast<const unsigned char*>(text); *at;)
        glyphAt(at, true);
}

float Font::measureText(const char* text, int maxCharacters, bool stopAtSpace)
{
    if (!text || !ensureAtlas())
        return 0.0f;
    // Counts characters, skipped unknown ones included, not bytes.
    const int limit = maxCharacters > 0 ? maxCharacters : defaultMeasureLimit;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const Glyph_TextGL* previous = nullptr;
    float width = 0.0f;
    for (int consumed = 0; consumed < limit; ++consumed) {
        const unsigned code = *at;
        // A tab is a control character too: its stop is added, then the check below ends the
        // measure.
        if (code == '\t' && tabWidth_ > 0.0f) {
            const float stop = tabWidth_ * textScale_;
            width += stop - std::fmod(width, stop);
        }
        if (code < 32 || (stopAtSpace && code == ' '))
            break;
        const Glyph_TextGL* glyph = glyphAt(at, false);
        // An unknown non-ASCII character adds nothing and leaves previous as it was.
        if (!glyph)
            continue;
        if (previous && fixedAdvance_ <= 0.0f)
            width += kerning(*previous, *glyph);
        width += advanceOf(*glyph);
        previous = glyph;
    }
    // Kerning and advances add up unscaled, and the text scale applies once here.
    return width * textScale_;
}

} // namespace JX
