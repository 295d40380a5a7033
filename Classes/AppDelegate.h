// The application object: the engine calls it when launching has finished and
// when the process goes to the background and comes back.
#pragma once

class AppDelegate {
public:
    // Surface attributes: 8 bits per channel, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs();
    // Runs the launch sequence; true when it finished.
    bool applicationDidFinishLaunching();
    // Only the frame loop stops and restarts: nothing is saved or paused.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
