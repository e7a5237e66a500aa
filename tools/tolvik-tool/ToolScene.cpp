/*
 * Prepares and tears down the drawing scene for commands that show one resource file. openScene
 * points the resource slot of the path builder at the chosen folder before opening the window,
 * then sets screen metrics, fits the viewport, registers render resources and loads the resource
 * definitions sized to the fitted viewport. closeScene clears resources before the window closes
 * and SDL quits. writeFrame reads the finished frame back as RGBA and encodes it as a PNG.
 */
#include "ToolScene.h"

#include "ToolWindow.h"

#include "core/TString.h"
#include "data/PathBuilder.h"
#include "data/Resources.h"
#include "data/ScreenMetrics.h"
#include "render/HiddenWindow.h"
#include "render/PngEncoder.h"
#include "render/RAL.h"
#include "render/RenderResources.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace RAL = JX::RAL;

bool ToolCommands::openScene(JX::HiddenWindow& window, int width, int height, const char* file,
    const char* resourceFolder, const char* command)
{
    JX::TString folder;
    if (resourceFolder) {
        folder = resourceFolder;
    } else {
        // With no folder given, the file's folder is used: "fx/spark.xml" is cut at its last slash
        // to "fx", and a bare "spark.xml" has nothing left, so it becomes ".".
        folder = file;
        const char* slash = std::strrchr(folder.c_str(), '/');
        folder.truncateAt(slash ? static_cast<size_t>(slash - folder.c_str()) : 0);
        if (folder.empty())
            folder = ".";
    }
    // The folder must end in a slash before it becomes the resource directory, so "fx" and "fx/"
    // behave the same.
    folder.appendUnlessEndsWith('/');
    JX::PathBuilder::instance().setDirectory(JX::PathBuilder::Slot_Resources, folder.c_str());
    if (!openToolWindow(window, width, height, command))
        return false;
    RAL::setScreenMetrics(JX::ScreenMetrics::forWindow(width, height, 240), static_cast<float>(width));
    RAL::fitViewport(-1.0f, true);
    JX::registerRenderResources();
    int viewportWidth = 0;
    int viewportHeight = 0;
    // The definitions are sized from the viewport as fitted, which may differ from the requested
    // window size.
    RAL::getViewportSize(viewportWidth, viewportHeight);
    JX::Resources::instance().loadDefinitions(viewportWidth, viewportHeight);
    return true;
}

void ToolCommands::closeScene(JX::HiddenWindow& window)
{
    // Resources are dropped while the window's OpenGL context still exists.
    JX::Resources::instance().clear();
    window.close();
    SDL_Quit();
}

bool ToolCommands::writeFrame(const JX::HiddenWindow& window, const char* path)
{
    // Four bytes per pixel: a 16 by 16 window needs 1024 bytes. No PNG is written if the read-back
    // fails.
    std::vector<uint8_t> rgba(static_cast<size_t>(window.width()) * static_cast<size_t>(window.height()) * 4);
    return window.readFrame(rgba.data()) && JX::writePng(path, rgba.data(), window.width(), window.height());
}
