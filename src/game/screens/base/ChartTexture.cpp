/*
 * Keeps one mode's statistics chart as a texture. refresh compares a summary of the history (mode,
 * sample count, last cash and time) with the summary stored at the last upload, and only when they
 * differ redraws the canvas, converts its pixels and uploads them. draw lays the texture over a
 * layout item's rectangle as two triangles. release, or a failed upload, clears the summary, so
 * the next refresh makes the chart again.
 */
#include "game/screens/base/ChartTexture.h"

#include "core/NameHash.h"
#include "game/rules/AllStatistics.h"
#include "game/screens/base/CardTransform.h"
#include "layout/LayoutRenderer.h"
#include "layout/Layout_Item.h"
#include "render/RAL.h"

namespace Tolvik {

ChartTexture::ChartTexture()
{
    quad_.reserve(6);
}

ChartTexture::Source ChartTexture::source_of(const AllStatistics& statistics, int32_t mode)
{
    Source source;
    source.mode = mode;
    // A missing or empty history leaves count, cash and time at zero, so it matches any other
    // empty history of the same mode.
    if (const Statistics* history = statistics.record(mode); history && !history->empty()) {
        const Statistics_Sample& last = (*history)[history->count() - 1];
        source.count = history->count();
        source.last_cash = last.cash;
        source.last_time = last.time;
    }
    return source;
}

bool ChartTexture::refresh(const AllStatistics& statistics, int32_t mode)
{
    const Source source = source_of(statistics, mode);
    // A texture that still shows this history is reused, so calling refresh every frame costs only
    // the summary.
    if (made() && source == source_)
        return true;
    // A mode without a history (none) has no chart.
    if (!statistics.record(mode)) {
        release();
        return false;
    }
    // Without a drawing context nothing can be uploaded; source_ is left as it was, so a later
    // call tries again.
    if (!JX::RAL::hasContext())
        return false;
    statistics.draw_chart(mode, canvas_);
    source_ = source;
    ++version_;
    return upload();
}

bool ChartTexture::upload()
{
    const int width = canvas_.width();
    const int height = canvas_.height();
    // The image is allocated again only when the canvas size has changed or the image holds
    // nothing.
    if (image_.width != width || image_.height != height || image_.empty()) {
        if (!image_.allocate(width, height))
            return false;
    }
    const uint32_t* pixels = canvas_.pixels();
    uint8_t* out = image_.pixels.get();
    for (size_t i = 0; i < canvas_.pixel_count(); ++i, out += 4) {
        const uint32_t pixel = pixels[i];
        // The top byte of each canvas word goes last, as alpha: 0x80FF0000 becomes the bytes FF 00
        // 00 80.
        out[0] = static_cast<uint8_t>(pixel >> 16);
        out[1] = static_cast<uint8_t>(pixel >> 8);
        out[2] = static_cast<uint8_t>(pixel);
        out[3] = static_cast<uint8_t>(pixel >> 24);
    }
    // Uploading may pad the image in place: it is filled again before every upload.
    if (texture_.load(image_))
        return true;
    source_ = Source {};
    return false;
}

void ChartTexture::release()
{
    texture_.releaseDeviceData();
    source_ = Source {};
}

void ChartTexture::draw(const JX::Layout_Item& item, float alpha)
{
    if (!made() || alpha <= 0.0f)
        return;
    const JX::Layout_Values& values = item.current;
    // The rectangle is offset by the anchor, so the anchor point lands on the item's world
    // position.
    const float left = -values.anchor[0].value;
    const float top = -values.anchor[1].value;
    const float right = left + values.size[0].value;
    const float bottom = top + values.size[1].value;
    const CardTransform place {values.world[0], values.world[1], values.scale.value, values.rotation.value};
    float corners[4][2];
    place.place(left, top, corners[0]);
    place.place(left, bottom, corners[1]);
    place.place(right, top, corners[2]);
    place.place(right, bottom, corners[3]);

    JX::RAL::BlendFactor source;
    JX::RAL::BlendFactor destination;
    JX::LayoutRenderer::BlendFactors(JX::nameHash("normal"), false, source, destination);
    JX::RAL::enable(JX::RAL::Capability::Blend);
    JX::RAL::setBlendFunc(source, destination);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    JX::RAL::setColor(colour);
    texture_.bind();
    quad_.clear();
    quad_.addVertex(corners[0][0], corners[0][1], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[1][0], corners[1][1], 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[2][0], corners[2][1], 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[2][0], corners[2][1], 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[1][0], corners[1][1], 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    quad_.addVertex(corners[3][0], corners[3][1], 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    quad_.bind();
    quad_.draw();
}

} // namespace Tolvik
