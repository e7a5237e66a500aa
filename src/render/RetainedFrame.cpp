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
    if (!enabled_ || failed_ || !hasContext() || width <= 0 || height <= 0)
        return false;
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
    frameWidth_ = width;
    frameHeight_ = height;
    recorder_.beginFrame(width, height);
    return true;
}

void RetainedFrame::finish()
{
    recorder_.endFrame(whole_);
    whole_ = false;
    const Driver& d = recorder_.next();
    if (recorder_.needsWindow() || !prepareBuffer(frameWidth_, frameHeight_)) {
        // Depth, lighting or no buffer: the whole frame straight into the window.
        recorder_.replayWhole();
        recorder_.restore();
        recorder_.forgetShown();
        redrawnPixels_ = static_cast<long long>(frameWidth_) * frameHeight_;
        return;
    }
    redrawnPixels_ = recorder_.damage().area();
    d.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    recorder_.replayDamage();
    d.bindFramebuffer(GL_FRAMEBUFFER, 0);
    d.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // The copy obeys the scissor test, which the replay left on.
    d.disable(GL_SCISSOR_TEST);
    d.blitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    d.bindFramebuffer(GL_FRAMEBUFFER, 0);
    recorder_.restore();
    recorder_.keepAsShown();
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
    // The texture binding changed behind the render layer; the replay binds what it needs and
    // the restore puts the frame's own binding back.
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
}

} // namespace JX::RAL
