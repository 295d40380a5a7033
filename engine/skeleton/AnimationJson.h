// Reads the animations of a skeleton export into its SkeletonData: bone,
// slot, deform and draw-order timelines; events are counted; constraint
// timelines and unknown kinds are skipped with a log line.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/skeleton/JsonReadContext.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class AnimationJson : public JsonReadContext {
public:
    // Bones, slots and skins of `data` must be read and indexed already.
    AnimationJson(SkeletonData& data, std::string source, float scale, std::set<std::string>& reported);

    // Reads one animation object and appends it to the data's animations.
    void read(const std::string& name, const Json& map);

private:
    void readBoneTimelines(const Json& map, std::vector<Timeline>& out);
    void readSlotTimelines(const Json& map, std::vector<Timeline>& out);
    void readDeformTimelines(const Json& map, std::vector<Timeline>& out);
    void readDrawOrder(const Json& keys, std::vector<Timeline>& out);

    SkeletonData& _data;
};

}  // namespace engine
