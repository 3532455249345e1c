// The class library's doubly linked lists with POSITION handles. A POSITION stays valid
// until its own element is removed. Reads of an empty list or through a null POSITION
// answer a default value (a null POSITION stays null) instead of crashing.
#pragma once

#include "platform/windows/CString.h"

using POSITION = struct __POSITION*;

// Keeps values in a chain of heap nodes linked both ways, with a pointer to each end and a count.
// A POSITION is the plain address of a node, so stepping, reading or removing through one needs no
// search, but it must come from this list and its node must still exist. Insertions go through
// insertAfter and removals through unlink, and these two keep head_, tail_ and count_ in step.
// Reads that find nothing share the none_ slot.
template <typename T, typename ARG_T = const T&>
class CList {
    struct NodeRec {
        NodeRec* prev = nullptr;
        NodeRec* next = nullptr;
        T data;
    };

public:
    CList() = default;
    CList(const CList& other) { AddTail(&other); }
    CList& operator=(const CList& other) {
        // Without this test, assigning a list to itself would empty the source before it is
        // copied.
        if (this != &other) {
            RemoveAll();
            AddTail(&other);
        }
        return *this;
    }
    virtual ~CList() { RemoveAll(); }

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    T& GetHead() { return head_ ? head_->data : none(); }
    const T& GetHead() const { return head_ ? head_->data : none(); }
    T& GetTail() { return tail_ ? tail_->data : none(); }
    const T& GetTail() const { return tail_ ? tail_->data : none(); }

    POSITION AddHead(ARG_T value) { return pos(insertAfter(nullptr, value)); }
    POSITION AddTail(ARG_T value) { return pos(insertAfter(tail_, value)); }
    void AddTail(const CList* other) {
        if (!other) return;
        // Counted, so a list added to itself is doubled once rather than forever.
        NodeRec* n = other->head_;
        for (int left = other->count_; n && left > 0; n = n->next, --left) AddTail(n->data);
    }
    // A null position inserts at the head here, whereas in InsertAfter it inserts at the tail.
    POSITION InsertBefore(POSITION p, ARG_T value) {
        NodeRec* n = node(p);
        return pos(insertAfter(n ? n->prev : nullptr, value));
    }
    POSITION InsertAfter(POSITION p, ARG_T value) {
        NodeRec* n = node(p);
        return pos(insertAfter(n ? n : tail_, value));
    }

    // The value is copied out before unlink deletes its node. An empty list gives T() and stays
    // unchanged.
    T RemoveHead() {
        T v = head_ ? head_->data : T();
        if (head_) unlink(head_);
        return v;
    }
    T RemoveTail() {
        T v = tail_ ? tail_->data : T();
        if (tail_) unlink(tail_);
        return v;
    }
    void RemoveAt(POSITION p) {
        if (NodeRec* n = node(p)) unlink(n);
    }
    void RemoveAll() {
        while (head_) unlink(head_);
    }

    POSITION GetHeadPosition() const { return pos(head_); }
    POSITION GetTailPosition() const { return pos(tail_); }
    // p moves on before the element is returned, so the caller may remove that element and still
    // continue from p. After the last element p is null, which ends the usual loop.
    T& GetNext(POSITION& p) {
        NodeRec* n = node(p);
        if (!n) return none();
        p = pos(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& p) const {
        NodeRec* n = node(p);
        if (!n) return none();
        p = pos(n->next);
        return n->data;
    }
    T& GetPrev(POSITION& p) {
        NodeRec* n = node(p);
        if (!n) return none();
        p = pos(n->prev);
        return n->data;
    }
    const T& GetPrev(POSITION& p) const {
        NodeRec* n = node(p);
        if (!n) return none();
        p = pos(n->prev);
        return n->data;
    }
    T& GetAt(POSITION p) { return p ? node(p)->data : none(); }
    const T& GetAt(POSITION p) const { return p ? node(p)->data : none(); }
    void SetAt(POSITION p, ARG_T value) {
        if (NodeRec* n = node(p)) n->data = value;
    }
    // The search starts behind after, not at it, so passing back the last match finds the next
    // duplicate.
    POSITION Find(ARG_T value, POSITION after = nullptr) const {
        NodeRec* n = after ? node(after)->next : head_;
        for (; n; n = n->next)
            if (n->data == value) return pos(n);
        return nullptr;
    }
    // Walks from the head, counting from 0: with 3 elements, index 2 gives the tail and index 3
    // gives null.
    POSITION FindIndex(int index) const {
        if (index < 0) return nullptr;
        NodeRec* n = head_;
        while (n && index-- > 0) n = n->next;
        return pos(n);
    }

private:
    static POSITION pos(NodeRec* n) { return reinterpret_cast<POSITION>(n); }
    // The answer of a read that finds no element: a fresh default value each time.
    T& none() const {
        // There is one slot per list, so a reference handed out by an earlier miss is reset here
        // too. It is mutable so that const reads can use it.
        none_ = T();
        return none_;
    }
    static NodeRec* node(POSITION p) { return reinterpret_cast<NodeRec*>(p); }

    // A null prev means in front of the head. The new node's own links are set first, while
    // prev->next or head_ still names the old successor.
    NodeRec* insertAfter(NodeRec* prev, ARG_T value) {
        NodeRec* n = new NodeRec{nullptr, nullptr, value};
        n->prev = prev;
        n->next = prev ? prev->next : head_;
        if (n->next) n->next->prev = n;
        else tail_ = n;
        if (prev) prev->next = n;
        else head_ = n;
        ++count_;
        return n;
    }
    // A missing neighbour means n was an end of the chain, so head_ or tail_ moves instead. Only
    // the node is deleted: where elements are pointers, the objects they point to are left alone.
    void unlink(NodeRec* n) {
        if (n->prev) n->prev->next = n->next;
        else head_ = n->next;
        if (n->next) n->next->prev = n->prev;
        else tail_ = n->prev;
        delete n;
        --count_;
    }

    NodeRec* head_ = nullptr;
    NodeRec* tail_ = nullptr;
    int count_ = 0;
    mutable T none_{};
};

class CStringList : public CList<CString, const CString&> {};
class CObject;
class CObList : public CList<CObject*, CObject*> {};
class CPtrList : public CList<void*, void*> {};

// BASE plays no part in the storage: the list holds TYPE values directly and does not derive from
// BASE.
template <typename BASE, typename TYPE>
class CTypedPtrList : public CList<TYPE, TYPE> {};
