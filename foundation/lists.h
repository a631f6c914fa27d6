#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/wstring.h"

// The array list all collections share: room for 40 elements at the start,
// growth by growStep (40) when full, never shrinking, insertion order kept.
// Fresh storage is value-initialised, so records carry their default values
// and strings are empty. The list owns its storage, not what pointers point to.
template <typename T>
class GrowableList {
public:
    static constexpr int32_t kInitialCapacity = 40;

    GrowableList() : items_(new T[kInitialCapacity]()), capacity_(kInitialCapacity) { }
    GrowableList(const GrowableList&) = delete;
    GrowableList& operator=(const GrowableList&) = delete;

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    int32_t growStep() const { return growStep_; }

    T& operator[](int32_t index) { return items_[index]; }
    const T& operator[](int32_t index) const { return items_[index]; }

    void append(T element)
    {
        growIfFull();
        items_[count_++] = std::move(element);
    }

    void insertAt(int32_t index, T element)
    {
        growIfFull();
        for (int32_t i = count_; i > index; --i)
            items_[i] = std::move(items_[i - 1]);
        items_[index] = std::move(element);
        ++count_;
    }

    void removeAt(int32_t index)
    {
        for (int32_t i = index; i + 1 < count_; ++i)
            items_[i] = std::move(items_[i + 1]);
        --count_;
    }

    void removeFirst() { removeAt(0); }

    bool removeValue(const T& value)
    {
        for (int32_t i = 0; i < count_; ++i) {
            if (items_[i] == value) {
                removeAt(i);
                return true;
            }
        }
        return false;
    }

    // Drops the newest element (the input queue replaces a trailing move so).
    void dropNewest() { --count_; }

    // Count to zero; storage (and strings in it) stays for later appends.
    void clear() { count_ = 0; }

    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }

private:
    void growIfFull()
    {
        if (count_ < capacity_)
            return;
        std::unique_ptr<T[]> grown(new T[capacity_ + growStep_]());
        for (int32_t i = 0; i < count_; ++i)
            grown[i] = std::move(items_[i]);
        items_ = std::move(grown);
        capacity_ += growStep_;
    }

    int32_t growStep_ = 40;
    std::unique_ptr<T[]> items_;
    int32_t capacity_;
    int32_t count_ = 0;
};

template <typename T>
using PtrList = GrowableList<T*>;

using StringList = GrowableList<WString>;

// A key and a pointer; the image cache keys its surfaces and fonts so.
template <typename T>
struct KeyedPointer {
    int32_t key = 0;
    T* pointer = nullptr;
    bool operator==(const KeyedPointer&) const = default;
};

template <typename T>
class PairList : public GrowableList<KeyedPointer<T>> {
public:
    T* find(int32_t key) const
    {
        for (const auto& pair : *this)
            if (pair.key == key)
                return pair.pointer;
        return nullptr;
    }
};

// RecordList is GrowableList<EventRecord>, declared beside EventRecord in app/screen.h.
