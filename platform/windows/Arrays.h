// The class library's arrays, over std::vector. Index errors never crash: reads out of
// range answer a default value, writes out of range are ignored (SetAtGrow grows).
#pragma once

#include "platform/windows/CString.h"

#include <algorithm>
#include <vector>

// Copies are by value, so a copied array of pointers shares what they point to. Sizes and indexes
// are int at the surface and size_t in the vector, hence the casts.
template <typename T, typename ARG_T = const T&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // A negative size empties the array; growth adds value-initialised elements, so numbers come
    // as 0 and pointers as null.
    void SetSize(int size, int /*growBy*/ = -1) { v_.resize(size > 0 ? static_cast<size_t>(size) : 0); }
    void RemoveAll() { v_.clear(); }
    void FreeExtra() { v_.shrink_to_fit(); }

    T GetAt(int i) const { return inRange(i) ? v_[static_cast<size_t>(i)] : T(); }
    void SetAt(int i, ARG_T value) {
        if (inRange(i)) v_[static_cast<size_t>(i)] = value;
    }
    // ElementAt and operator[] check through at, which throws std::out_of_range for a bad index (a
    // negative one turns into a huge size_t); GetAt and SetAt tolerate one.
    T& ElementAt(int i) { return v_.at(static_cast<size_t>(i)); }
    const T& ElementAt(int i) const { return v_.at(static_cast<size_t>(i)); }
    T& operator[](int i) { return v_.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return v_.at(static_cast<size_t>(i)); }
    T* GetData() { return v_.data(); }
    const T* GetData() const { return v_.data(); }

    int Add(ARG_T value) {
        v_.push_back(value);
        return GetSize() - 1;
    }
    void SetAtGrow(int i, ARG_T value) {
        if (i < 0) return;
        // Setting index 5 in an array of 2 gives 6 elements, with 2 to 4 value-initialised.
        if (i >= GetSize()) v_.resize(static_cast<size_t>(i) + 1);
        v_[static_cast<size_t>(i)] = value;
    }
    void InsertAt(int i, ARG_T value, int count = 1) {
        if (count <= 0) return;
        // An index past the end leaves no gap: index 9 in an array of 3 inserts at 3, and a
        // negative one at 0.
        i = std::clamp(i, 0, GetSize());
        v_.insert(v_.begin() + i, static_cast<size_t>(count), value);
    }
    void InsertAt(int i, const CArray* other) {
        if (!other) return;
        i = std::clamp(i, 0, GetSize());
        if (other == this) {  // inserting an array into itself: insert a copy
            // insert may not take a range from its own vector, as moving or reallocating the
            // elements would invalidate the iterators.
            const std::vector<T> copy = v_;
            v_.insert(v_.begin() + i, copy.begin(), copy.end());
            return;
        }
        v_.insert(v_.begin() + i, other->v_.begin(), other->v_.end());
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || count <= 0 || i >= GetSize()) return;
        // Compared by subtraction so that i + count cannot overflow: with 5 elements, i = 3 and
        // count = INT_MAX, end is 5.
        int end = count >= GetSize() - i ? GetSize() : i + count;
        v_.erase(v_.begin() + i, v_.begin() + end);
    }
    // Returns the index where the appended elements begin, which is the old size even when other
    // is empty.
    int Append(const CArray& other) {
        int at = GetSize();
        if (&other == this) {  // appending an array to itself: append a copy
            const std::vector<T> copy = v_;
            v_.insert(v_.end(), copy.begin(), copy.end());
            return at;
        }
        v_.insert(v_.end(), other.v_.begin(), other.v_.end());
        return at;
    }
    void Copy(const CArray& other) { v_ = other.v_; }

    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<T>& vector() { return v_; }
    const std::vector<T>& vector() const { return v_; }

protected:
    bool inRange(int i) const { return i >= 0 && i < GetSize(); }
    std::vector<T> v_;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    // An Add declared here hides the base's, so both forms are spelled out; each returns the new
    // element's index.
    int Add(const CString& s) { return CArray::Add(s); }
    int Add(const char16_t* s) { return CArray::Add(CString(s)); }
};

using CUIntArray = CArray<UINT, UINT>;
using CDWordArray = CArray<DWORD, DWORD>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;
class CObject;
using CObArray = CArray<CObject*, CObject*>;

// An array of typed pointers. The array never owns what its elements point to.
template <typename BASE, typename TYPE>
class CTypedPtrArray : public CArray<TYPE, TYPE> {};
