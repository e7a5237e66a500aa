// What the state cache sends to the driver, and when.
#include "RecordingTest.h"

namespace RAL = JX::RAL;

namespace {

using RALCacheTest = RecordingTest;

// The default state's capabilities from the texture switch to fog (those after
// blending, in the order the cache sends them) and its client arrays: what a full
// send of the default state repeats.
const Calls defaultCapabilitiesAfterBlend = {
    "enable(GL_TEXTURE_2D)",
    "disable(GL_CULL_FACE)",
    "disable(GL_LIGHTING)",
    "disable(GL_SCISSOR_TEST)",
    "disable(GL_DEPTH_TEST)",
    "disable(GL_MULTISAMPLE)",
    "disable(GL_NORMALIZE)",
    "disable(GL_DITHER)",
    "disable(GL_COLOR_MATERIAL)",
    "disable(GL_COLOR_LOGIC_OP)",
    "disable(GL_LIGHT0)",
    "disable(GL_FOG)",
};
// The default client arrays in the order the cache sends them, with only the vertex array on.
const Calls defaultClientArrays = {
    "enableClientState(GL_VERTEX_ARRAY)",
    "disableClientState(GL_TEXTURE_COORD_ARRAY)",
    "disableClientState(GL_COLOR_ARRAY)",
    "disableClientState(GL_NORMAL_ARRAY)",
};

// An expected transcript made of parts, in order.
Calls joined(std::initializer_list<Calls> parts)
{
    // Concatenates the parts in the order given.
    Calls calls;
    for (const Calls& part : parts)
        calls.insert(calls.end(), part.begin(), part.end());
    return calls;
}

TEST_F(RALCacheTest, NothingChangedSendsNothing)
{
    // With nothing requested since the last send, a flush adds no driver call.
    EXPECT_EQ(flushed(), Calls());
}

TEST_F(RALCacheTest, CapabilityRequestsMeetAtTheNextDraw)
{
    struct Case {
        const char* name;
        void (*requests)();
        Calls expected;
    };
    // Requests are compared with the cache's last sent state at the flush, not one by one, so a
    // request undone before the flush sends nothing.
    const Case cases[] = {
        {"enabled twice sends one enable",
            [] {
                RAL::enable(RAL::Capability::DepthTest);
                RAL::enable(RAL::Capability::DepthTest);
            },
            {"enable(GL_DEPTH_TEST)"}},
        {"enabled then disabled sends nothing",
            [] {
                RAL::enable(RAL::Capability::CullFace);
                RAL::disable(RAL::Capability::CullFace);
            },
            {}},
        {"disabling what is off sends nothing", [] { RAL::disable(RAL::Capability::Lighting); }, {}},
        {"several are sent in index order",
            [] {
                // Sent in the cache's capability order, texture before scissor before fog,
                // whatever order they were asked in.
                RAL::enable(RAL::Capability::Fog);
                RAL::disable(RAL::Capability::Texture2D);
                RAL::enable(RAL::Capability::ScissorTest);
            },
            {"disable(GL_TEXTURE_2D)", "enable(GL_SCISSOR_TEST)", "enable(GL_FOG)"}},
        {"client arrays likewise",
            [] {
                // The colour array is already off, so its disable sends nothing; the vertex array
                // is on by default, so disabling it is sent, and first.
                RAL::enableClientArray(RAL::ClientArray::Normal);
                RAL::enableClientArray(RAL::ClientArray::TexCoord);
                RAL::disableClientArray(RAL::ClientArray::Vertex);
                RAL::disableClientArray(RAL::ClientArray::Color);
            },
            {"disableClientState(GL_VERTEX_ARRAY)", "enableClientState(GL_TEXTURE_COORD_ARRAY)",
                "enableClientState(GL_NORMAL_ARRAY)"}},
    };
    for (const Case& c : cases) {
        c.requests();
        EXPECT_EQ(flushed(), c.expected) << c.name;
        // resetState sends the whole cache, which take() discards, so the next case starts from
        // the default state with an empty recording.
        RAL::resetState();
        recorder().take();
    }
}

TEST_F(RALCacheTest, BlendFunctionWaitsUntilBlendingIsOn)
{
    // A blend function asked while blending is off is held back and is sent right after blending
    // is enabled.
    RAL::setBlendFunc(RAL::BlendFactor::One, RAL::BlendFactor::One);
    EXPECT_EQ(flushed(), Calls()) << "blending is off";
    RAL::enable(RAL::Capability::Blend);
    EXPECT_EQ(flushed(), (Calls {"enable(GL_BLEND)", "blendFunc(1,1)"}));
    RAL::setBlendFunc(RAL::BlendFactor::One, RAL::BlendFactor::One);
    EXPECT_EQ(flushed(), Calls()) << "the same function again";
    // Only a changed function is sent; the same pair again sent nothing just above.
    RAL::setBlendFunc(RAL::BlendFactor::DstColor, RAL::BlendFactor::ZeroAlt);
    EXPECT_EQ(flushed(), (Calls {"blendFunc(GL_DST_COLOR,0)"}));
}

TEST_F(RALCacheTest, ColourIsSentOnlyWhenItChanges)
{
    // Byte colour is divided by 255: 255 becomes 1 and 0 stays 0.
    RAL::setColor(255, 0, 0, 255);
    EXPECT_EQ(flushed(), (Calls {"color4f(1,0,0,1)"}));
    RAL::setColor(255, 0, 0, 255);
    EXPECT_EQ(flushed(), Calls());
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // A float array colour is sent as given, 0.5 for each channel.
    RAL::setColor(half);
    EXPECT_EQ(flushed(), (Calls {"color4f(0.5,0.5,0.5,0.5)"}));
}

TEST_F(RALCacheTest, ColourArrayForcesTheNextPlainColour)
{
    RAL::setColor(10, 20, 30, 40);
    flushed();
    // While the colour array is on, the array supplies colour and the cache sends no plain colour.
    RAL::enableClientArray(RAL::ClientArray::Color);
    EXPECT_EQ(flushed(), (Calls {"enableClientState(GL_COLOR_ARRAY)"})) << "no colour while the array is on";
    RAL::disableClientArray(RAL::ClientArray::Color);
    // After the array is off, the cached colour is sent again before the array's disable even
    // though it did not change: 10 / 255 is about 0.0392.
    const Calls calls = flushed();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("color4f(0.0392", 0), 0u) << "the unchanged colour is sent again: " << calls[0];
    EXPECT_EQ(calls[1], "disableClientState(GL_COLOR_ARRAY)");
}

TEST_F(RALCacheTest, PointersAreSentWhenTheyOrTheirLayoutChange)
{
    // A static aligned block with the recorder's base set to it, so pointers print as offsets such
    // as @8 for block + 8.
    alignas(16) static unsigned char block[256];
    recorder().base = block;
    RAL::setVertexPointer(2, RAL::DataType::Float, 16, block);
    RAL::setTexCoordPointer(2, RAL::DataType::Float, 16, block + 8);
    EXPECT_EQ(flushed(), (Calls {"vertexPointer(2,GL_FLOAT,16,@0)", "texCoordPointer(2,GL_FLOAT,16,@8)"}));

    RAL::setVertexPointer(2, RAL::DataType::Float, 16, block);
    EXPECT_EQ(flushed(), Calls()) << "same pointer, same layout";

    // A pointer is resent when its stride or component count changes even if the address stays.
    RAL::setVertexPointer(2, RAL::DataType::Float, 20, block);
    EXPECT_EQ(flushed(), (Calls {"vertexPointer(2,GL_FLOAT,20,@0)"})) << "stride changed";

    RAL::setVertexPointer(3, RAL::DataType::Float, 20, block);
    EXPECT_EQ(flushed(), (Calls {"vertexPointer(3,GL_FLOAT,20,@0)"})) << "component count changed";

    // Colour and normal pointers follow the same rule; the normal pointer has no component count.
    RAL::setColorPointer(4, RAL::DataType::UnsignedByte, 20, block + 16);
    RAL::setNormalPointer(RAL::DataType::Float, 32, block + 20);
    EXPECT_EQ(
        flushed(), (Calls {"colorPointer(4,GL_UNSIGNED_BYTE,20,@16)", "normalPointer(GL_FLOAT,32,@20)"}));
}

TEST_F(RALCacheTest, DepthMaskAndShadingModeFollowTheRequest)
{
    RAL::setDepthMask(true);
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    EXPECT_EQ(flushed(), (Calls {"depthMask(1)", "shadeModel(GL_SMOOTH)"}));
    RAL::setDepthMask(true);
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    EXPECT_EQ(flushed(), Calls());
}

TEST_F(RALCacheTest, FlushSendsInItsFixedOrder)
{
    alignas(16) static unsigned char block[64];
    recorder().base = block;
    const float scale[3] = {2.0f, 4.0f, 1.0f};
    // Binding with a scale of 2, 4 and 1 makes the flush load a texture matrix of their
    // reciprocals, 0.5, 0.25 and 1.
    RAL::bindTexture(7, scale);
    RAL::setShadingMode(RAL::ShadingMode::Smooth);
    RAL::setDepthMask(true);
    RAL::setVertexPointer(2, RAL::DataType::Float, 8, block);
    RAL::enableClientArray(RAL::ClientArray::TexCoord);
    RAL::setBlendFunc(RAL::BlendFactor::One, RAL::BlendFactor::Zero);
    RAL::enable(RAL::Capability::Blend);
    RAL::setColor(0, 0, 0, 255);
    // The translation by 1 in x lands in the thirteenth of the matrix's sixteen values, as
    // column-major order puts it.
    RAL::translate(1.0f, 0.0f, 0.0f);
    // Whatever the requests sent at once is discarded, so only the flush's calls are compared.
    recorder().take();
    // The flush order: modelview matrix, colour, capabilities, blend function, client arrays,
    // pointers, depth mask, shading mode, and last the texture matrix, switched to and back from
    // GL_TEXTURE.
    EXPECT_EQ(flushed(),
        (Calls {
            "loadMatrixf(1,0,0,0,0,1,0,0,0,0,1,0,1,0,0,1)",
            "color4f(0,0,0,1)",
            "enable(GL_BLEND)",
            "blendFunc(1,0)",
            "enableClientState(GL_TEXTURE_COORD_ARRAY)",
            "vertexPointer(2,GL_FLOAT,8,@0)",
            "depthMask(1)",
            "shadeModel(GL_SMOOTH)",
            "matrixMode(GL_TEXTURE)",
            "loadMatrixf(0.5,0,0,0,0,0.25,0,0,0,0,1,0,0,0,0,1)",
            "matrixMode(GL_MODELVIEW)",
        }));
}

TEST_F(RALCacheTest, ResetStateSendsTheWholeCacheAgain)
{
    alignas(16) static unsigned char block[64];
    recorder().base = block;
    RAL::setVertexPointer(2, RAL::DataType::Float, 8, block);
    RAL::enable(RAL::Capability::Blend);
    flushed();
    // resetState sends the cache's current values without a flush: blending stays on and the
    // vertex pointer set before comes again, while the blend function, never set, goes with its
    // default.
    RAL::resetState();
    EXPECT_EQ(recorder().take(),
        joined({
            {"color4f(1,1,1,1)", "enable(GL_BLEND)"},
            defaultCapabilitiesAfterBlend,
            {"blendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)"},
            defaultClientArrays,
            {"vertexPointer(2,GL_FLOAT,8,@0)", "depthMask(0)", "shadeModel(GL_FLAT)"},
        }));
}

TEST_F(RALCacheTest, DefaultStateOfANewContext)
{
    // Destroying first lets the new context's setup be recorded from its start.
    RAL::destroyContext();
    recorder().take();
    RAL::createContext(fakeWindow());
    // clear(17664) is the colour, stencil and depth bits together, 16384 + 1024 + 256, as the
    // clear test below maps them.
    EXPECT_EQ(recorder().take(),
        joined({
            {
                "createContext(2.2)",
                "makeCurrent(context)",
                "loadExtensions()",
                "fogi(GL_FOG_MODE,GL_LINEAR)",
                "fogf(GL_FOG_DENSITY,0.3)",
                "fogf(GL_FOG_START,17)",
                "fogf(GL_FOG_END,34)",
                "hint(GL_GENERATE_MIPMAP_HINT,GL_NICEST)",
                "hint(GL_FOG_HINT,GL_FASTEST)",
                "hint(GL_LINE_SMOOTH_HINT,GL_FASTEST)",
                "hint(GL_PERSPECTIVE_CORRECTION_HINT,GL_FASTEST)",
                "hint(GL_POINT_SMOOTH_HINT,GL_NICEST)",
                "pixelStorei(GL_UNPACK_ALIGNMENT,1)",
                "texEnvi(GL_TEXTURE_ENV,GL_TEXTURE_ENV_MODE,GL_MODULATE)",
                "clearColor(0,0,0,0)",
                "clear(17664)",
                "texEnvi(GL_TEXTURE_ENV,GL_TEXTURE_ENV_MODE,GL_MODULATE)",
                "loadIdentity()",
                "color4f(1,1,1,1)",
                "disable(GL_BLEND)",
            },
            defaultCapabilitiesAfterBlend,
            defaultClientArrays,
            {"depthMask(0)", "shadeModel(GL_FLAT)", "setSwapInterval(1)"},
        }));
}

TEST_F(RALCacheTest, ClearMapsFlagsAndOpensDepthWrites)
{
    struct Case {
        const char* name;
        unsigned flags;
        Calls expected;
    };
    // The default state leaves depth writes off, so a depth clear opens them around itself.
    const Case cases[] = {
        {"colour only", RAL::ClearColorBuffer, {"clear(16384)"}},
        {"stencil only", RAL::ClearStencilBuffer, {"clear(1024)"}},
        {"depth", RAL::ClearDepthBuffer, {"depthMask(1)", "clear(256)", "depthMask(0)"}},
        {"all", RAL::ClearAllBuffers, {"depthMask(1)", "clear(17664)", "depthMask(0)"}},
    };
    // clear is not cached: each call reaches the recording at once, so take() reads it without a
    // flush.
    for (const Case& c : cases) {
        RAL::clear(c.flags);
        EXPECT_EQ(recorder().take(), c.expected) << c.name;
    }
    // With depth writes on in the cache, a depth clear needs no wrapping.
    RAL::setDepthMask(true);
    flushed();
    RAL::clear(RAL::ClearDepthBuffer);
    EXPECT_EQ(recorder().take(), (Calls {"clear(256)"})) << "depth writes already on";
}

TEST_F(RALCacheTest, ImmediateCallsReachTheDriverAtOnce)
{
    // These setters bypass the cache: their calls are recorded at once, in order, with no flush.
    const float specular[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    RAL::setTexEnvMode(RAL::TexEnvMode::Replace);
    RAL::setMaterial(RAL::MaterialParam::Specular, specular);
    RAL::setMaterial(RAL::MaterialParam::Shininess, 8.0f);
    RAL::setViewport(1, 2, 3, 4);
    RAL::setScissor(5, 6, 7, 8);
    RAL::setClearColor(0.0f, 0.25f, 0.5f, 1.0f);
    EXPECT_EQ(recorder().take(),
        (Calls {
            "texEnvi(GL_TEXTURE_ENV,GL_TEXTURE_ENV_MODE,GL_REPLACE)",
            "materialfv(GL_FRONT_AND_BACK,GL_SPECULAR,1,0.5,0.25,1)",
            "materialf(GL_FRONT_AND_BACK,GL_SHININESS,8)",
            "viewport(1,2,3,4)",
            "scissor(5,6,7,8)",
            "clearColor(0,0.25,0.5,1)",
        }));
}

TEST_F(RALCacheTest, DrawCallsMapPrimitivesAndTypes)
{
    // The indices pointer prints as @0 because the recorder's base is set to it.
    alignas(16) static unsigned short indices[6];
    recorder().base = indices;
    RAL::drawArrays(RAL::Primitive::TriangleStrip, 2, 4);
    // Lines is recorded as the number 1 rather than a name.
    RAL::drawArrays(RAL::Primitive::Lines, 0, 2);
    RAL::drawElements(RAL::Primitive::Triangles, 6, RAL::DataType::UnsignedShort, indices);
    EXPECT_EQ(recorder().take(),
        (Calls {
            "drawArrays(GL_TRIANGLE_STRIP,2,4)",
            "drawArrays(1,0,2)",
            "drawElements(GL_TRIANGLES,6,GL_UNSIGNED_SHORT,@0)",
        }));
}

} // namespace
