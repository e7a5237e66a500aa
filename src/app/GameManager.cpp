#include "app/GameManager.h"

#include "app/GameState.h"
#include "app/PlayerNotice.h"
#include "appcore/FourColourCards.h"
#include "appcore/FrameSchedule.h"
#include "appcore/GameSpeed.h"
#include "appcore/LocaleManager.h"
#include "appcore/ReducedMotion.h"
#include "appcore/Settings.h"
#include "audio/AudioResources.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/NameHash.h"
#include "core/Random.h"
#include "data/PathBuilder.h"
#include "data/PlayerFileWriter.h"
#include "data/Resources.h"
#include "layout/LayoutAudioAdapters.h"
#include "layout/LayoutEngineHooks.h"
#include "layout/LayoutHooks.h"
#include "layout/Tutorials.h"
#include "online/Facebook.h"
#include "render/PictureLoader.h"
#include "render/RAL.h"
#include "render/RenderResources.h"
#include "render/UnfilledFrame.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace JX {

namespace {

GameManager* live = nullptr;

// The process-wide services the manager holds on to are built before its holder, so that an
// exit from anywhere (std::exit runs static destructors in reverse order of construction)
// destroys the manager while they still exist.
std::unique_ptr<GameManager>& processWide()
{
    Resources::instance();
    Settings::instance();
    LocaleManager::instance();
    static std::unique_ptr<GameManager> manager;
    return manager;
}

// The core's keys are registered first, so that they lead the settings file.
Settings& settingsWithCoreKeys()
{
    Settings& settings = Settings::instance();
    settings.registerCoreKeys();
    return settings;
}

void windowToViewport(float& x, float& y)
{
    RAL::windowToViewport(x, y, false);
}

// Decoded pictures and font atlases are large and short-lived. The C library raises its
// threshold for mapping blocks of their own after the first such block is freed, and then keeps
// the later ones in a heap that seldom shrinks; a fixed threshold gives each one back when freed.
void returnLargeBlocksWhenFreed()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace

GameManager* GameManager::Instance()
{
    if (!live)
        processWide().reset(new (std::nothrow) GameManager());
    return live;
}

void GameManager::DestroyInstance()
{
    processWide().reset();
}

GameManager::GameManager(const FrameClock& clock)
    : root_(nullptr, *this, Resources::instance())
    , timer_(clock)
    , resources_(Resources::instance())
    , settings_(settingsWithCoreKeys())
    , locale_(LocaleManager::instance())
    , tutorials_(Tutorials::instance())
    , sharing_(Facebook::Instance())
    , leaderboards_(&settings_)
    , onlineScores_(settings_, locale_)
    , layoutLeaderboards_(leaderboards_)
{
    if (!live)
        live = this;
    returnLargeBlocksWhenFreed();
    input_.setViewportMapper(windowToViewport);
    locale_.setRelayoutRequest(Closure<void>(this, &GameManager::RequestRelayout));
    settings_.setEffects(this);
    ConditionSource::install(this);
    seedFromClock();

    // The audio device opens beside the window and the first frames, and is taken into use
    // once two frames are shown (OpenAudio); the sounds the first screen registers and the
    // songs it loads meanwhile wait for it.
    sound_.reset(new (std::nothrow) SoundManager());
    music_.reset(new (std::nothrow) MusicManager());
    if (sound_) {
        sound_->openAhead();
        sound_->setVolume(1.0f);
        layoutSound_.reset(new (std::nothrow) LayoutSoundAdapter(*sound_));
    }
    if (music_) {
        music_->init();
        music_->setContextOpen(false);
        music_->setVolume(1.0f);
        layoutMusic_.reset(new (std::nothrow) LayoutMusicAdapter(*music_));
    }

    ResetFrameTimer();
    for (const char* key : windowKeys)
        settings_.registerKey(key, nullptr);
    FollowLoopSteps();
    registerGameSpeed(settings_);
    reducedMotion.registerIn(settings_);
    fourColourCards.registerIn(settings_);
    FollowMotionAndCardSettings();
    registerAudioResources();
    registerRenderResources();
    InstallLayoutEngineHooks();
    leaderboards_.setService(&onlineScores_);
    LayoutHooks hooks = GetLayoutHooks();
    hooks.internetReachable = [] { return live && live->internet(); };
    hooks.particlesShown = [] { return !live || !live->IsMotionReduced(); };
    SetLayoutHooks(hooks);
    resources_.setLoadedCallback(Closure_1<Resource*>(this, &GameManager::ResourceLoaded));
    tutorials_.SetHost(this);
    // Pictures are decoded beside the frames: a screen draws its first frame before all of
    // them are in, and one drawn before its turn is finished at once. Until the first frame is
    // drawn, only what it shows is decoded.
    PictureLoader& pictures = PictureLoader::instance();
    pictures.setEnabled(true);
    pictures.setHeld(true);
}

GameManager::~GameManager()
{
    PictureLoader::instance().setEnabled(false);
    PictureLoader::instance().setHeld(false);
    resources_.setLoadedCallback(Closure_1<Resource*>());
    // The hints go with the screens that registered them; their window holds this manager's services.
    tutorials_.SetHost(nullptr);
    tutorials_.Clear();
    settings_.setEffects(nullptr);
    locale_.setRelayoutRequest(Closure<void>());
    if (&ConditionSource::current() == this)
        ConditionSource::install(nullptr);
    root_.DeleteAll();
    FrameSchedule::instance().setStepsPerLoop(0);
    notice_.reset();
    layoutMusic_.reset();
    layoutSound_.reset();
    music_.reset();
    sound_.reset();
    if (live == this)
        live = nullptr;
}

// ---- The frame ----

void GameManager::Update()
{
    maxStep_ = maxFrameStep + waitAllowed_;
    if (framesDrawn_ == 0)
        LoadPlayerFiles();
    // Neither in the first frame nor in the second, which starts the retained frame: its
    // first copy makes a software renderer compile code.
    if (framesDrawn_ > 1 && !audioOpened_)
        OpenAudio();
    // The pictures decoded since the last frame, a slice at a time; none in the frame that
    // starts keeping the picture, whose first copy makes a software renderer compile code.
    if (framesDrawn_ != 1)
        PictureLoader::instance().uploadDecoded(uploadSliceMilliseconds);
    // The online replies that have come in since the last frame; the scores still to send go out.
    onlineScores_.Update(leaderboards_, OnlineScoreService::clockSeconds());
    input_.beginFrame();
    timer_.Tick();
    if (music_)
        music_->update();
    if (sound_)
        sound_->update();
    if (relayoutRequested_) {
        relayoutRequested_ = false;
        Relayout();
    }
    float step = fixedFrameStep_ > 0.0f ? fixedFrameStep_ : static_cast<float>(timer_.StepSeconds());
    waitedWhole_ = waitAllowed_ > 0.0f && step >= waitAllowed_;
    waitAllowed_ = 0.0f;
    totalTime_ += step;
    if (fixedStepsLeft_ > 0) {
        --fixedStepsLeft_;
        if (fixedFrameStep_ <= 0.0f)
            step = fixedStep;
    }
    tutorials_.Update(step, &input_, nullptr);
    step = std::min(step, maxStep_);
    lastStep_ = step;
    root_.Update(step);
    if (root_.CarryOutSwitch(step, sound_.get(), music_.get())) {
        ResetFrameTimer();
        root_.Update(step);
    }
    if (notice_) {
        notice_->Refresh(savesFailing_);
        notice_->Advance(step);
    }
}

void GameManager::Draw()
{
    FrameSchedule::instance().beginFrame();
    if (fixedFrameStep_ > 0.0f && framesDrawn_ > 0 && ++framesSinceShown_ < showEvery_) {
        // Nobody looks at this frame: it is drawn without filling a pixel and not shown.
        const RAL::UnfilledFrame unfilled;
        DrawStates();
        return;
    }
    framesSinceShown_ = 0;
    // The first frame goes straight into the window: keeping it would make a software renderer
    // compile its copy between buffers before anything is shown. The next frame is drawn whole
    // and kept.
    lastFrameRetained_ = framesDrawn_ > 0 && retained_.begin(width_, height_);
    const bool drawn = DrawStates();
    const bool changed = !lastFrameRetained_ || retained_.finish();
    if (drawn && ++framesDrawn_ == 1)
        PictureLoader::instance().setHeld(false);
    if (changed) {
        // A step due after a wait shows only what it changed where the window system can; a
        // frame in motion or after input is paced by the display's swap.
        if (lastFrameRetained_)
            retained_.present(waitedWhole_ && !inputTaken_);
        else
            RAL::swapBuffers();
        ++framesShown_;
        // A change after a whole wait is most likely the step that was due: one still frame
        // after it shows whether anything else began to move.
        stillFrames_ = waitedWhole_ && !inputTaken_ ? settleFrames - 1 : 0;
    } else if (inputTaken_) {
        // What an input sets going may show a frame later.
        stillFrames_ = 0;
    } else if (stillFrames_ < settleFrames) {
        ++stillFrames_;
    }
    inputTaken_ = false;
    if (fixedFrameStep_ > 0.0f || Settled())
        return;
    const int sleep = PacingSleep(timer_.StepMilliseconds());
    if (sleep > 0)
        timer_.Clock().sleepMilliseconds(sleep);
}

bool GameManager::DrawStates()
{
    RAL::clear(RAL::ClearAllBuffers);
    GameState* state = root_.Current();
    if (state)
        state->Draw();
    if (notice_)
        notice_->Draw();
    return state != nullptr;
}

long long GameManager::RedrawnPixels() const
{
    return lastFrameRetained_ ? retained_.redrawnPixels() : static_cast<long long>(width_) * height_;
}

bool GameManager::ReadRetainedFrame(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    width = retained_.keptWidth();
    height = retained_.keptHeight();
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return lastFrameRetained_ && retained_.readKept(rgba.data());
}

bool GameManager::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height)
{
    width = width_;
    height = height_;
    if (width <= 0 || height <= 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height));
    retained_.forgetWindow();
    DrawStates();
    if (!RAL::readPixels(0, 0, width, height, rows.data()))
        return false;
    // OpenGL reads from the bottom row up.
    rgba.resize(rows.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
            rows.data() + rowBytes * static_cast<size_t>(height - 1 - y), rowBytes);
    return true;
}

int GameManager::IdleWaitMilliseconds() const
{
    if (!Settled())
        return 0;
    const float due = FrameSchedule::instance().nextChange();
    if (due == FrameSchedule::none)
        return idleWaitMilliseconds;
    return std::clamp(static_cast<int>(std::ceil(due * 1000.0f)), 1, idleWaitMilliseconds);
}

int GameManager::PacingSleep(double frameMilliseconds)
{
    if (!(frameMilliseconds < framePeriodMilliseconds))
        return 0;
    const int sleep = static_cast<int>(framePeriodMilliseconds - frameMilliseconds);
    // Only a counter that ran backwards asks for more; that is no reason to stall.
    return sleep > 20 ? 0 : sleep;
}

void GameManager::SetFixedFrameStep(float seconds, int showEvery)
{
    fixedFrameStep_ = seconds;
    showEvery_ = showEvery;
    FollowLoopSteps();
}

void GameManager::SetWindowFocused(bool focused)
{
    windowFocused_ = focused;
    FollowLoopSteps();
}

void GameManager::FollowLoopSteps()
{
    int steps = windowFocused_ ? FrameSchedule::focusedStepsPerLoop : FrameSchedule::unfocusedStepsPerLoop;
    if (fixedFrameStep_ > 0.0f)
        steps = 0;
    FrameSchedule::instance().setStepsPerLoop(steps);
}

void GameManager::SaveGameplay()
{
    if (gameplaySave_.isBound())
        gameplaySave_.invoke();
}

void GameManager::Quit()
{
    if (!running_)
        return;
    running_ = false;
    SaveGameplay();
    if (!tutorials_.Save())
        ReportSaveFailure(errno);
    if (!settings_.save())
        ReportSaveFailure(errno);
    if (!leaderboards_.Save())
        ReportSaveFailure(errno);
    // Scores not yet acknowledged wait in the outbox for the next start.
    onlineScores_.Shutdown();
}

void GameManager::ReportSaveFailure(int error)
{
    if (savesFailing_)
        return;
    savesFailing_ = true;
    std::fprintf(stderr, "tolvik: cannot save the player's files in %s: %s\n",
        PathBuilder::instance().directory(PathBuilder::Slot_PlayerData).c_str(),
        error ? std::strerror(error) : "write failed");
}

void GameManager::TakeSaveOutcome()
{
    int error = 0;
    switch (PlayerFileWriter::instance().takeOutcome(error)) {
    case PlayerFileWriter::Outcome::Saved:
        ReportSaveSuccess();
        break;
    case PlayerFileWriter::Outcome::Failing:
        ReportSaveFailure(error);
        break;
    case PlayerFileWriter::Outcome::None:
        break;
    }
}

void GameManager::LoadSettings()
{
    settings_.load();
    settingsJustRead_ = true;
}

void GameManager::LoadOpeningPictures()
{
    // The viewport is not known before the window opens.
    resources_.loadDefinitions(0, 0);
    for (size_t i = 0; i < resources_.count(); ++i) {
        const Resource& entry = *resources_.at(i);
        if (entry.kind() == ResourceKind_Texture && entry.parameters().isTrue(nameHash("opening")))
            resources_.acquire(entry.hash());
    }
}

void GameManager::LoadPlayerFiles()
{
    // Not again when the window has just read them for its rectangle. The texts come with
    // them: the language setting's effect reads them.
    if (!settingsJustRead_)
        settings_.load();
    settingsJustRead_ = false;
    tutorials_.Load();
    leaderboards_.Load();
    onlineScores_.LoadOutbox();
    if (!notice_)
        notice_.reset(new (std::nothrow) PlayerNotice);
}

void GameManager::OpenAudio()
{
    audioOpened_ = true;
    if (sound_)
        sound_->init();
    if (music_)
        music_->setContextOpen(true);
}

void GameManager::Relayout()
{
    if (GameState* state = root_.Current())
        state->Relayout();
    if (notice_)
        notice_->Relayout();
    tutorials_.Rebuild();
}

void GameManager::ResetFrameTimer()
{
    timer_.Reset();
    fixedStepsLeft_ = fixedStepFrames;
}

// ---- Screen ----

void GameManager::SetScreen(int width, int height, float, float displayFactor, float scale)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int oldAspectClass = metrics_.aspectClass();
    const int oldSizeClass = metrics_.sizeClass();

    metrics_.windowWidth = width;
    metrics_.windowHeight = height;
    metrics_.scale = scale;
    virtualWidth_ = metrics_.fitToAspectClass();
    displayFactor_ = displayFactor;
    displayAspect_ = ScreenMetrics::designAspect;
    width_ = width;
    height_ = height;
    metrics_.maxDimension = std::max(width, height);

    RAL::setScreenMetrics(metrics_, virtualWidth_);
    if (metrics_.aspectClass() != oldAspectClass || metrics_.sizeClass() != oldSizeClass)
        Relayout();
    RAL::setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    RAL::fitViewport(displayAspect_, false);
    int viewportWidth = 0;
    int viewportHeight = 0;
    RAL::getViewportSize(viewportWidth, viewportHeight);
    resources_.loadDefinitions(viewportWidth, viewportHeight);
    ApplyStateViewport();
    // Pictures keep only the mipmap levels the new size samples.
    refineRenderResources();
}

void GameManager::SetDensity(int density)
{
    metrics_.density = density;
    RAL::setScreenMetrics(metrics_, virtualWidth_);
}

void GameManager::ApplyStateViewport()
{
    GameState* state = root_.Current();
    if (!state)
        return;
    RAL::fitViewport(displayAspect_, state->WantsFullWindow());
    state->Resize(width_, height_, displayAspect_, displayFactor_);
}

// ---- Events and states ----

void GameManager::DispatchEvent(int code)
{
    inputTaken_ = code != Input::Code_None || input_.eventsThisFrame() > 0;
    if (code != Input::Code_None) {
        GameState* deepest = root_.Current();
        while (deepest && deepest->Children().Current())
            deepest = deepest->Children().Current();
        for (GameState* state = deepest; state; state = state->Parent())
            if (state->HandleEvent(code))
                break;
    }
    input_.takeCode(code);
}

void GameManager::RegisterState(GameState* state)
{
    if (!state)
        return;
    root_.RegisterState(state);
    if (!root_.CurrentOrPending())
        root_.SwitchTo(state->Id());
}

GameState* GameManager::SwitchTo(int stateId)
{
    return root_.SwitchTo(stateId);
}

void GameManager::SaveWindowRect(const int rect[4])
{
    for (int i = 0; i < 4; ++i)
        settings_.setInt(windowKeys[i], rect[i]);
}

bool GameManager::LoadWindowRect(int rect[4]) const
{
    for (const char* key : windowKeys)
        if (settings_.get(key).empty())
            return false;
    for (int i = 0; i < 4; ++i)
        rect[i] = static_cast<int>(settings_.get(windowKeys[i]).toInt());
    return true;
}

LayoutSoundManager* GameManager::GetLayoutSound() const
{
    return layoutSound_.get();
}

LayoutMusicManager* GameManager::GetLayoutMusic() const
{
    return layoutMusic_.get();
}

// ---- Settings effects and conditions ----

void GameManager::musicVolumeChanged()
{
    if (music_)
        music_->applyVolume();
}

void GameManager::soundVolumeChanged()
{
    if (sound_)
        sound_->applyVolume();
}

void GameManager::fullScreenRequested(bool on)
{
    RAL::setFullscreen(on);
}

void GameManager::languageChanged()
{
    locale_.Load();
}

void GameManager::settingChanged(uint32_t key)
{
    constexpr uint32_t followed[] = {nameHash(gameSpeedKey), nameHash(reducedMotion.key), nameHash(fourColourCards.key)};
    if (std::find(std::begin(followed), std::end(followed), key) != std::end(followed))
        FollowMotionAndCardSettings();
}

void GameManager::FollowMotionAndCardSettings()
{
    motionReduced_ = reducedMotion.isOn(settings_);
    fourColourCards_ = fourColourCards.isOn(settings_);
    // Reduced motion shows the reels' result as the fastest speed does.
    animationSpeed_ = speedFactor(motionReduced_ ? GameSpeed::Turbo : gameSpeedOf(settings_));
}

bool GameManager::onlineScores() const
{
    return leaderboards_.service().isConfigured();
}

bool GameManager::internet() const
{
    return onlineScores_.reachable();
}

TutorialScreen GameManager::CurrentScreen() const
{
    TutorialScreen screen;
    const GameState* state = root_.Current();
    if (!state)
        return screen;
    screen.id = state->Id();
    screen.mainLayout = state->GetLayout(GameState::Slot_Main);
    if (const GameState* child = state->Children().Current()) {
        screen.childId = child->Id();
        screen.childMainLayout = child->GetLayout(GameState::Slot_Main);
    }
    return screen;
}

void GameManager::ResourceLoaded(Resource*)
{
    if (music_)
        music_->update();
}

} // namespace JX
