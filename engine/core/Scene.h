// The root of a drawn tree; its content size is the visible size.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
    bool init() override;
};

}  // namespace engine
