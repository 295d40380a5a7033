// A single point with a direction in bone space (for spawning effects); never drawn.
#pragma once

#include "engine/skeleton/Attachment.h"

namespace engine {

class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(AttachmentType::Point, std::move(name)) {}
    float x = 0, y = 0, rotation = 0;
};

}  // namespace engine
