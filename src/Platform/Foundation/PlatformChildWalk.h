#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// A walk over an object's list of children that calls out between them
// (layouts, resizes, observers, moves into windows) and visits the children
// as the list stood when the walk began. It reads the owner's list itself,
// without a counted copy, while nobody changes it: the owner announces every
// change of the list before making it (willChange), and the first change
// under a walk copies the list as it stood for the rest of that walk. The
// copy holds those children to the walk's end, as a copy made up front did,
// so the child a call out takes out stays alive while its call runs.
//
// Walks of one owner nest (a call out may walk the same list again); each
// lives for a scope, and the owner keeps the innermost (`walks`). An owner
// that dies with walks open hands them its list first (ownerGone). Main
// thread only.
template <typename T>
class PlatformChildWalk {
public:
    using List = std::vector<std::shared_ptr<T>>;

    PlatformChildWalk(PlatformChildWalk*& walks, const List& children)
        : walks_(&walks), outer_(walks), list_(&children) {
        walks = this;
    }
    ~PlatformChildWalk() {
        if (walks_) *walks_ = outer_;
    }
    PlatformChildWalk(const PlatformChildWalk&) = delete;
    PlatformChildWalk& operator=(const PlatformChildWalk&) = delete;

    std::size_t size() const { return list_->size(); }
    T& operator[](std::size_t index) const { return *(*list_)[index]; }
    // Whether a change of the owner's list made this walk copy it.
    bool copied() const { return list_ == &copy_; }

    // Before the owner's list changes. The walks that still read it are the
    // innermost ones (a change copies for every open walk, so a walk that
    // copied has only copied ones outside it).
    static void willChange(PlatformChildWalk* walks) {
        for (PlatformChildWalk* walk = walks; walk && !walk->copied(); walk = walk->outer_) walk->copyList();
    }

    // The owner is being destroyed: the open walks keep what they read and
    // no longer tell it when they end.
    static void ownerGone(PlatformChildWalk* walks) {
        for (PlatformChildWalk* walk = walks; walk; walk = walk->outer_) {
            if (!walk->copied()) walk->copyList();
            walk->walks_ = nullptr;
        }
    }

private:
    void copyList() {
        copy_ = *list_;
        list_ = &copy_;
    }

    PlatformChildWalk** walks_;
    PlatformChildWalk* outer_;
    const List* list_;
    List copy_;
};
