// Owning smart pointer for Ref objects: retains on copy, releases on reset.
#pragma once

#include <utility>

#include "engine/base/Ref.h"

namespace engine {

// A non-null pointer held here stands for one reference: construction from a raw pointer or
// another RefPtr retains, a move takes the reference over without counting, and reset or
// destruction releases it.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        // The temporary retains p before the old object is released, so assigning the pointer
        // already held cannot drop its last reference.
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        // Clears _p before releasing, so a destructor that reaches back here sees null.
        if (_p) std::exchange(_p, nullptr)->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

}  // namespace engine
