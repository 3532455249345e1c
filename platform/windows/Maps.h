// The class library's string-keyed hash maps. Iteration follows the hash table, bucket by
// bucket (newest first within one bucket), so a given set of keys always comes out in the
// same order whatever order they went in.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

#include <vector>

// Chains separately allocated entries from a table of buckets, choosing the bucket by the key's
// hash modulo the table size. The table is created by InitHashTable or by the first insertion, and
// does not grow with the number of entries, so a large map wants its size set beforehand.
// Insertions all pass through operator[], which SetAt uses too. Each entry records its bucket so
// that iteration can find the next chain from the entry alone.
template <typename VALUE, typename ARG_VALUE = const VALUE&>
class CMapStringTo {
    struct Assoc {
        Assoc* next = nullptr;
        UINT bucket = 0;
        CString key;
        VALUE value{};
    };

public:
    explicit CMapStringTo(int /*blockSize*/ = 10) {}
    CMapStringTo(const CMapStringTo&) = delete;
    CMapStringTo& operator=(const CMapStringTo&) = delete;
    virtual ~CMapStringTo() { RemoveAll(); }

    // Multiplies by 33 and adds each character, wrapping as UINT does: "ab" gives 97 * 33 + 98 =
    // 3299, which is bucket 1 of 17. A null key hashes to 0.
    static UINT HashKey(const char16_t* key) {
        UINT hash = 0;
        if (key)
            while (*key) hash = (hash << 5) + hash + *key++;
        return hash;
    }

    // Ignored unless the map is empty, because assign overwrites the chain heads and stored bucket
    // numbers hold only for the size they were computed with.
    void InitHashTable(UINT size) {
        if (count_ == 0 && size > 0) buckets_.assign(size, nullptr);
    }
    UINT GetHashTableSize() const { return static_cast<UINT>(buckets_.size()); }
    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // On a miss out keeps its old value and, unlike with operator[], no entry is added.
    bool Lookup(const char16_t* key, VALUE& out) const {
        if (const Assoc* a = find(key)) {
            out = a->value;
            return true;
        }
        return false;
    }
    void SetAt(const char16_t* key, ARG_VALUE value) { (*this)[key] = value; }
    // A missing key is added with a default value, even if the caller only reads. Entries do not
    // move, so the reference lasts until its entry is removed.
    VALUE& operator[](const char16_t* key) {
        if (Assoc* a = find(key)) return a->value;
        if (buckets_.empty()) buckets_.assign(17, nullptr);
        UINT b = HashKey(key) % static_cast<UINT>(buckets_.size());
        Assoc* a = new Assoc;
        a->bucket = b;
        a->key = key;
        a->next = buckets_[b];
        buckets_[b] = a;
        ++count_;
        return a->value;
    }
    bool RemoveKey(const char16_t* key) {
        if (buckets_.empty()) return false;
        UINT b = HashKey(key) % static_cast<UINT>(buckets_.size());
        // link is the address of the pointer leading to the entry, either the bucket head or a
        // next field, so removing the first of a chain needs no special case.
        for (Assoc** link = &buckets_[b]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* dead = *link;
                *link = dead->next;
                delete dead;
                --count_;
                return true;
            }
        }
        return false;
    }
    // Through the reference each bucket head ends up null, while the table keeps its size for
    // later insertions.
    void RemoveAll() {
        for (Assoc*& head : buckets_) {
            while (head) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        }
        count_ = 0;
    }

    POSITION GetStartPosition() const { return count_ ? pos(firstFrom(0)) : nullptr; }
    // p moves on before returning, so the entry just delivered may be removed, but not the one p
    // now names. A null p leaves key and value untouched.
    void GetNextAssoc(POSITION& p, CString& key, VALUE& value) const {
        const Assoc* a = reinterpret_cast<const Assoc*>(p);
        if (!a) return;
        key = a->key;
        value = a->value;
        p = pos(a->next ? a->next : firstFrom(a->bucket + 1));
    }

private:
    static POSITION pos(const Assoc* a) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(a)); }
    const Assoc* firstFrom(UINT bucket) const {
        for (UINT b = bucket; b < buckets_.size(); ++b)
            if (buckets_[b]) return buckets_[b];
        return nullptr;
    }
    Assoc* find(const char16_t* key) const {
        if (buckets_.empty()) return nullptr;
        UINT b = HashKey(key) % static_cast<UINT>(buckets_.size());
        for (Assoc* a = buckets_[b]; a; a = a->next)
            if (a->key == key) return a;
        return nullptr;
    }

    std::vector<Assoc*> buckets_;
    int count_ = 0;
};

class CMapStringToString : public CMapStringTo<CString, const char16_t*> {
public:
    using CMapStringTo::CMapStringTo;
};
// Removing an entry does not delete what its pointer refers to.
class CMapStringToPtr : public CMapStringTo<void*, void*> {
public:
    using CMapStringTo::CMapStringTo;
};
