#pragma once

#include <memory>
#include <optional>

#include "platform/async/Frames.h"

namespace plat::detail {

// One waiter of a source: a suspended coroutine's awaiter, or a callback owned by the list.
// An awaiter unlinks itself when its frame is destroyed, so a source never resumes a dead frame.
class WaitNode {
  public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    virtual ~WaitNode() { Unlink(); }

    virtual void OnCompleted() = 0;
    // The source is gone without completing. Returns the owner of the outermost coroutine that
    // now waits for ever, or nothing when no coroutine waits.
    virtual std::optional<OwnerRef> OnAbandoned() = 0;

    bool IsLinked() const { return list_ != nullptr; }
    void Unlink();

  private:
    friend class WaitList;
    WaitNode* prev_ = nullptr;
    WaitNode* next_ = nullptr;
    class WaitList* list_ = nullptr;
    bool ownedByList_ = false;
};

// Waiters in the order they arrived.
class WaitList {
  public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList();

    bool Empty() const { return head_ == nullptr; }
    void Push(WaitNode& node);
    void PushOwned(std::unique_ptr<WaitNode> node);
    // Each waiter leaves the list before it runs, so a resumed coroutine may add or drop waiters.
    void CompleteAll();
    std::optional<OwnerRef> AbandonAll();

  private:
    friend class WaitNode;
    WaitNode* PopFront();
    WaitNode* head_ = nullptr;
    WaitNode* tail_ = nullptr;
};

inline void WaitNode::Unlink() {
    if (!list_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        list_->head_ = next_;
    if (next_)
        next_->prev_ = prev_;
    else
        list_->tail_ = prev_;
    prev_ = next_ = nullptr;
    list_ = nullptr;
}

inline WaitList::~WaitList() {
    while (auto* n = PopFront())
        if (n->ownedByList_) delete n;
}

inline void WaitList::Push(WaitNode& node) {
    node.list_ = this;
    node.prev_ = tail_;
    node.next_ = nullptr;
    if (tail_)
        tail_->next_ = &node;
    else
        head_ = &node;
    tail_ = &node;
}

inline void WaitList::PushOwned(std::unique_ptr<WaitNode> node) {
    node->ownedByList_ = true;
    Push(*node.release());
}

inline WaitNode* WaitList::PopFront() {
    WaitNode* n = head_;
    if (n) n->Unlink();
    return n;
}

inline void WaitList::CompleteAll() {
    while (auto* n = PopFront()) {
        bool owned = n->ownedByList_;
        n->OnCompleted();
        if (owned) delete n;
    }
}

inline std::optional<OwnerRef> WaitList::AbandonAll() {
    std::optional<OwnerRef> first;
    while (auto* n = PopFront()) {
        bool owned = n->ownedByList_;
        auto r = n->OnAbandoned();
        if (r && !first) first = r;
        if (owned) delete n;
    }
    return first;
}

}  // namespace plat::detail
