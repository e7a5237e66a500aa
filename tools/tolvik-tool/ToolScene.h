// The set-up shared by the drawing commands that show one resource file (particles,
// model): a hidden window, the resource list of the file's folder (or --res DIR) so that
// the file's textures are found by name, and writing the frame as a PNG. Main thread only.
#pragma once

namespace JX {
class HiddenWindow;
}

namespace ToolCommands {

// Opens the window and reads res.xml from resourceFolder, or from the folder of file when
// resourceFolder is null; on failure prints why for the command and answers false. A
// folder without res.xml is not a failure: the file then finds no textures.
bool openScene(JX::HiddenWindow& window, int width, int height, const char* file, const char* resourceFolder,
    const char* command);
// Drops every loaded resource (their OpenGL names go with the window) and ends SDL.
void closeScene(JX::HiddenWindow& window);
bool writeFrame(const JX::HiddenWindow& window, const char* path);

} // namespace ToolCommands
