/*
 * Splits the texture rectangle into a 3 x 3 grid by the insets and draws each cell as its own quad
 * into the content size. Insets are stored as given and corrected on each draw, so they may be set
 * before or after the picture. The factories return autoreleased sprites.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    s->init();
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Insets& insets) {
    Scale9Sprite* s = create();
    s->_insets = insets;
    s->Sprite::setTexture(file);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture* texture, const Insets& insets) {
    Scale9Sprite* s = create();
    s->_insets = insets;
    s->setTexture(texture);
    return s;
}

void Scale9Sprite::setTexture(Texture* texture) {
    Size keep = _contentSize;
    // One positive side is enough to count as a size that was set; it is put back after the base
    // class has taken the new picture.
    bool hadSize = keep.width > 0 || keep.height > 0;
    Sprite::setTexture(texture);
    if (hadSize) setContentSize(keep);
}

Insets Scale9Sprite::effectiveInsets() const {
    float w = _textureRect.size.width, h = _textureRect.size.height;
    Insets in = _insets;
    // Only when no inset is positive do the thirds apply: a 30 x 60 picture gets 10 at the sides
    // and 20 at top and bottom.
    if (in.left <= 0 && in.right <= 0 && in.top <= 0 && in.bottom <= 0) {
        in.left = in.right = w / 3;
        in.top = in.bottom = h / 3;
    }
    // Insets that add up to more than the picture are scaled down to fit it.
    if (in.left + in.right > w && in.left + in.right > 0) {
        // For a picture 30 wide with insets 20 and 40, k is 0.5, giving 10 and 20 and a centre
        // column of no width.
        float k = w / (in.left + in.right);
        in.left *= k;
        in.right *= k;
    }
    if (in.top + in.bottom > h && in.top + in.bottom > 0) {
        float k = h / (in.top + in.bottom);
        in.top *= k;
        in.bottom *= k;
    }
    return in;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!_texture || opacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    const Insets in = effectiveInsets();
    const Rect& tr = _textureRect;
    // Picture columns/rows (y down) and where they land (y up).
    float tx[4] = {tr.getMinX(), tr.getMinX() + in.left, tr.getMaxX() - in.right, tr.getMaxX()};
    float ty[4] = {tr.getMinY(), tr.getMinY() + in.top, tr.getMaxY() - in.bottom, tr.getMaxY()};
    float W = _contentSize.width, H = _contentSize.height;
    // Corners shrink together when the target is smaller than the corners.
    float sx = std::min(1.f, W / std::max(1e-3f, in.left + in.right));
    float sy = std::min(1.f, H / std::max(1e-3f, in.top + in.bottom));
    float dx[4] = {0, in.left * sx, W - in.right * sx, W};
    float dyTop[4] = {H, H - in.top * sy, in.bottom * sy, 0};
    Color4B c(color, opacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            Rect dst(dx[col], dyTop[row + 1], dx[col + 1] - dx[col], dyTop[row] - dyTop[row + 1]);
            // Cells without area are skipped, such as the centre when the corners use up the whole
            // target.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            renderer.drawTexturedQuad(_texture.get(), world, dst, src, false, c, _blend);
        }
    }
}

}  // namespace engine
