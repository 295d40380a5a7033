// Director's drawing half: the frame through the renderer, the fade between
// scenes, and screenshots (kept beside the renderer it depends on).
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

void drawFrame(Director& director, Renderer& renderer) {
    const Size frame = director.getFrameSize();
    const int w = std::max(1, int(std::lround(frame.width)));
    const int h = std::max(1, int(std::lround(frame.height)));
    if (renderer.getPixelWidth() != w || renderer.getPixelHeight() != h) renderer.setTargetSize(w, h);
    renderer.setProjection(director.getContentScale(), w, h);
    renderer.beginFrame();
    renderer.clear(Color4B(0, 0, 0, 255));
    Scene* scene = director.getRunningScene();
    float fade = 0;  // black over the scene, 0..1
    if (director.isTransitioning()) {
        float p = director.getTransitionProgress();
        if (p < 0.5f) {
            // First half: the scene being left goes to black.
            scene = director.getOutgoingScene();
            fade = p * 2;
        } else {
            // Second half: the new scene comes out of black.
            fade = (1 - p) * 2;
        }
    }
    if (scene) scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    if (fade > 0) {
        Size visible = director.getVisibleSize();
        uint8_t a = uint8_t(std::lround(std::min(1.f, fade) * 255));
        renderer.fillRect(Rect(0, 0, visible.width, visible.height), Color4B(0, 0, 0, a));
    }
    renderer.endFrame();
}

}  // namespace

bool Director::drawScene() {
    if (!_renderer) return false;
    drawFrame(*this, *_renderer);
    return true;
}

bool Director::screenshot(const std::string& path) {
    if (path.empty()) {
        logError("Director: screenshot needs a file name");
        return false;
    }
    Image image;
    if (_renderer) {
        drawFrame(*this, *_renderer);
        image = _renderer->readPixels();
    }
    if (image.isEmpty()) {
        // No renderer, or one that keeps no pixels: draw the same frame offscreen.
        if (!_offscreenRenderer) {
            _offscreenRenderer = SdlRenderer::createOffscreen(int(_frameSize.width), int(_frameSize.height));
            if (!_offscreenRenderer) {
                logError("Director: cannot draw offscreen for screenshot \"%s\"", path.c_str());
                return false;
            }
        }
        drawFrame(*this, *_offscreenRenderer);
        image = _offscreenRenderer->readPixels();
    }
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        std::string dir = path.substr(0, slash);
        auto* files = FileUtils::getInstance();
        if (!files->isDirectoryExist(dir)) files->createDirectory(dir);
    }
    if (!image.savePng(path)) return false;
    log("Director: screenshot written to %s", path.c_str());
    return true;
}

}  // namespace engine
