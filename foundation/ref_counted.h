#pragma once

#include <cstdint>

// Root of widgets and timed effects. The count starts at 0; whoever keeps a
// pointer alive adds one, and release() destroys the object at zero.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void addRef() { ++refCount_; }
    void release()
    {
        if (--refCount_ == 0)
            delete this;
    }
    int32_t refCount() const { return refCount_; }

protected:
    RefCounted() = default;

private:
    int32_t refCount_ = 0;
};

// A held reference for owners outside the screen's lists (a field's caret
// effect, a test fixture). Adds one on taking, releases on letting go.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : object_(object)
    {
        if (object_)
            object_->addRef();
    }
    Ref(const Ref& other) : Ref(other.object_) { }
    Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    Ref& operator=(Ref other) noexcept
    {
        T* old = object_;
        object_ = other.object_;
        other.object_ = old;
        return *this;
    }
    ~Ref()
    {
        if (object_)
            object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
};
