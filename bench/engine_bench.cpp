// Engine core costs: a notification post to 100 observers, and one frame of a
// 2,000-node tree where 500 nodes run actions and 500 have per-frame updates.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"

using namespace engine;

namespace {

// Times two engine paths by driving the real singletons. The first benchmark registers callbacks
// with the notification center, posts in the timed loop and then unregisters them. The second
// builds a scene under the director and times fixed steps of 1/60 s. The singletons outlive a
// benchmark function, so each function undoes its own setup before it returns.
struct Observer : Ref {
    long hits = 0;
};

void BM_PostTo100Observers(benchmark::State& state) {
    auto* center = NotificationCenter::getInstance();
    // The vector gets its final size here: the center receives element addresses and the callbacks
    // capture references, so growing it later would leave them dangling.
    std::vector<Observer> observers(100);
    for (auto& o : observers) center->addObserver(&o, "bench_post", [&o](Ref*) { ++o.hits; });
    for (auto _ : state) center->postNotification("bench_post");
    for (auto& o : observers) center->removeAllObservers(&o);
    benchmark::DoNotOptimize(observers[0].hits);
}
BENCHMARK(BM_PostTo100Observers);

class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void update(float dt) override { acc += dt; }
    float acc = 0;
};

void BM_Frame2000Nodes(benchmark::State& state) {
    auto* director = Director::getInstance();
    director->reset();
    auto* scene = Scene::create();
    director->runScene(scene);
    // 40 groups of 50: a shallow but real tree.
    int made = 0;
    for (int g = 0; g < 40; ++g) {
        auto* group = Node::create();
        scene->addChild(group);
        ++made;
        // Groups are counted too, so a full group uses 51 numbers. The last one starts at 1989 and
        // takes only 10 children before made reaches 2000.
        for (int i = 0; i < 50 && made < 2000; ++i, ++made) {
            Node* n;
            if (made % 4 == 1) {
                auto* t = Ticker::create();
                t->scheduleUpdate();
                n = t;
            } else {
                n = Node::create();
            }
            group->addChild(n, i % 3);
            if (made % 4 == 2)
                n->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
        }
    }
    // One step runs untimed, which keeps first-frame work on the new tree out of the figures.
    director->stepFrame(1.0f / 60);
    for (auto _ : state) director->stepFrame(1.0f / 60);
    director->reset();
}
BENCHMARK(BM_Frame2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
