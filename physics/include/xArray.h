// The physics library's growable array and the aligned allocation behind it.
//
// Every list of the library is an xArray: a count, a capacity and contiguous storage taken from
// the process-wide block allocator with 16-byte alignment, so that the lists the world step
// builds and drops every frame cost no heap calls once warm. Arrays never give capacity back.
// Growth moves elements with a plain copy: element types must be trivially copyable.
#pragma once

#include "BriscaExport.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace BriscaPHX2D {

// Storage of `size` bytes aligned to 16 bytes, or null when memory runs out.
BSC_API void* bscAlignedAlloc(std::size_t size);
// Gives storage from bscAlignedAlloc back; null does nothing.
BSC_API void bscAlignedFree(void* p);

template <typename T>
class xArray {
    static_assert(std::is_trivially_copyable<T>::value, "xArray moves its elements with memcpy");

public:
    T* data;
    int count;
    int capacity;

    // Capacity an array grows to at least once it holds anything.
    static constexpr int kMinCapacity = 10;

    xArray() { initialize(0, 0); }
    // Count and capacity n; the elements start value-initialised (the collider table wants nulls).
    explicit xArray(int n)
    {
        initialize(0, 0);
        if (n >= 1 && resize(n)) {
            for (int i = 0; i < count; ++i)
                new (&data[i]) T();
        }
    }
    xArray(const xArray& a)
    {
        initialize(0, 0);
        if (a.count >= 1 && resize(a.count))
            std::memcpy(static_cast<void*>(data), a.data, sizeof(T) * count);
    }
    xArray& operator=(const xArray& a)
    {
        if (this != &a && resize(a.count) && a.count > 0) {
            std::memcpy(static_cast<void*>(data), a.data, sizeof(T) * a.count);
        }
        return *this;
    }
    // Frees the storage; elements are not destroyed (they are plain values or pointers).
    ~xArray()
    {
        bscAlignedFree(data);
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    // Sets the count to n, growing the storage when n exceeds the capacity. Lowering the count
    // never frees storage. False, with the array unchanged, when the storage cannot grow.
    bool resize(int n) { return resize(n, true); }
    // The shrink flag is accepted for callers' sake; storage is kept either way.
    bool resize(int n, bool /*shrink*/)
    {
        if (n < 0) {
            assert(!"xArray::resize with a negative count");
            return false;
        }
        const int old = count;
        if (n > capacity) {
            const int grown = grownCapacity(n);
            if (grown < n || !realloc(grown, old))
                return false;
        }
        count = n;
        constructNew(old);
        return true;
    }
    void preallocate(int n)
    {
        if (resize(n))
            count = 0;
    }
    void clear() { resize(0, true); }
    void fastClear() { resize(0, false); }

    void append(const T& v)
    {
        if (count < capacity) {
            data[count++] = v;
            return;
        }
        // v may live in the storage that growing frees.
        const T copy = v;
        if (resize(count + 1, false))
            data[count - 1] = copy;
    }
    void push(const T& v) { append(v); }
    // Adds one element and returns it; it is not initialised for plain types.
    T& push()
    {
        if (!resize(count + 1, false))
            return dummyElement();
        return data[count - 1];
    }
    void append(const xArray& a)
    {
        if (&a == this) {
            const xArray copy(a);
            append(copy);
            return;
        }
        const int old = count;
        if (a.count > 0 && resize(count + a.count, false)) {
            std::memcpy(static_cast<void*>(data + old), a.data, sizeof(T) * a.count);
        }
    }
    void push(const xArray& a) { append(a); }

    // The last element, removed. An empty array is a caller's error: asserted in debug builds,
    // answered with a value-initialised element and no change in release builds.
    T pop(bool shrink = false)
    {
        if (count <= 0) {
            assert(!"xArray::pop on an empty array");
            return T();
        }
        const T v = data[count - 1];
        resize(count - 1, shrink);
        return v;
    }
    T& last()
    {
        if (count <= 0) {
            assert(!"xArray::last on an empty array");
            return dummyElement();
        }
        return data[count - 1];
    }

    // An index outside the array is a caller's error: asserted in debug builds; in release builds
    // reads give a value-initialised element and writes go to a scratch element.
    T& operator[](int i)
    {
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(count)) {
            assert(!"xArray index out of range");
            return dummyElement();
        }
        return data[i];
    }
    const T& operator[](int i) const
    {
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(count)) {
            assert(!"xArray index out of range");
            return dummyElement();
        }
        return data[i];
    }

    int size() const { return count; }
    int length() const { return count; }
    T* dataPtr() { return data; }
    const T* dataPtr() const { return data; }

    int findIndex(const T& v) const
    {
        for (int i = 0; i < count; ++i) {
            if (data[i] == v)
                return i;
        }
        return -1;
    }
    bool contains(const T& v) const { return findIndex(v) >= 0; }

    // Removes n elements from index on; both must lie inside the array.
    void remove(int index, int n)
    {
        if (index < 0 || n < 0 || index + n > count) {
            assert(!"xArray::remove outside the array");
            return;
        }
        std::memmove(static_cast<void*>(data + index), data + index + n, sizeof(T) * (count - index - n));
        resize(count - n);
    }
    // Removes the first element equal to v; an array without v is left unchanged.
    void remove(const T& v)
    {
        const int i = findIndex(v);
        if (i >= 0)
            remove(i, 1);
    }
    // Deletes every non-null element in index order, then empties the array (pointer arrays).
    void deleteAll()
    {
        for (int i = 0; i < count; ++i) {
            if (data[i] != nullptr)
                delete data[i];
        }
        clear();
    }

private:
    void initialize(int n, int cap)
    {
        data = nullptr;
        count = 0;
        capacity = 0;
        if (cap >= 1)
            resize(n);
    }

    bool isContained(const T* p) const { return p >= data && p < data + count; }

    // Growth: the exact count for a first allocation, then at least kMinCapacity, then by a factor
    // that falls as the storage gets large (3 up to 64000 bytes, 2 up to 400000, then 1.5).
    // Returns -1 when the result does not fit an int.
    int grownCapacity(int n) const
    {
        if (capacity == 0)
            return n;
        if (n < kMinCapacity)
            return kMinCapacity;
        const double bytes = static_cast<double>(capacity) * sizeof(T);
        const double factor = bytes <= 64000.0 ? 3.0 : (bytes <= 400000.0 ? 2.0 : 1.5);
        const double grown = static_cast<double>(static_cast<long long>(factor * capacity)) - capacity + n;
        if (grown > static_cast<double>(0x7fffffff) / sizeof(T))
            return -1;
        return grown < kMinCapacity ? kMinCapacity : static_cast<int>(grown);
    }

    // Replaces the storage by a fresh block of newCapacity elements holding the first `keep`.
    bool realloc(int newCapacity, int keep)
    {
        T* const fresh = static_cast<T*>(bscAlignedAlloc(sizeof(T) * static_cast<std::size_t>(newCapacity)));
        if (fresh == nullptr)
            return false;
        const int kept = keep < newCapacity ? keep : newCapacity;
        if (data != nullptr && kept > 0)
            std::memcpy(static_cast<void*>(fresh), data, sizeof(T) * kept);
        bscAlignedFree(data);
        data = fresh;
        capacity = newCapacity;
        return true;
    }

    // Types with their own default constructor (cell links, temporary contacts) get new elements
    // constructed; plain types keep whatever the storage held.
    void constructNew(int from)
    {
        if constexpr (!std::is_trivially_default_constructible<T>::value) {
            for (int i = from; i < count; ++i)
                new (&data[i]) T();
        }
    }

    static T& dummyElement()
    {
        static thread_local T scratch{};
        scratch = T{};
        return scratch;
    }
};

}  // namespace BriscaPHX2D
