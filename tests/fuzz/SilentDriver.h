// A render-layer driver table whose every entry does nothing and answers zero: fuzz targets
// draw through it without a GPU or a window. Fuzz programs only.
#pragma once

#include "render/RALDriver.h"

#include <type_traits>

namespace fuzz {

// Declared only: an entry whose type is not a plain function pointer finds no specialization, so
// nothing() fails to compile for it.
template <typename F> struct Nothing;

// Matches a function pointer type and builds a function with the same return and parameter types,
// so its address fits the entry without a cast.
template <typename R, typename... A> struct Nothing<R (*)(A...)> {
    static R call(A...)
    {
        // Returns a value-initialized result, zero for numbers and pointers; for a void entry the
        // body returns nothing.
        if constexpr (!std::is_void_v<R>)
            return R {};
    }
};

template <typename F> void nothing(F& entry)
{
    // Points the entry at the do-nothing function of its exact type, chosen from the entry's
    // declared type.
    entry = Nothing<F>::call;
}

inline const JX::RAL::Driver& silentDriver()
{
    // Built once on first call and kept for the whole process, so the returned reference stays
    // valid for every later caller.
    static const JX::RAL::Driver table = [] {
        // Zero-initialized first, so any entry not assigned below stays null.
        JX::RAL::Driver d {};
        nothing(d.enable);
        nothing(d.disable);
        nothing(d.enableClientState);
        nothing(d.disableClientState);
        nothing(d.vertexPointer);
        nothing(d.texCoordPointer);
        nothing(d.colorPointer);
        nothing(d.normalPointer);
        nothing(d.blendFunc);
        nothing(d.depthMask);
        nothing(d.shadeModel);
        nothing(d.color4f);
        nothing(d.texEnvi);
        nothing(d.materialfv);
        nothing(d.materialf);
        nothing(d.viewport);
        nothing(d.clearColor);
        nothing(d.clear);
        nothing(d.scissor);
        nothing(d.getError);
        nothing(d.getString);
        nothing(d.matrixMode);
        nothing(d.loadIdentity);
        nothing(d.loadMatrixf);
        nothing(d.genTextures);
        nothing(d.deleteTextures);
        nothing(d.bindTexture);
        nothing(d.texImage2D);
        nothing(d.texParameteri);
        nothing(d.drawArrays);
        nothing(d.drawElements);
        nothing(d.fogi);
        nothing(d.fogf);
        nothing(d.hint);
        nothing(d.pixelStorei);
        nothing(d.readPixels);
        nothing(d.getIntegerv);
        nothing(d.getFloatv);
        nothing(d.getTexParameteriv);
        nothing(d.hasFramebuffers);
        nothing(d.createContext);
        nothing(d.deleteContext);
        nothing(d.makeCurrent);
        nothing(d.loadExtensions);
        nothing(d.swapWindow);
        nothing(d.canPresentRegions);
        nothing(d.presentRegion);
        nothing(d.setSwapInterval);
        nothing(d.showCursor);
        nothing(d.postUserEvent);
        nothing(d.showWarning);
        nothing(d.exitProcess);
        return d;
    }();
    return table;
}

} // namespace fuzz
