// The overdraw of a frame: the pixels its drawing fills (blended or not, seen or covered later)
// divided by the window's pixels, counted by the driver (an occlusion query). Benchmark thread
// only, with a context made current.
#pragma once

#include <GL/glew.h>

// The overdraw of what draw() sends to a width × height window; negative when the driver
// cannot count samples.
template <typename Draw>
double measureOverdraw(int width, int height, Draw draw)
{
    if (!GLEW_VERSION_1_5 || width <= 0 || height <= 0)
        return -1.0;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return double(samples) / (double(width) * double(height));
}
