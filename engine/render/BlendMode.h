// How a drawn colour combines with what is already on the target.
#pragma once

namespace engine {

enum class BlendMode { Normal, Additive, Multiply, Screen };

}  // namespace engine
