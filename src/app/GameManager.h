// GameManager: the one object that owns the game's long-lived parts (the state stack, the
// frame timer, sound, music, leaderboards, input) and runs the frame: Update, then Draw, on
// every idle turn of the window. It keeps the screen metrics, loads the player's files on the
// first frame and saves them when the game quits. Created on first use and destroyed after
// the window; user-interface thread only.
#pragma once

#include "app/AnimationTimer.h"
#include "app/GameStates.h"
#include "appcore/Input.h"
#include "app/LayoutLeaderboardsAdapter.h"
#include "appcore/SettingsEffects.h"
#include "core/Closure.h"
#include "data/ConditionSource.h"
#include "data/ScreenMetrics.h"
#include "layout/TutorialHost.h"
#include "online/Leaderboards.h"
#include "online/OnlineScoreService.h"
#include "render/RetainedFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace JX {

class GameState;
class PlayerNotice;
class LayoutMusicAdapter;
class LayoutSoundAdapter;
class LocaleManager;
class MusicManager;
class Facebook;
class Resource;
class Resources;
class Settings;
class SoundManager;
class Tutorials;

class GameManager final : private SettingsEffects, private ConditionSource, private TutorialHost {
public:
    // The step of the frames after a reset of the frame timer.
    static constexpr float fixedStep = 1.0f / 120.0f;
    static constexpr int fixedStepFrames = 3;
    // No frame moves the game on by more than this.
    static constexpr float maxFrameStep = 0.05f;
    // Draw sleeps until a frame has lasted about this long.
    static constexpr double framePeriodMilliseconds = 16.6;
    // Once this many frames in a row changed no pixel, the screen has settled: frames come only
    // when the window's wait for input times out (or input comes), at the next change the
    // frame's schedule names (a loop's step, the caret's blink), else after
    // idleWaitMilliseconds, which keeps streamed music fed and the timers that name no time
    // going.
    static constexpr int settleFrames = 3;
    static constexpr int idleWaitMilliseconds = 250;
    // Uploading decoded pictures stops after this much of a frame (one always goes).
    static constexpr double uploadSliceMilliseconds = 6.0;
    static constexpr const char* windowKeys[4]
        = {"window_left", "window_top", "window_right", "window_bottom"};

    // The first manager still alive (tests build their own), else the process-wide one, built
    // on first use (null only when memory ran out). Game states take their services from it.
    static GameManager* Instance();
    // Destroys the process-wide manager (after the window has gone).
    static void DestroyInstance();

    // Registers the resource kinds, installs the layout engine, makes sound and music (their
    // device opens on a thread of its own and is taken into use once two frames are drawn) and
    // registers the window keys. The clock is the frame timer's counter and the pacing sleep.
    explicit GameManager(const FrameClock& clock = FrameClock::system());
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    ~GameManager() override;

    // ---- The frame ----

    // Loads the player's files until a frame has been drawn, takes the audio device into use
    // once two have been, measures the step (1/120 s for three frames after a timer reset, never more
    // than 0.05 s), updates music, sound, the tutorial hints and the states, and carries out a
    // pending switch.
    void Update();
    // Clears, draws the running state (the first frame straight into the window, later ones
    // through the retained frame), presents, and sleeps the rest of a 16.6 ms frame. A frame
    // that changed no pixel is not presented; once the screen has settled Draw does not sleep
    // (the window waits for input instead, IdleWaitMilliseconds).
    void Draw();
    // How long the window may wait for input before the next frame: 0 while anything moves
    // (and in fixed steps); once the screen has settled, until the next change the last frame's
    // schedule names, at most idleWaitMilliseconds.
    int IdleWaitMilliseconds() const;
    // The loop is about to wait up to that long on purpose (a settled screen, a window without
    // focus): the next step may cover the wait rather than be cut to maxFrameStep, so that the
    // game's clocks keep time.
    void AllowWait(int milliseconds) { waitAllowed_ = static_cast<float>(milliseconds) / 1000.0f; }
    bool IsRunning() const { return running_; }
    // Stops the loop and saves the player's files (gameplay, tutorials, settings, leaderboards) once.
    void Quit();
    // The player's files cannot be saved (error: the errno of the failure): says so once on
    // stderr; the window shows a notice from then on.
    void ReportSaveFailure(int error);
    // A save succeeded: the notice and the window title stop warning.
    void ReportSaveSuccess() { savesFailing_ = false; }
    // Reports what became of the player's files written since the last call (their writes
    // finish on the PlayerFileWriter's thread): a failure, or a success once none fails.
    void TakeSaveOutcome();
    bool SavesFailing() const { return savesFailing_; }
    // The note about the player's files over every screen.
    const PlayerNotice* GetPlayerNotice() const { return notice_.get(); }
    // The drawing surface's size (values <= 0 count as 1); the aspect argument is not used,
    // every screen being 16:9. Recomputes the screen metrics, relayouts the running state when
    // its aspect or size class changed, sets the viewport and, on the first call, reads res.xml.
    void SetScreen(int width, int height, float aspect, float displayFactor, float scale);
    // Hands a window event code (Input::Code; 0 for none) to the states, deepest first, until
    // one uses it, then to the input as this frame's code.
    void DispatchEvent(int code);
    // Reads the resource list and hands the pictures its entries mark "opening" (the first
    // frame shows them) to the picture loader, whose thread decodes them while the window and
    // its drawing context open. The window calls it before it opens.
    void LoadOpeningPictures();
    // Reads settings.dat now (the window does, for its rectangle, before the first frame, which
    // then does not read it again).
    void LoadSettings();
    // The windowed rectangle (left, top, right, bottom) in the four window settings.
    void SaveWindowRect(const int rect[4]);
    // False (rect untouched) unless all four window settings hold a value.
    bool LoadWindowRect(int rect[4]) const;
    // The next three frames use the fixed step, so time spent loading is not simulated.
    void ResetFrameTimer();
    // The first state registered is the first one entered.
    void RegisterState(GameState* state);
    GameState* SwitchTo(int stateId);
    // Sets the viewport for the running state's full-window wish and tells it the new size.
    void ApplyStateViewport();
    // The running state reloads its layouts at the next Update (the texts changed).
    void RequestRelayout() { relayoutRequested_ = true; }
    // The pixels-per-inch class the window reports.
    void SetDensity(int density);
    // What Quit calls first to save the game in progress (the game installs it).
    void SetGameplaySave(const Closure<void>& save) { gameplaySave_ = save; }
    // Writes the game in progress now through what SetGameplaySave installed (the main menu
    // does on the way back from a game); nothing when none is installed.
    void SaveGameplay();
    // With a step above 0 every frame moves the game on by exactly that step, whatever the
    // clock measured, and Draw does not sleep: scripted play is repeatable and runs as fast
    // as the machine can. 0 goes back to measured, paced frames. With showEvery above 1 only
    // every showEvery-th frame of a fixed step fills its pixels and is shown (the first always
    // is); the frames between run the same drawing code without filling a pixel, so the game
    // plays exactly the same, faster on a software renderer.
    void SetFixedFrameStep(float seconds, int showEvery = 1);
    // The window got or lost the keyboard: behind another window, loops are drawn in fewer steps.
    void SetWindowFocused(bool focused);
    // The retained frame (on unless turned off): each shown frame redraws only what changed
    // into an offscreen buffer kept between frames and copies it into the window.
    void SetRetainedFrame(bool on) { retained_.setEnabled(on); }
    // The next shown frame redraws the whole window (a full frame's overdraw).
    void RedrawWhole() { retained_.redrawWhole(); }
    // Window pixels the last shown frame redrew: all of them without the retained frame.
    long long RedrawnPixels() const;
    // The picture the last shown frame put in the window, read from the retained frame's
    // buffer: width x height RGBA pixels, rows from the bottom. False when none is kept.
    bool ReadRetainedFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Draws the running state once more into the hidden buffer, without presenting it, and
    // reads the picture: width x height RGBA pixels, rows from the top. False without a
    // drawing context.
    bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // ---- Parts ----

    GameStates& GetStates() { return root_; }
    AnimationTimer& GetTimer() { return timer_; }
    Input& GetInput() { return input_; }
    SoundManager* GetSound() const { return sound_.get(); }
    MusicManager* GetMusic() const { return music_.get(); }
    Leaderboards& GetLeaderboards() { return leaderboards_; }
    OnlineScoreService& GetOnlineScores() { return onlineScores_; }
    Facebook& GetSharing() const { return sharing_; }
    Resources& GetResources() const { return resources_; }
    Settings& GetSettings() const { return settings_; }
    LocaleManager& GetLocale() const { return locale_; }
    // The process-wide tutorial hints, updated here and drawn by the top-level state.
    Tutorials& GetTutorials() const { return tutorials_; }
    // The services as the layouts see them.
    LayoutSoundManager* GetLayoutSound() const;
    LayoutMusicManager* GetLayoutMusic() const;
    LayoutLeaderboards* GetLayoutLeaderboards() { return &layoutLeaderboards_; }

    // ---- Screen and timing ----

    const ScreenMetrics& GetScreenMetrics() const { return metrics_; }
    float GetVirtualWidth() const { return virtualWidth_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    float GetDisplayAspect() const { return displayAspect_; }
    float GetDisplayFactor() const { return displayFactor_; }
    float GetTotalTime() const { return totalTime_; }
    unsigned GetFramesDrawn() const { return framesDrawn_; }
    // Frames presented to the window: a drawn frame that changed no pixel is not.
    unsigned GetFramesShown() const { return framesShown_; }
    int GetFixedStepsLeft() const { return fixedStepsLeft_; }
    // The step the states were last updated with.
    float GetLastStep() const { return lastStep_; }
    // How many times faster than normal the animations run this frame (the game speed).
    float GetAnimationSpeed() const { return animationSpeed_; }
    // The player asked for less motion: steady lamps, no particles, short fades, fast reels.
    bool IsMotionReduced() const { return motionReduced_; }
    // The player chose the four-colour cards: green clubs and blue diamonds.
    bool AreCardsFourColour() const { return fourColourCards_; }

private:
    // SettingsEffects
    void musicVolumeChanged() override;
    void soundVolumeChanged() override;
    void fullScreenRequested(bool on) override;
    void languageChanged() override;
    void settingChanged(uint32_t key) override;
    // Reads the game speed, reduced motion and the four-colour cards once they changed, so that
    // no frame reads a setting.
    void FollowMotionAndCardSettings();
    // ConditionSource: the live screen and services for the conditions of data files.
    ScreenMetrics screen() const override { return metrics_; }
    bool onlineScores() const override;
    bool internet() const override;
    // TutorialHost: the running screen the hints show on.
    TutorialScreen CurrentScreen() const override;
    LayoutSoundManager* TutorialSound() const override { return GetLayoutSound(); }
    LayoutMusicManager* TutorialMusic() const override { return GetLayoutMusic(); }

    void LoadPlayerFiles();
    // Takes the audio device and context into use, then what the screens registered, loaded
    // and played before.
    void OpenAudio();
    // Clears the surface and draws the running state; false when there is none.
    bool DrawStates();
    void Relayout();
    // Keeps streamed music fed while a long batch of resources loads.
    void ResourceLoaded(Resource* resource);
    // How long Draw sleeps after a frame of that many milliseconds.
    static int PacingSleep(double frameMilliseconds);
    // The loops' steps for real time, the window's focus and fixed steps.
    void FollowLoopSteps();
    bool Settled() const { return fixedFrameStep_ <= 0.0f && stillFrames_ >= settleFrames; }

    GameStates root_;
    AnimationTimer timer_;
    Resources& resources_;
    Settings& settings_;
    LocaleManager& locale_;
    Tutorials& tutorials_;
    Facebook& sharing_;
    Leaderboards leaderboards_;
    OnlineScoreService onlineScores_;
    LayoutLeaderboardsAdapter layoutLeaderboards_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<MusicManager> music_;
    std::unique_ptr<LayoutSoundAdapter> layoutSound_;
    std::unique_ptr<LayoutMusicAdapter> layoutMusic_;
    bool running_ = true;
    bool audioOpened_ = false;
    bool settingsJustRead_ = false;
    bool savesFailing_ = false;
    Input input_;
    Closure<void> gameplaySave_;
    std::unique_ptr<PlayerNotice> notice_;
    float maxStep_ = 1.0f / 60.0f;
    float displayFactor_ = 7.0f;
    float displayAspect_ = -1.0f;
    int width_ = 0;
    int height_ = 0;
    float totalTime_ = 0.0f;
    unsigned framesDrawn_ = 0;
    unsigned framesShown_ = 0;
    // Frames in a row that changed no pixel.
    int stillFrames_ = 0;
    // How much longer than maxFrameStep the next step may be (AllowWait).
    float waitAllowed_ = 0.0f;
    // This frame follows a wait that ran to its end (no input cut it short).
    bool waitedWhole_ = false;
    // This frame was handed a code or a pointer event.
    bool inputTaken_ = false;
    bool windowFocused_ = true;
    int fixedStepsLeft_ = 0;
    int showEvery_ = 1;
    int framesSinceShown_ = 0;
    RAL::RetainedFrame retained_;
    bool lastFrameRetained_ = false;
    float fixedFrameStep_ = 0.0f;
    float lastStep_ = 0.0f;
    float animationSpeed_ = 1.0f;
    bool motionReduced_ = false;
    bool fourColourCards_ = false;
    bool relayoutRequested_ = false;
    ScreenMetrics metrics_;
    float virtualWidth_ = 1024.0f;
};

} // namespace JX
