// The frame loop: the running scene and its replacement through a fade, the
// design-resolution policy (fixed height), the main-thread task queue, the
// scheduler, the action manager, touch injection and the deferred release.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;
enum class TouchPhase;

class Director {
public:
    static Director* getInstance();

    // Screen ------------------------------------------------------------------
    // The window's size in pixels.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    // Keeps the full design height on screen; the visible width follows the
    // frame's aspect ratio.
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2(); }
    Size getWinSize() const { return getVisibleSize(); }
    // Pixels per design unit.
    float getContentScale() const;

    // Frame loop ----------------------------------------------------------------
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // Background/foreground: while paused no frame is stepped.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // One frame: main-thread tasks, scene replacement, actions, schedules,
    // fade progress, then the autorelease pool drains.
    void stepFrame(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Seconds of frame time stepped so far.
    double getFrameTime() const { return _frameTime; }
    // Asks the host loop to quit.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    // Scenes ------------------------------------------------------------------
    void runScene(Scene* scene);
    // Starts at the next frame; a replace asked for during a fade waits behind it.
    void replaceScene(Scene* scene, float fadeSeconds = 0);
    Scene* getRunningScene() const { return _runningScene.get(); }
    // During a fade: the scene being left (else null) and the progress 0..1.
    Scene* getOutgoingScene() const { return _outgoing.get(); }
    bool isTransitioning() const { return _transitionActive; }
    float getTransitionProgress() const;
    size_t getPendingSceneCount() const { return _pending.size(); }

    // Services ----------------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher.get(); }
    // Queues a task for the main thread; safe from any thread.
    void runOnMainThread(std::function<void()> task);
    void injectTouch(TouchPhase phase, const Vec2& designPoint);

    // Drawing -----------------------------------------------------------------
    // The drawing surface; installing one takes the frame size from it.
    void setView(std::unique_ptr<View> view);
    View* getView() const { return _view.get(); }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the current frame through the renderer: the running scene, or
    // during a fade the old scene going to black, then the new one coming
    // from black. False when no renderer is installed.
    bool drawScene();
    // Draws the current frame and writes it as a PNG (folders created). Works
    // headless: without a renderer that keeps pixels it draws offscreen.
    bool screenshot(const std::string& path);

    // Tears the stage down (scenes, pending tasks, pool); for tests and quit.
    void reset();

private:
    Director();
    ~Director();
    void startNextTransition();
    void finishTransition();
    void drainMainThreadQueue();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<TouchDispatcher> _touchDispatcher;
    Size _frameSize{960, 640};
    Size _designSize{960, 640};
    double _animationInterval = 1.0 / 60;
    bool _paused = false;
    bool _ended = false;
    uint64_t _totalFrames = 0;
    double _frameTime = 0;
    Renderer* _renderer = nullptr;
    std::shared_ptr<Renderer> _offscreenRenderer;  // for screenshots without a pixel renderer
    std::unique_ptr<View> _view;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _outgoing;
    struct Pending {
        RefPtr<Scene> scene;
        float fade;
    };
    std::deque<Pending> _pending;
    bool _transitionActive = false;
    double _transitionDuration = 0, _transitionElapsed = 0;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace engine
