/*
 * Keeps the one installed agent as a borrowed pointer, null until install is called, and passes
 * agents' answers to the director's main-thread queue.
 */
#include "engine/platform/SocialAgent.h"

#include "engine/core/Director.h"

namespace engine {

namespace {
SocialAgent* s_agent = nullptr;
}

SocialAgent* SocialAgent::getInstance() {
    return s_agent;
}

void SocialAgent::install(SocialAgent* agent) {
    s_agent = agent;
}

void SocialAgent::deliverOnMainThread(std::function<void()> task) {
    Director::getInstance()->runOnMainThread(std::move(task));
}

}  // namespace engine
