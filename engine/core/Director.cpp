/*
 * Advances the game one frame at a time and moves the stage from one scene to the next.
 * Replacements wait in _pending; stepFrame starts at most one per frame, makes the new scene
 * current at once and holds the old one in _outgoing until the fade time has passed. A mutex
 * guards just the task queue, so other threads may post work, while everything else belongs to the
 * thread that steps frames.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/TouchDispatcher.h"
#include "engine/platform/View.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

Director* Director::getInstance() {
    // Allocated once and not destroyed at exit, so node destructors that run late can still reach
    // it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _touchDispatcher(std::make_unique<TouchDispatcher>()) {}

Director::~Director() = default;

void Director::setView(std::unique_ptr<View> view) {
    _view = std::move(view);
    if (_view) setFrameSize(_view->getFrameSize());
}

void Director::setFrameSize(const Size& pixels) {
    // Zero or negative sizes are ignored, keeping the last good one, because the frame height
    // becomes a divisor through the scale in getVisibleSize.
    if (pixels.width > 0 && pixels.height > 0) _frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) _designSize = Size(width, height);
}

Size Director::getVisibleSize() const {
    // With a 1920x1080 frame and a 960x640 design the scale is 1.6875, so the visible size is
    // about 1137.8x640.
    float scale = _frameSize.height / _designSize.height;
    return Size(_frameSize.width / scale, _designSize.height);
}

float Director::getContentScale() const { return _frameSize.height / _designSize.height; }

void Director::runScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene || _transitionActive) {
        replaceScene(scene, 0);
        return;
    }
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) return;
    _pending.push_back({RefPtr<Scene>(scene), std::max(0.0f, fadeSeconds)});
}

float Director::getTransitionProgress() const {
    if (!_transitionActive) return 1;
    if (_transitionDuration <= 0) return 1;
    return static_cast<float>(std::min(1.0, _transitionElapsed / _transitionDuration));
}

void Director::startNextTransition() {
    Pending next = std::move(_pending.front());
    _pending.pop_front();
    _outgoing = _runningScene;
    // From here on getRunningScene and injected touches mean the new scene, although the old one
    // keeps running until finishTransition.
    _runningScene = next.scene;
    _transitionActive = true;
    _transitionDuration = next.fade;
    _transitionElapsed = 0;
    if (_outgoing) _outgoing->onExitTransitionDidStart();
    _runningScene->onEnter();
}

void Director::finishTransition() {
    _transitionActive = false;
    RefPtr<Scene> old = std::move(_outgoing);
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    // Drops this reference to the old scene before the new one is told that the transition is
    // over.
    old.reset();
    if (_runningScene) _runningScene->onEnterTransitionDidFinish();
}

void Director::drainMainThreadQueue() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Swapping lets tasks run without the lock, so a task may call runOnMainThread; what it
        // posts runs in the next frame.
        tasks.swap(_queue);
    }
    for (auto& task : tasks) task();
}

void Director::stepFrame(float dt) {
    if (_paused) return;
    drainMainThreadQueue();
    // Comes before the fade is advanced, so a zero fade starts and finishes within one frame, and
    // 0.5 seconds at 0.1 per step takes five frames, this one included.
    if (!_transitionActive && !_pending.empty()) startNextTransition();
    _actionManager->update(dt);
    _scheduler->update(dt);
    if (_transitionActive) {
        _transitionElapsed += dt;
        if (_transitionElapsed + kEpsilon >= _transitionDuration) finishTransition();
    }
    _frameTime += dt;
    ++_totalFrames;
    // Drained last, so objects autoreleased during the frame stay usable until its end.
    AutoreleasePool::getInstance().clear();
}

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(task));
}

void Director::injectTouch(TouchPhase phase, const Vec2& designPoint) {
    _touchDispatcher->dispatch(phase, designPoint, _runningScene.get());
}

void Director::reset() {
    _pending.clear();
    // An unfinished fade is completed first, so the outgoing scene also gets its exit and cleanup
    // before the running one is torn down.
    if (_transitionActive) finishTransition();
    if (_runningScene) {
        RefPtr<Scene> scene = std::move(_runningScene);
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.clear();
    }
    _paused = false;
    _ended = false;
    AutoreleasePool::getInstance().clear();
}

}  // namespace engine
