// Font: a TrueType/OpenType font turned into textured glyph quads. The 96
// printable ASCII characters are rendered into one atlas at load time (with an
// optional baked colour gradient, drop shadow and premultiplied alpha; while the
// game's picture loader is on, in two frames' slices after the load or on first use); other
// characters get a small texture each on first use. Each texture's mipmap levels are made
// on the processor beside it and uploaded one by one. Lays text out with
// kerning, tab stops, line feeds and word wrapping, to draw it or to measure
// it. Reference counted, created by the resource registry; main thread only.
#pragma once

#include "core/TString.h"
#include "data/Resource.h"
#include "render/FontAtlas.h"
#include "render/FontFile.h"
#include "render/GLObject.h"
#include "render/PictureLoader.h"
#include "render/GlyphTable.h"
#include "render/Glyph_TextGL.h"
#include "render/VertexList.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>

namespace JX {

class FileData;

class Font : public GLObject, private PendingUpload {
public:
    static constexpr int resourceKind = ResourceKind_Font;
    // Glyphs are rendered at 1.5 times the nominal size and drawn at 2/3 of it.
    static constexpr float glyphScale = 0.6666667f;
    static constexpr int defaultSize = 18;
    // Room of the text vertex list: 1024 quads of two triangles.
    static constexpr unsigned vertexCapacity = 6144;

    explicit Font(uint32_t resourceId)
        : resourceId_(resourceId)
    {
    }
    ~Font() override;

    // Drops everything the load built (atlas, extra glyphs, face, file copy).
    void releaseDeviceData() override;
    bool isValid() const override { return loaded_; }
    bool create() override { return false; }
    void bind() override { }
    void setParameters(const ResourceParameters& parameters) override;

    [[nodiscard]] bool load(const FileData& file);
    [[nodiscard]] bool load(const uint8_t* bytes, size_t size);

    // Draws (or with measureOnly, only lays out) UTF-8 text from the pen
    // origin at the text scale and answers the height of the text block.
    // maxWidth ≤ 0: no wrapping; maxHeight ≤ 0: no limit. widestLine, when
    // given, receives the widest line, without the blanks it ends with. The caller
    // sets colour and blend function.
    float drawText(const char* text, float maxWidth, bool measureOnly, float* widestLine, float maxHeight);
    // The width of one line: up to the end, maxCharacters (0: 10000), a control
    // character or, with stopAtSpace, a blank. Unknown non-ASCII characters count as nothing.
    float measureText(const char* text, int maxCharacters, bool stopAtSpace);

    // Written by the caller before each draw.
    void setOrigin(float x, float y, float z = 0.0f);
    void setTextScale(float scale) { textScale_ = scale; }
    // ≤ 0: proportional advances with kerning.
    void setFixedAdvance(float advance) { fixedAdvance_ = advance; }

    uint32_t resourceId() const { return resourceId_; }
    int size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    float textScale() const { return textScale_; }
    float fixedAdvance() const { return fixedAdvance_; }
    float tabWidth() const { return tabWidth_; }
    bool isPremultiplied() const { return premultiplied_; }
    const uint8_t* colour() const { return style_.colour; }
    const uint8_t* endColour() const { return style_.endColour; }
    const uint8_t* shadowColour() const { return style_.shadow; }
    // RGBA texels with the colours baked in, rather than one alpha byte per texel.
    bool isColourMode() const { return style_.colourMode; }

    // Builds the atlas first when it still waits.
    unsigned atlasTexture();
    // These three read the atlas as built (drawing, measuring or atlasTexture build it).
    int atlasWidth() const { return atlas_.width; }
    int atlasHeight() const { return atlas_.height; }
    // The record of an ASCII character (32..127), or null.
    const Glyph_TextGL* asciiGlyph(int code) const;
    size_t extraGlyphCount() const { return extraGlyphs_.count(); }
    // The atlas's mipmap level it holds as its finest: the first level, or a coarser one when
    // the window never samples the finer (the res.xml parameter "largest_scale", see
    // DetailLevels).
    int atlasFinestLevel() const { return atlasFinestLevel_; }
    // True when the window has changed so that the atlas leaves out other levels than the
    // window lets go: it grew, and text would sample a level the atlas lacks, or it shrank, and
    // the atlas holds finer levels no text samples.
    bool wantsOtherLevels() const;
    // Builds the atlas again, in a frame's slice of the picture loader (at once without it),
    // with the levels the window now samples; the atlas as it is stays drawn until then.
    void refine();
    // The copy of the font file the face reads (null while not loaded); fonts of one file share it.
    const TString* fileBytes() const { return fileBytes_.get(); }

private:
    bool isReadyToUpload() const override { return true; }
    void completeLoad() override;
    // Builds the atlas when it still waits; false when the font is not (or no longer) loaded.
    bool ensureAtlas();
    bool buildAtlas();
    // Creates a texture of the texels (taken) in the font's pixel format, with its mipmap levels
    // from firstLevel on; 0 when no name or no memory could be had.
    unsigned uploadTexture(std::unique_ptr<uint8_t[]> texels, int width, int height, int firstLevel);
    // The atlas levels the window as it is now never samples.
    int droppableLevels() const;
    // Whether the atlas may be built again: loaded, with none on its way.
    bool mayRefine() const;
    // Counts a text drawn where the atlas lacks the level it samples.
    void checkLevels() const;
    // The record of the character at text (advancing text past it); null for an
    // unknown non-ASCII character when create is false.
    const Glyph_TextGL* glyphAt(const unsigned char*& text, bool create);
    const Glyph_TextGL* createExtraGlyph(uint32_t codePoint, uint8_t lastByte);
    // Makes the glyphs of text not made yet, before a wrapped text is laid out: the look
    // ahead at each word measures, and measuring counts an unknown glyph as nothing.
    void makeGlyphs(const char* text);
    // Kerning between two glyphs, in drawing units before the text scale.
    float kerning(const Glyph_TextGL& previous, const Glyph_TextGL& next) const;
    float advanceOf(const Glyph_TextGL& glyph) const
    {
        return fixedAdvance_ > 0 ? fixedAdvance_ : glyph.advance;
    }

    uint32_t resourceId_;
    FontAtlas atlas_;
    GlyphTable extraGlyphs_;
    VertexList_P2T2 vertices_;
    FT_Face face_ = nullptr;
    FontFile::Bytes fileBytes_; // FreeType reads the face from these for the face's lifetime
    GlyphStyle style_;
    bool loaded_ = false;
    bool atlasPending_ = false;
    bool refinePending_ = false;
    // The largest text scale of any draw; 0 when not declared.
    float largestScale_ = 0.0f;
    int atlasFinestLevel_ = 0;
    bool premultiplied_ = false;
    int size_ = defaultSize;
    float lineHeight_ = float(defaultSize);
    float textScale_ = 1.0f;
    float fixedAdvance_ = -1.0f;
    float tabWidth_ = 0.0f;
    float originX_ = 0.0f;
    float originY_ = 0.0f;
    float originZ_ = 0.0f;
};

} // namespace JX
