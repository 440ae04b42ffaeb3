#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/PlatformChildWalk.h"
#include "PlatformTest.h"

namespace {

struct Child {
    std::string name;
};

// An owner of a list of children that announces its changes the way views
// and layers do.
struct Owner {
    std::vector<std::shared_ptr<Child>> children;
    PlatformChildWalk<Child>* walks = nullptr;
    ~Owner() {
        if (walks) PlatformChildWalk<Child>::ownerGone(walks);
    }
    void erase(std::size_t index) {
        PlatformChildWalk<Child>::willChange(walks);
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void add(std::string name) {
        PlatformChildWalk<Child>::willChange(walks);
        children.push_back(std::make_shared<Child>(Child{std::move(name)}));
    }
};

std::unique_ptr<Owner> ownerOf(std::initializer_list<const char*> names) {
    auto owner = std::make_unique<Owner>();
    for (const char* name : names) owner->children.push_back(std::make_shared<Child>(Child{name}));
    return owner;
}

using ChildWalk = PlatformTest;

// Walks nested in one another over the same list each keep the list as it
// stood when they began, whichever of them saw the change.
TEST_F(ChildWalk, NestedWalksEachSeeTheListAsTheyFoundIt) {
    auto owner = ownerOf({"a", "b", "c"});
    std::vector<std::string> outer, inner;
    {
        const PlatformChildWalk<Child> walk(owner->walks, owner->children);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            outer.push_back(walk[i].name);
            if (walk[i].name != "a") continue;
            owner->add("d");  // before the inner walk: the outer one copies
            const PlatformChildWalk<Child> nested(owner->walks, owner->children);
            for (std::size_t j = 0; j < nested.size(); ++j) {
                inner.push_back(nested[j].name);
                if (j == 0) owner->erase(1);  // both walks see b still
            }
            EXPECT_TRUE(nested.copied());
        }
        EXPECT_TRUE(walk.copied());
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(owner->walks, nullptr);
    // A walk nobody disturbs reads the list itself.
    const PlatformChildWalk<Child> quiet(owner->walks, owner->children);
    EXPECT_FALSE(quiet.copied());
    EXPECT_EQ(quiet.size(), 3u);
}

// An owner destroyed from inside a walk of its list: the walk goes on over
// the children it found, which it holds, and ends without the owner.
TEST_F(ChildWalk, AWalkOutlivesItsOwner) {
    auto owner = ownerOf({"a", "b", "c"});
    const std::weak_ptr<Child> last = owner->children.back();
    std::vector<std::string> seen;
    {
        const PlatformChildWalk<Child> walk(owner->walks, owner->children);
        const PlatformChildWalk<Child> nested(owner->walks, owner->children);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            seen.push_back(walk[i].name);
            if (i == 0) owner.reset();
        }
        EXPECT_FALSE(last.expired());
    }
    EXPECT_TRUE(last.expired());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
