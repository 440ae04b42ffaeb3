#pragma once
#include <cstddef>
#include <deque>
#include <vector>

// The lists of a recursive pass, one per depth, kept with their room from one
// pass to the next. A pass that walks a copy of a list (the walk may reach
// code that changes the original: layouts, resizes, observers) allocates
// nothing once they have grown. Main thread only per instance; a deque, so
// that a deeper list added leaves the outer ones where they are.
template <typename T>
class PlatformScratchLists {
public:
    // A list for the length of a scope, at the next depth. It is emptied
    // before its depth is given back: something let go as it empties may
    // start a pass of its own, which takes the list after it.
    class Borrowed {
    public:
        explicit Borrowed(PlatformScratchLists& owner) : owner_(owner), list_(owner.take()) {}
        ~Borrowed() {
            list_.clear();
            --owner_.depth_;
        }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        std::vector<T>& list() { return list_; }

    private:
        PlatformScratchLists& owner_;
        std::vector<T>& list_;
    };

private:
    std::vector<T>& take() {
        if (lists_.size() <= depth_) lists_.emplace_back();
        return lists_[depth_++];
    }

    std::deque<std::vector<T>> lists_;
    std::size_t depth_ = 0;
};
