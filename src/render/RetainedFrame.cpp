#include "render/RetainedFrame.h"

#include "render/RAL.h"

namespace JX::RAL {

RetainedFrame::~RetainedFrame()
{
    releaseBuffer();
}

void RetainedFrame::setEnabled(bool on)
{
    enabled_ = on;
    if (!on) {
        releaseBuffer();
        recorder_.detach();
    }
}

bool RetainedFrame::begin(int width, int height)
{
    if (!enabled_ || failed_ || !hasContext() || width <= 0 || height <= 0) {
        // The frame goes straight into the window.
        backHoldsShown_ = false;
        return false;
    }
    if (!recorder_.attached()) {
        const Driver& base = driver();
        if (!base.hasFramebuffers || !base.hasFramebuffers())
            return false;
        // Someone else's table may have replaced ours: the buffer's names may be stale too.
        releaseBuffer();
        recorder_.attach();
        // Sends the render layer's whole state through the recorder, array pointers included.
        resetState();
    }
    recorder_.beginFrame(width, height);
    return true;
}

bool RetainedFrame::finish()
{
    damageDrawn_ = false;
    recorder_.endFrame(whole_);
    whole_ = false;
    const DamageRects& damage = recorder_.damage();
    const PixelRect frame = recorder_.frameBounds();
    const bool everything = damage.covers(frame);
    if (recorder_.needsWindow() || !prepareBuffer(frame.x1, frame.y1)) {
        // Depth, lighting or no buffer: the whole frame straight into the window.
        recorder_.replayWhole();
        recorder_.restore();
        recorder_.forgetShown();
        redrawnPixels_ = frame.area();
        return true;
    }
    redrawnPixels_ = damage.area();
    if (damage.count() == 0) {
        recorder_.restore();
        return false;
    }
    // The changes are drawn in the window itself: drivers may rasterise into the window's
    // buffer and into an offscreen one with different edge rules, and the player must see the
    // very pixels a full redraw gives. The buffer keeps them between frames.
    const Driver& d = recorder_.next();
    // Copies obey the scissor test.
    d.disable(GL_SCISSOR_TEST);
    if (!everything && !backHoldsShown_)
        copy(framebuffer_, 0, PixelRect {0, 0, width_, height_});
    recorder_.replayDamage();
    d.disable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < damage.count(); ++i)
        copy(0, framebuffer_, damage[i]);
    recorder_.restore();
    recorder_.keepAsShown();
    damageDrawn_ = true;
    return true;
}

void RetainedFrame::present(bool regions)
{
    if (damageDrawn_ && regions && canPresentRegions()) {
        const DamageRects& damage = recorder_.damage();
        for (size_t i = 0; i < damage.count(); ++i) {
            const PixelRect& rect = damage[i];
            presentRegion(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        }
        backHoldsShown_ = true;
    } else {
        swapBuffers();
        backHoldsShown_ = false;
    }
    damageDrawn_ = false;
}

void RetainedFrame::copy(unsigned from, unsigned to, const PixelRect& rect) const
{
    const Driver& d = recorder_.next();
    d.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    d.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    d.blitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1, GL_COLOR_BUFFER_BIT,
        GL_NEAREST);
    d.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RetainedFrame::readKept(uint8_t* rgba) const
{
    if (framebuffer_ == 0 || !recorder_.attached())
        return false;
    const Driver& d = recorder_.next();
    d.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    const bool read = readPixels(0, 0, width_, height_, rgba);
    d.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return read;
}

bool RetainedFrame::prepareBuffer(int width, int height)
{
    if (failed_)
        return false;
    if (framebuffer_ != 0 && width == width_ && height == height_)
        return true;
    releaseBuffer();
    const Driver& d = recorder_.next();
    // The same channels as the window, so blending and read-backs give the same bytes.
    GLint alphaBits = 0;
    d.getIntegerv(GL_ALPHA_BITS, &alphaBits);
    GLuint colour = 0;
    d.genTextures(1, &colour);
    colour_ = colour;
    // The texture binding changes behind the render layer; the replay binds what it needs and
    // the restore puts the frame's own binding back.
    d.bindTexture(GL_TEXTURE_2D, colour);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    d.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    d.texImage2D(GL_TEXTURE_2D, 0, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
        nullptr);
    GLuint framebuffer = 0;
    d.genFramebuffers(1, &framebuffer);
    framebuffer_ = framebuffer;
    d.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    d.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const bool complete = d.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    d.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        releaseBuffer();
        failed_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
    recorder_.forgetShown();
    return true;
}

void RetainedFrame::releaseBuffer()
{
    if (framebuffer_ == 0 && colour_ == 0)
        return;
    if (hasContext() && recorder_.attached()) {
        const Driver& d = recorder_.next();
        GLuint framebuffer = framebuffer_;
        GLuint colour = colour_;
        d.deleteFramebuffers(1, &framebuffer);
        d.deleteTextures(1, &colour);
    }
    framebuffer_ = 0;
    colour_ = 0;
    width_ = 0;
    height_ = 0;
    backHoldsShown_ = false;
}

} // namespace JX::RAL
