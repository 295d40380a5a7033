// Intrusive reference counting for scene-graph objects: retain, release and
// autorelease (released when the frame's autorelease pool drains).
#pragma once

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

}  // namespace engine
