/*
 * A fake driver table for the render layer: each entry appends one text line describing its call
 * to a shared Recorder, and the entries that answer questions read their answers from the
 * Recorder. Those answers cover driver strings, queued errors, refused context versions, rejected
 * upload sizes, extension loading and the reply to a warning dialog. The helpers e, n and p format
 * arguments so that the logged lines are stable and easy to compare: enumerants by name, numbers
 * through %g, and pointers as null, an offset from the Recorder's base, or just ptr. quietDriver
 * copies the table and replaces the state, pointer, draw and matrix entries with no-ops, so only
 * context, texture, viewport and query traffic is logged. Tests read and empty the log with
 * take(). The Recorder is a single static, so its state carries from one test to the next until a
 * test resets it.
 */
#include "RecordingDriver.h"

#include "render/RAL.h"

#include <algorithm>
#include <cstdio>

namespace {

// The map is built on first use. Values not listed return null so that the caller prints them as
// numbers.
const char* enumName(GLenum value)
{
    static const std::map<GLenum, const char*> names = {
        {GL_BLEND, "GL_BLEND"},
        {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
        {GL_CULL_FACE, "GL_CULL_FACE"},
        {GL_LIGHTING, "GL_LIGHTING"},
        {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"},
        {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
        {GL_MULTISAMPLE, "GL_MULTISAMPLE"},
        {GL_NORMALIZE, "GL_NORMALIZE"},
        {GL_DITHER, "GL_DITHER"},
        {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
        {GL_COLOR_LOGIC_OP, "GL_COLOR_LOGIC_OP"},
        {GL_LIGHT0, "GL_LIGHT0"},
        {GL_FOG, "GL_FOG"},
        {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY"},
        {GL_TEXTURE_COORD_ARRAY, "GL_TEXTURE_COORD_ARRAY"},
        {GL_COLOR_ARRAY, "GL_COLOR_ARRAY"},
        {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY"},
        {GL_FLOAT, "GL_FLOAT"},
        {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
        {GL_SHORT, "GL_SHORT"},
        {GL_BYTE, "GL_BYTE"},
        {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"},
        {GL_UNSIGNED_SHORT_5_6_5, "GL_UNSIGNED_SHORT_5_6_5"},
        {GL_TRIANGLES, "GL_TRIANGLES"},
        {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
        {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
        {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
        {GL_DST_COLOR, "GL_DST_COLOR"},
        {GL_FLAT, "GL_FLAT"},
        {GL_SMOOTH, "GL_SMOOTH"},
        {GL_MODELVIEW, "GL_MODELVIEW"},
        {GL_PROJECTION, "GL_PROJECTION"},
        {GL_TEXTURE, "GL_TEXTURE"},
        {GL_TEXTURE_ENV, "GL_TEXTURE_ENV"},
        {GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE"},
        {GL_MODULATE, "GL_MODULATE"},
        {GL_DECAL, "GL_DECAL"},
        {GL_REPLACE, "GL_REPLACE"},
        {GL_ADD, "GL_ADD"},
        {GL_COMBINE, "GL_COMBINE"},
        {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
        {GL_SHININESS, "GL_SHININESS"},
        {GL_SPECULAR, "GL_SPECULAR"},
        {GL_AMBIENT, "GL_AMBIENT"},
        {GL_DIFFUSE, "GL_DIFFUSE"},
        {GL_RGB, "GL_RGB"},
        {GL_RGBA, "GL_RGBA"},
        {GL_ALPHA, "GL_ALPHA"},
        {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER"},
        {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER"},
        {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S"},
        {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T"},
        {GL_GENERATE_MIPMAP, "GL_GENERATE_MIPMAP"},
        {GL_NEAREST, "GL_NEAREST"},
        {GL_LINEAR, "GL_LINEAR"},
        {GL_LINEAR_MIPMAP_NEAREST, "GL_LINEAR_MIPMAP_NEAREST"},
        {GL_LINEAR_MIPMAP_LINEAR, "GL_LINEAR_MIPMAP_LINEAR"},
        {GL_CLAMP_TO_EDGE, "GL_CLAMP_TO_EDGE"},
        {GL_REPEAT, "GL_REPEAT"},
        {GL_CLAMP, "GL_CLAMP"},
        {GL_FOG_MODE, "GL_FOG_MODE"},
        {GL_FOG_DENSITY, "GL_FOG_DENSITY"},
        {GL_FOG_START, "GL_FOG_START"},
        {GL_FOG_END, "GL_FOG_END"},
        {GL_GENERATE_MIPMAP_HINT, "GL_GENERATE_MIPMAP_HINT"},
        {GL_FOG_HINT, "GL_FOG_HINT"},
        {GL_LINE_SMOOTH_HINT, "GL_LINE_SMOOTH_HINT"},
        {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"},
        {GL_POINT_SMOOTH_HINT, "GL_POINT_SMOOTH_HINT"},
        {GL_NICEST, "GL_NICEST"},
        {GL_FASTEST, "GL_FASTEST"},
        {GL_UNPACK_ALIGNMENT, "GL_UNPACK_ALIGNMENT"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_SAMPLES_PASSED, "GL_SAMPLES_PASSED"},
        {GL_QUERY_RESULT, "GL_QUERY_RESULT"},
    };
    const auto found = names.find(value);
    return found != names.end() ? found->second : nullptr;
}

// Enumerant arguments by name; 0 and 1 (GL_ZERO, GL_ONE, GL_LINES, GL_FALSE, GL_TRUE) as numbers.
std::string e(GLenum value)
{
    const char* name = enumName(value);
    return name != nullptr ? name : std::to_string(value);
}

// %g prints 1280 as "1280" and 0.5 as "0.5", but keeps six significant digits, so an integer such
// as 1234567 would appear as 1.23457e+06.
std::string n(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A pointer within 4096 bytes of the recorder's base prints as "@offset", so tests can compare
// buffer offsets without real addresses. Null prints as "null" and any other pointer as "ptr".
std::string p(const void* pointer)
{
    const Recorder& r = recorder();
    if (pointer == nullptr)
        return "null";
    const auto* at = static_cast<const unsigned char*>(pointer);
    const auto* base = static_cast<const unsigned char*>(r.base);
    if (base != nullptr && at >= base && at < base + 4096)
        return "@" + std::to_string(at - base);
    return "ptr";
}

void log(std::string line)
{
    recorder().calls.push_back(std::move(line));
}

// Queued errors are handed out oldest first by the getError entry.
void pushError(GLenum error)
{
    recorder().pendingErrors.push_back(error);
}

// Aggregate initialisation is positional, so these lambdas must stay in the same order as the
// Driver members they fill.
const JX::RAL::Driver table = {
    [](GLenum cap) { log("enable(" + e(cap) + ")"); },
    [](GLenum cap) { log("disable(" + e(cap) + ")"); },
    [](GLenum array) { log("enableClientState(" + e(array) + ")"); },
    [](GLenum array) { log("disableClientState(" + e(array) + ")"); },
    [](GLint size, GLenum type, GLsizei stride, const void* pointer) {
        log("vertexPointer(" + n(size) + "," + e(type) + "," + n(stride) + "," + p(pointer) + ")");
    },
    [](GLint size, GLenum type, GLsizei stride, const void* pointer) {
        log("texCoordPointer(" + n(size) + "," + e(type) + "," + n(stride) + "," + p(pointer) + ")");
    },
    [](GLint size, GLenum type, GLsizei stride, const void* pointer) {
        log("colorPointer(" + n(size) + "," + e(type) + "," + n(stride) + "," + p(pointer) + ")");
    },
    [](GLenum type, GLsizei stride, const void* pointer) {
        log("normalPointer(" + e(type) + "," + n(stride) + "," + p(pointer) + ")");
    },
    [](GLenum source, GLenum destination) { log("blendFunc(" + e(source) + "," + e(destination) + ")"); },
    [](GLboolean flag) { log("depthMask(" + n(flag) + ")"); },
    [](GLenum mode) { log("shadeModel(" + e(mode) + ")"); },
    [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        log("color4f(" + n(r) + "," + n(g) + "," + n(b) + "," + n(a) + ")");
    },
    [](GLenum target, GLenum pname, GLint param) {
        // The parameter arrives as an int but holds an enumerant, so it is cast back in order to
        // print its name.
        log("texEnvi(" + e(target) + "," + e(pname) + "," + e(static_cast<GLenum>(param)) + ")");
    },
    [](GLenum face, GLenum pname, const GLfloat* v) {
        log("materialfv(" + e(face) + "," + e(pname) + "," + n(v[0]) + "," + n(v[1]) + "," + n(v[2]) + ","
            + n(v[3]) + ")");
    },
    [](GLenum face, GLenum pname, GLfloat param) {
        log("materialf(" + e(face) + "," + e(pname) + "," + n(param) + ")");
    },
    [](GLint x, GLint y, GLsizei w, GLsizei h) {
        log("viewport(" + n(x) + "," + n(y) + "," + n(w) + "," + n(h) + ")");
    },
    [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        log("clearColor(" + n(r) + "," + n(g) + "," + n(b) + "," + n(a) + ")");
    },
    [](GLbitfield mask) { log("clear(" + n(mask) + ")"); },
    [](GLint x, GLint y, GLsizei w, GLsizei h) {
        log("scissor(" + n(x) + "," + n(y) + "," + n(w) + "," + n(h) + ")");
    },
    []() -> GLenum {
        // Hands out one queued error per call, oldest first, and GL_NO_ERROR once the queue is
        // empty.
        std::vector<GLenum>& errors = recorder().pendingErrors;
        if (errors.empty())
            return GL_NO_ERROR;
        const GLenum error = errors.front();
        errors.erase(errors.begin());
        return error;
    },
    [](GLenum name) -> const GLubyte* {
        const auto& strings = recorder().strings;
        const auto found = strings.find(name);
        // A missing key returns null, which is how tests make the version or extension string
        // unreadable. The pointer refers into the map entry, so it is valid only until that entry
        // changes.
        return found != strings.end() ? reinterpret_cast<const GLubyte*>(found->second.c_str()) : nullptr;
    },
    [](GLenum mode) { log("matrixMode(" + e(mode) + ")"); },
    []() { log("loadIdentity()"); },
    [](const GLfloat* m) {
        std::string line = "loadMatrixf(";
        for (int i = 0; i < 16; ++i)
            line += n(m[i]) + (i < 15 ? "," : ")");
        log(line);
    },
    [](GLsizei count, GLuint* names) {
        // Names are handed out from the recorder's counter. deleteTextures below logs only the
        // count and the first name.
        for (GLsizei i = 0; i < count; ++i)
            names[i] = recorder().nextTexture++;
        log("genTextures(" + n(count) + ")");
    },
    [](GLsizei count, const GLuint* names) { log("deleteTextures(" + n(count) + "," + n(names[0]) + ")"); },
    [](GLenum target, GLuint name) { log("bindTexture(" + e(target) + "," + n(name) + ")"); },
    [](GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,
        GLenum type, const void* pixels) {
        log("texImage2D(" + e(target) + "," + n(level) + "," + e(static_cast<GLenum>(internalFormat)) + ","
            + n(w) + "," + n(h) + "," + n(border) + "," + e(format) + "," + e(type) + "," + p(pixels) + ")");
        // The upload is logged first, then GL_INVALID_VALUE is queued for rejected sizes, so the
        // caller's next error check sees the failure.
        if (recorder().rejectedUploads.count({w, h}))
            pushError(GL_INVALID_VALUE);
    },
    [](GLenum target, GLenum pname, GLint param) {
        log("texParameteri(" + e(target) + "," + e(pname) + "," + e(static_cast<GLenum>(param)) + ")");
    },
    [](GLenum mode, GLint first, GLsizei count) {
        log("drawArrays(" + e(mode) + "," + n(first) + "," + n(count) + ")");
    },
    [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        log("drawElements(" + e(mode) + "," + n(count) + "," + e(type) + "," + p(indices) + ")");
    },
    [](GLenum pname, GLint param) { log("fogi(" + e(pname) + "," + e(static_cast<GLenum>(param)) + ")"); },
    [](GLenum pname, GLfloat param) { log("fogf(" + e(pname) + "," + n(param) + ")"); },
    [](GLenum target, GLenum mode) { log("hint(" + e(target) + "," + e(mode) + ")"); },
    [](GLenum pname, GLint param) { log("pixelStorei(" + e(pname) + "," + n(param) + ")"); },
    [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void*) {
        log("readPixels(" + n(x) + "," + n(y) + "," + n(w) + "," + n(h) + "," + e(format) + "," + e(type)
            + ")");
    },
    [](GLsizei count, GLuint* ids) {
        log("genQueries(" + n(count) + ")");
        // Every query id is 7, and the query result below is always 1234.
        std::fill_n(ids, count, 7u);
    },
    [](GLsizei count, const GLuint* ids) { log("deleteQueries(" + n(count) + "," + n(ids[0]) + ")"); },
    [](GLenum target, GLuint id) { log("beginQuery(" + e(target) + "," + n(id) + ")"); },
    [](GLenum target) { log("endQuery(" + e(target) + ")"); },
    [](GLuint id, GLenum pname, GLuint* params) {
        log("getQueryObjectuiv(" + n(id) + "," + e(pname) + ")");
        *params = 1234;
    },
    [](GLenum pname, GLint* data) {
        log("getIntegerv(" + e(pname) + ")");
        *data = 0;
    },
    [](GLenum pname, GLfloat* data) {
        log("getFloatv(" + e(pname) + ")");
        *data = 0.0f;
    },
    [](GLenum, GLenum pname, GLint* params) {
        log("getTexParameteriv(" + e(pname) + ")");
        *params = 0;
    },
    // No framebuffer objects: the game manager draws every frame straight into the window.
    [] { return false; },
    [](GLsizei, GLuint*) { log("genFramebuffers()"); },
    [](GLsizei, const GLuint*) { log("deleteFramebuffers()"); },
    [](GLenum, GLuint id) { log("bindFramebuffer(" + n(id) + ")"); },
    [](GLenum, GLenum, GLenum, GLuint texture, GLint) { log("framebufferTexture2D(" + n(texture) + ")"); },
    [](GLenum) -> GLenum {
        log("checkFramebufferStatus()");
        return 0;
    },
    [](GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) { log("blitFramebuffer()"); },
    [](SDL_Window*, int major, int minor) -> void* {
        // A major version of 0 means the default context. Versions print through %g, as "2.2" or
        // "2.0", to match the keys in refusedContexts.
        const std::string version = major > 0 ? n(major) + "." + n(minor) : "default";
        log("createContext(" + version + ")");
        // Every granted context is the address of this one static int.
        static int context;
        return recorder().refusedContexts.count(version) ? nullptr : &context;
    },
    [](void*) { log("deleteContext()"); },
    [](SDL_Window*, void* context) {
        // Always succeeds, and logs whether a context or none was made current.
        log(context != nullptr ? "makeCurrent(context)" : "makeCurrent(none)");
        return true;
    },
    []() {
        log("loadExtensions()");
        return recorder().extensionsLoad;
    },
    [](SDL_Window*) { log("swapWindow()"); },
    [] { return recorder().regionsPresent; },
    [](SDL_Window*, GLint x, GLint y, GLsizei width, GLsizei height) {
        log("presentRegion(" + n(x) + "," + n(y) + "," + n(width) + "," + n(height) + ")");
    },
    [](int interval) {
        log("setSwapInterval(" + n(interval) + ")");
        return true;
    },
    [](bool visible) { log(visible ? "showCursor(1)" : "showCursor(0)"); },
    [](uint32_t type, int code) {
        // The event type is compared with the render layer's fullscreen type so the log can say
        // "fullscreen".
        log("postUserEvent(" + std::string(type == JX::RAL::fullscreenEventType() ? "fullscreen" : "other")
            + "," + n(code) + ")");
        return true;
    },
    [](const char* title, const char* text, bool askYesNo) {
        // Keeps the last text for inspection. Only a Yes/No dialog can return true, and only when
        // answerYes is set; an OK dialog always returns false.
        log(std::string("showWarning(") + title + (askYesNo ? ",YesNo)" : ",OK)"));
        recorder().warningText = text;
        return askYesNo && recorder().answerYes;
    },
    [](int code) { log("exitProcess(" + n(code) + ")"); },
};

} // namespace

std::vector<std::string> Recorder::take()
{
    std::vector<std::string> taken;
    // Swapping hands back the log and leaves it empty in one step.
    taken.swap(calls);
    return taken;
}

Recorder& recorder()
{
    // Function-local static: created on first use and shared by every test until a test replaces
    // it.
    static Recorder instance;
    return instance;
}

const JX::RAL::Driver& recordingDriver()
{
    return table;
}

const JX::RAL::Driver& quietDriver()
{
    // Built once from a copy of the recording table. Context, texture, viewport, query and dialog
    // entries keep logging, while state, array-pointer, draw and matrix entries become no-ops.
    static const JX::RAL::Driver table = [] {
        JX::RAL::Driver quiet = recordingDriver();
        // The chained assignments work because each group of members shares one signature.
        quiet.enable = quiet.disable = quiet.enableClientState = quiet.disableClientState = [](GLenum) {};
        quiet.vertexPointer = quiet.texCoordPointer = quiet.colorPointer = [](GLint, GLenum, GLsizei, const void*) {};
        quiet.normalPointer = [](GLenum, GLsizei, const void*) {};
        quiet.blendFunc = [](GLenum, GLenum) {};
        quiet.depthMask = [](GLboolean) {};
        quiet.shadeModel = quiet.matrixMode = [](GLenum) {};
        quiet.color4f = [](GLfloat, GLfloat, GLfloat, GLfloat) {};
        quiet.clear = [](GLbitfield) {};
        quiet.loadIdentity = [] {};
        quiet.loadMatrixf = [](const GLfloat*) {};
        quiet.bindTexture = [](GLenum, GLuint) {};
        quiet.drawArrays = [](GLenum, GLint, GLsizei) {};
        quiet.drawElements = [](GLenum, GLsizei, GLenum, const void*) {};
        return quiet;
    }();
    return table;
}

SDL_Window* fakeWindow()
{
    // The address of a static int gives a stable, non-null window pointer. The recording entries
    // ignore their window argument and never use it.
    static int window;
    return reinterpret_cast<SDL_Window*>(&window);
}
