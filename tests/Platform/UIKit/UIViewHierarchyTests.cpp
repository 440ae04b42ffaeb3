/*
 * Builds small UIView trees, changes them and checks the results, either through queries such as
 * subviews(), window() and sublayers() or through the order in which callbacks arrive. For the
 * ordering checks, LoggingView and its hooked subclasses append a line per callback to a string
 * vector owned by the test, which must outlive every callback of the views pointing at it. Such
 * tests build the tree first, clear the log, make one change and compare the whole log, so that an
 * extra, absent or misplaced call fails. The hooked views go further and change the tree from
 * inside a callback, while the walk that called them is still under way. Weak pointers show which
 * views the tree keeps alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using Hierarchy = PlatformTest;

// Returns a shared_ptr because a superview shares ownership of its subviews.
std::shared_ptr<UIView> makeHierarchyView(CGRect frame) {
    return std::make_shared<UIView>(frame);
}

// Logs its tree callbacks as "<name>.<callback>[ <argument name>]".
class LoggingView : public UIView {
public:
    // Takes no frame, so the view gets whatever UIView's default constructor sets up. The log is
    // borrowed and must not be null.
    LoggingView(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    // None of these overrides calls the UIView version, so the log shows when UIView makes the
    // call and the views add no behaviour of their own.
    void willMoveToSuperview(UIView* s) override { log_->push_back(name_ + ".willMoveToSuperview " + nameOf(s)); }
    // Asks the view for its superview instead of being handed one, so the logged name also proves
    // that the link was already updated when the callback ran: the new superview after an add, nil
    // after a removal.
    void didMoveToSuperview() override { log_->push_back(name_ + ".didMoveToSuperview " + nameOf(superview().get())); }
    void willMoveToWindow(UIWindow* w) override { log_->push_back(name_ + ".willMoveToWindow " + nameOf(w)); }
    void didMoveToWindow() override { log_->push_back(name_ + ".didMoveToWindow " + nameOf(window().get())); }
    void didAddSubview(UIView* v) override { log_->push_back(name_ + ".didAddSubview " + nameOf(v)); }
    void willRemoveSubview(UIView* v) override { log_->push_back(name_ + ".willRemoveSubview " + nameOf(v)); }
    void layoutSubviews() override { log_->push_back(name_ + ".layoutSubviews"); }
    void tintColorDidChange() override { log_->push_back(name_ + ".tintColorDidChange"); }
    const std::string& name() const { return name_; }

private:
    // Null is tested first because dynamic_cast of a null pointer also yields null, and "no view"
    // would then be logged as "?" like a view of another class.
    static std::string nameOf(const UIView* v) {
        if (!v) return "nil";
        if (auto* logging = dynamic_cast<const LoggingView*>(v)) return logging->name_;
        return "?";
    }
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(Hierarchy, MovingIntoAWindowCallsBackInOrder) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    auto host = std::make_shared<LoggingView>("host", &log);
    // The host joins the window before the child joins the host, so adding the child later changes
    // both its superview and its window in one step.
    window->addSubview(host);
    auto child = std::make_shared<LoggingView>("child", &log);
    auto grandchild = std::make_shared<LoggingView>("grandchild", &log);
    child->addSubview(grandchild);
    log.clear();

    // Expected order: the moved view hears of its new superview, then the whole subtree hears
    // willMoveToWindow, parent before child, before any of it hears didMoveToWindow. The superview
    // callbacks enclose the window ones, and the host is told last.
    host->addSubview(child);
    // Window callbacks carry a window that is no LoggingView: shown as "?".
    EXPECT_EQ(log, (std::vector<std::string>{
                       "child.willMoveToSuperview host",
                       "child.willMoveToWindow ?",
                       "grandchild.willMoveToWindow ?",
                       "child.didMoveToWindow ?",
                       "grandchild.didMoveToWindow ?",
                       "child.didMoveToSuperview host",
                       "host.didAddSubview child",
                   }));
    EXPECT_EQ(grandchild->window(), window);
    log.clear();

    // The removal mirrors the add, except that the old superview hears first, while the child is
    // still in place, and gets no call once it is over.
    child->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "host.willRemoveSubview child",
                       "child.willMoveToSuperview nil",
                       "child.willMoveToWindow nil",
                       "grandchild.willMoveToWindow nil",
                       "child.didMoveToWindow nil",
                       "grandchild.didMoveToWindow nil",
                       "child.didMoveToSuperview nil",
                   }));
    // The grandchild was not removed itself; it loses its window because its superview left.
    EXPECT_EQ(grandchild->window(), nullptr);
}

// A LoggingView that runs a block once, the first time it hears it will move
// to another window.
class HookedView : public LoggingView {
public:
    using LoggingView::LoggingView;
    std::function<void()> onWillMoveToWindow;
    void willMoveToWindow(UIWindow* w) override {
        LoggingView::willMoveToWindow(w);
        // The member is emptied before the hook runs, so a nested move that calls this view again
        // finds no hook and cannot recurse. The local copy keeps the closure alive while it runs.
        // Logging comes first, so lines caused by the hook follow this view's own line.
        if (auto hook = std::exchange(onWillMoveToWindow, nullptr)) hook();
    }
};

// Callbacks that change the tree while a move walks it: every view that was
// below the moved one when the walk began hears that it will move (even one
// taken out meanwhile and held by nothing else), only those still below it
// hear that they did, and moves that start inside a callback walk their own
// trees.
TEST_F(Hierarchy, MovesWalkTheTreeAsItWasWhenTheyBegan) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    auto host = std::make_shared<LoggingView>("host", &log);
    auto a = std::make_shared<HookedView>("a", &log);
    auto b = std::make_shared<LoggingView>("b", &log);
    auto c = std::make_shared<LoggingView>("c", &log);
    auto other = std::make_shared<LoggingView>("other", &log);
    b->addSubview(std::make_shared<LoggingView>("b1", &log));
    other->addSubview(std::make_shared<LoggingView>("o1", &log));
    host->addSubview(a);
    host->addSubview(b);
    host->addSubview(c);
    window->addSubview(host);
    window->addSubview(other);
    // With the local pointer reset below, the host's subview list is the only owner of b, so
    // taking b out during the walk would destroy it unless the walk holds it too.
    const std::weak_ptr<UIView> weakB = b;
    b.reset();
    // Captures the shared_ptr variables by reference, so the hook adds no owner to any view.
    a->onWillMoveToWindow = [&] {
        // Index 1 is b, since the host's subviews are a, b, c at this point.
        host->subviews()[1]->removeFromSuperview();
        other->removeFromSuperview();
    };
    log.clear();

    // The walk logs host and a, then a's hook runs two complete moves, of b with b1 and of other
    // with o1. The outer walk then resumes with b, b1 and c from its own record. So b logs
    // willMoveToWindow twice but didMoveToWindow once, from its own removal, and the outer
    // did-walk covers only host, a and c.
    host->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "host.willMoveToSuperview nil", "host.willMoveToWindow nil",     "a.willMoveToWindow nil",
                       "host.willRemoveSubview b",     "b.willMoveToSuperview nil",     "b.willMoveToWindow nil",
                       "b1.willMoveToWindow nil",      "b.didMoveToWindow nil",         "b1.didMoveToWindow nil",
                       "b.didMoveToSuperview nil",     "other.willMoveToSuperview nil", "other.willMoveToWindow nil",
                       "o1.willMoveToWindow nil",      "other.didMoveToWindow nil",     "o1.didMoveToWindow nil",
                       "other.didMoveToSuperview nil", "b.willMoveToWindow nil",        "b1.willMoveToWindow nil",
                       "c.willMoveToWindow nil",       "host.didMoveToWindow nil",      "a.didMoveToWindow nil",
                       "c.didMoveToWindow nil",        "host.didMoveToSuperview nil",
                   }));
    // Whatever kept b alive during the walk has let go of it by the time removeFromSuperview
    // returns.
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(host->subviews(), (std::vector<std::shared_ptr<UIView>>{a, c}));
    EXPECT_TRUE(window->subviews().empty());
}

// A LoggingView that runs a block once at the first of each of its
// layoutSubviews, willMoveToWindow and didMoveToWindow.
class PassHookedView : public LoggingView {
public:
    using LoggingView::LoggingView;
    // Each callback has its own slot, so a case can arm one pass without the others touching its
    // hook.
    std::function<void()> onLayout, onWillMove, onDidMove;
    void layoutSubviews() override {
        LoggingView::layoutSubviews();
        if (auto hook = std::exchange(onLayout, nullptr)) hook();
    }
    void willMoveToWindow(UIWindow* w) override {
        LoggingView::willMoveToWindow(w);
        if (auto hook = std::exchange(onWillMove, nullptr)) hook();
    }
    void didMoveToWindow() override {
        LoggingView::didMoveToWindow();
        if (auto hook = std::exchange(onDidMove, nullptr)) hook();
    }
};

// Subviews added, taken out and reordered from inside a pass over their
// superview's list (the layout pass, the walks of a move into a window): the
// pass visits the subviews as the list stood when it began (a layout or a
// didMoveToWindow only those still there when their turn comes), each once;
// a view taken out and held by nothing else lives until the pass has left it.
TEST_F(Hierarchy, PassesWalkTheSubviewsAsTheyWereWhenTheyBegan) {
    using Views = std::vector<PassHookedView*>;  // a, b, c, d below host
    enum Pass { Layout, WillMove, DidMove };
    std::vector<std::string> log;
    // Keeps views made inside a hook alive until the case has been checked. In the case that moves
    // c under "other", this is what holds "other", and through it c, so c is not expected to be
    // gone.
    std::vector<std::shared_ptr<UIView>> kept;  // views the cases make
    const auto make = [&](const char* name) {
        auto view = std::make_shared<LoggingView>(name, &log);
        kept.push_back(view);
        return view;
    };
    // Gets an owning pointer that shares the existing count. A new shared_ptr built from the raw
    // pointer would be a second, separate owner and delete the view twice.
    const auto held = [](UIView* view) { return std::static_pointer_cast<UIView>(view->shared_from_this()); };
    struct Case {
        const char* what;
        Pass pass;
        std::function<void(UIView& host, const Views& v)> inB;  // runs inside b's callback of the pass
        std::vector<std::string> logged;                        // the pass's callbacks, and the moves' in them
        std::vector<std::string> gone;                          // of a, b, c, d: held by nothing afterwards
    };
    const std::vector<std::string> allLaidOut = {"a.layoutSubviews", "b.layoutSubviews", "c.layoutSubviews",
                                                 "d.layoutSubviews"};
    // The window is no LoggingView and so prints as "?". All WillMove and DidMove cases expect
    // these five lines first, because a hook in b cannot change which views the will-walk visits.
    const std::vector<std::string> allWill = {"host.willMoveToWindow ?", "a.willMoveToWindow ?", "b.willMoveToWindow ?",
                                              "c.willMoveToWindow ?", "d.willMoveToWindow ?"};
    // Takes the first list by value, so appending leaves allWill unchanged for the next case.
    const auto then = [](std::vector<std::string> first, const std::vector<std::string>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // The hook sits in b, at index 1, where walking the live list by index would go wrong. If b
    // takes itself out, the list is a, c, d and index 2 would skip c. If d goes to the back, the
    // list is d, a, b, c and index 2 would visit b again. If a and d are exchanged, index 3 would
    // visit a twice and d never. The expected lines rule out all three.
    const std::vector<Case> cases = {
        {"layout takes out a later one",
         Layout,
         [](UIView&, const Views& v) { v[2]->removeFromSuperview(); },
         {"a.layoutSubviews", "b.layoutSubviews", "d.layoutSubviews"},
         {"c"}},
        {"layout takes itself out",
         Layout,
         [](UIView&, const Views& v) { v[1]->removeFromSuperview(); },
         allLaidOut,
         {"b"}},
        {"layout adds views first and last",
         Layout,
         [&](UIView& host, const Views&) {
             // The list becomes first, a, b, c, d, last. The pass already under way must visit
             // neither new view, and must not visit b again although b has moved to index 2.
             host.insertSubview(make("first"), 0);
             host.addSubview(make("last"));
         },
         allLaidOut,
         {}},
        {"layout sends the last to the back",
         Layout,
         [&](UIView& host, const Views& v) { host.sendSubviewToBack(held(v[3])); },
         allLaidOut,
         {}},
        {"layout exchanges the first and the last",
         Layout,
         [](UIView& host, const Views&) { host.exchangeSubviewAtIndex(0, 3); },
         allLaidOut,
         {}},
        {"layout moves a later one under another view",
         Layout,
         [&](UIView&, const Views& v) { make("other")->addSubview(held(v[2])); },
         {"a.layoutSubviews", "b.layoutSubviews", "d.layoutSubviews"},
         {}},
        {"willMoveToWindow takes out a later one",
         WillMove,
         [](UIView&, const Views& v) { v[2]->removeFromSuperview(); },
         then(allWill, {"host.didMoveToWindow ?", "a.didMoveToWindow ?", "b.didMoveToWindow ?", "d.didMoveToWindow ?"}),
         {"c"}},
        {"willMoveToWindow takes itself out",
         WillMove,
         [](UIView&, const Views& v) { v[1]->removeFromSuperview(); },
         then(allWill, {"host.didMoveToWindow ?", "a.didMoveToWindow ?", "c.didMoveToWindow ?", "d.didMoveToWindow ?"}),
         {"b"}},
        {"willMoveToWindow adds views first and last",
         WillMove,
         [&](UIView& host, const Views&) {
             // Both views arrive after the will-walk has begun, so they log no willMoveToWindow.
             // The did-walk begins later and takes the list as it then stands, so they do log
             // didMoveToWindow, in their new places at the front and end of the list.
             host.insertSubview(make("first"), 0);
             host.addSubview(make("last"));
         },
         then(allWill, {"host.didMoveToWindow ?", "first.didMoveToWindow ?", "a.didMoveToWindow ?",
                        "b.didMoveToWindow ?", "c.didMoveToWindow ?", "d.didMoveToWindow ?", "last.didMoveToWindow ?"}),
         {}},
        {"willMoveToWindow sends the last to the back",
         WillMove,
         [&](UIView& host, const Views& v) { host.sendSubviewToBack(held(v[3])); },
         then(allWill, {"host.didMoveToWindow ?", "d.didMoveToWindow ?", "a.didMoveToWindow ?", "b.didMoveToWindow ?",
                        "c.didMoveToWindow ?"}),
         {}},
        {"didMoveToWindow takes out a later one",
         DidMove,
         [](UIView&, const Views& v) { v[2]->removeFromSuperview(); },
         then(allWill, {"host.didMoveToWindow ?", "a.didMoveToWindow ?", "b.didMoveToWindow ?",
                        "c.willMoveToWindow nil", "c.didMoveToWindow nil", "d.didMoveToWindow ?"}),
         {"c"}},
        {"didMoveToWindow takes itself out",
         DidMove,
         [](UIView&, const Views& v) { v[1]->removeFromSuperview(); },
         then(allWill,
              {"host.didMoveToWindow ?", "a.didMoveToWindow ?", "b.didMoveToWindow ?", "b.willMoveToWindow nil",
               "b.didMoveToWindow nil", "c.didMoveToWindow ?", "d.didMoveToWindow ?"}),
         {"b"}},
        {"didMoveToWindow exchanges the first and the last",
         DidMove,
         [](UIView& host, const Views&) { host.exchangeSubviewAtIndex(0, 3); },
         then(allWill, {"host.didMoveToWindow ?", "a.didMoveToWindow ?", "b.didMoveToWindow ?", "c.didMoveToWindow ?",
                        "d.didMoveToWindow ?"}),
         {}},
    };
    // Each case gets a fresh window and tree, while log and kept are shared by all cases and have
    // to be emptied along the way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        auto host = std::make_shared<LoggingView>("host", &log);
        Views v;
        std::map<std::string, std::weak_ptr<UIView>> weak;
        for (const char* name : {"a", "b", "c", "d"}) {
            auto view = std::make_shared<PassHookedView>(name, &log);
            host->addSubview(view);
            // Only a raw pointer is stored, so the host remains the view's sole owner and a view
            // taken out can really expire. These pointers are valid only as long as the view
            // lives, so they are not used again after the pass.
            v.push_back(view.get());
            weak[name] = view;
        }
        // A layout case needs the host in the window beforehand. In the other cases adding the
        // host to the window is the pass under test, so it has to wait.
        if (c.pass == Layout) window->addSubview(host);
        // Carries out layout left over from building the tree before the hook is set; otherwise
        // that layout could use up the hook, which fires once.
        host->layoutIfNeeded();
        // The hook is stored in b, which the host owns, so it takes the host as a raw pointer to
        // avoid owning its own owner.
        const auto hook = [&, h = host.get(), v] { c.inB(*h, v); };
        (c.pass == Layout ? v[1]->onLayout : c.pass == WillMove ? v[1]->onWillMove : v[1]->onDidMove) = hook;
        log.clear();

        if (c.pass == Layout) {
            // Only the four subviews are marked, not the host, and the expected lists accordingly
            // hold no layoutSubviews line for the host.
            for (auto* view : v) view->setNeedsLayout();
            host->layoutIfNeeded();
        } else {
            window->addSubview(host);
        }
        std::vector<std::string> logged;
        // "MoveToWindow" matches both willMoveToWindow and didMoveToWindow. The superview, add and
        // remove lines, which hooks also cause, are filtered out.
        const char* callbacks = c.pass == Layout ? ".layoutSubviews" : "MoveToWindow";
        std::copy_if(log.begin(), log.end(), std::back_inserter(logged),
                     [&](const std::string& line) { return line.find(callbacks) != std::string::npos; });
        EXPECT_EQ(logged, c.logged);
        // Checked in both directions while window, host and kept are still alive: a listed view
        // must have expired, and an unlisted one must still be held.
        for (const auto& [name, view] : weak) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(view.expired(), gone) << name;
        }
        // Must follow the expiry check, as clearing it earlier would free "other" and with it c.
        kept.clear();
    }
}

TEST_F(Hierarchy, MovingWithinOneWindowSkipsTheWindowCallbacks) {
    std::vector<std::string> log;
    auto first = std::make_shared<LoggingView>("first", &log);
    auto second = std::make_shared<LoggingView>("second", &log);
    auto child = std::make_shared<LoggingView>("child", &log);
    first->addSubview(child);
    log.clear();
    // Neither tree is in a window, so the child's window is nil before and after and no window
    // callback is due. The move is also reported as one step from first to second: the child never
    // hears of a nil superview in between.
    second->addSubview(child);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first.willRemoveSubview child",
                       "child.willMoveToSuperview second",
                       "child.didMoveToSuperview second",
                       "second.didAddSubview child",
                   }));
    EXPECT_TRUE(first->subviews().empty());
    log.clear();
    // Adding it again only brings it to the front: no callbacks.
    auto other = makeHierarchyView(CGRectZero);
    // Puts another view in front of the child, so that adding the child again has an order to
    // change.
    second->addSubview(other);
    log.clear();
    second->addSubview(child);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second->subviews().back(), child);
}

// A layer the view adds of its own (a gradient over its picture) lies under
// the subviews added after it: the frontmost subview's layer is the top
// sublayer, whether it came by addSubview or bringSubviewToFront.
TEST_F(Hierarchy, SubviewsAddedAfterAPlainLayerAreInFrontOfIt) {
    auto parent = makeHierarchyView(CGRectMake(0, 0, 100, 100));
    auto picture = makeHierarchyView(CGRectZero), icon = makeHierarchyView(CGRectZero),
         tiles = makeHierarchyView(CGRectZero);
    parent->addSubview(picture);
    auto gradient = CALayer::layer();
    // Goes straight to the layer, so the gradient takes a place among the sublayers without being
    // in subviews(). From here on, a subview's index and its layer's index can differ.
    parent->layer()->addSublayer(gradient);
    parent->addSubview(icon);
    parent->addSubview(tiles);
    const auto& layers = parent->layer()->sublayers();
    // An assertion, because the indexing below would read out of range if the count were wrong.
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0], picture->layer());
    EXPECT_EQ(layers[1], gradient);
    EXPECT_EQ(layers[2], icon->layer());
    EXPECT_EQ(layers[3], tiles->layer());
    // The layers go from picture, gradient, icon, tiles to gradient, icon, tiles, picture: the
    // picture must pass the plain layer as well as the other views.
    parent->bringSubviewToFront(picture);
    EXPECT_EQ(parent->layer()->sublayers().back(), picture->layer());
}

TEST_F(Hierarchy, SubviewOrderAndLayerOrderAgree) {
    auto parent = makeHierarchyView(CGRectMake(0, 0, 100, 100));
    auto extra = CALayer::layer();  // a plain layer among the views' layers
    parent->layer()->addSublayer(extra);
    auto a = makeHierarchyView(CGRectZero), b = makeHierarchyView(CGRectZero), c = makeHierarchyView(CGRectZero),
         d = makeHierarchyView(CGRectZero);
    a->setTag(1), b->setTag(2), c->setTag(3), d->setTag(4);
    // Spells the tags back to front, once from the subviews and once from the sublayers by finding
    // the view that owns each layer. The extra layer belongs to no view and adds no digit, so both
    // strings match only if the views' layers have the same relative order.
    auto order = [&] {
        std::string s;
        for (const auto& v : parent->subviews()) s += std::to_string(v->tag());
        std::string layers;
        for (const auto& l : parent->layer()->sublayers()) {
            for (const auto& v : parent->subviews()) {
                if (v->layer() == l) layers += std::to_string(v->tag());
            }
        }
        EXPECT_EQ(s, layers) << "layers out of step with subviews";
        return s;
    };
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    EXPECT_EQ(order(), "312");
    parent->insertSubviewAboveSubview(d, c);
    EXPECT_EQ(order(), "3412");
    // View a is already a subview, so this moves it: taking 1 out of 3412 leaves 342, and putting
    // it just below 4 gives 3142.
    parent->insertSubviewBelowSubview(a, d);
    EXPECT_EQ(order(), "3142");
    parent->bringSubviewToFront(c);
    EXPECT_EQ(order(), "1423");
    parent->sendSubviewToBack(b);
    EXPECT_EQ(order(), "2143");
    // Swaps the two ends of 2143 and leaves the middle alone, giving 3142.
    parent->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(order(), "3142");
    parent->exchangeSubviewAtIndex(0, 9);  // ignored
    EXPECT_EQ(order(), "3142");
    // Four view layers and the extra one: the reordering has neither duplicated nor dropped a
    // layer.
    EXPECT_EQ(parent->layer()->sublayers().size(), 5u);

    // Ancestors and the view itself cannot become subviews.
    a->addSubview(parent);
    // Accepting either call would close a loop in the tree, and since superviews own their
    // subviews, the views in it would keep each other alive.
    a->addSubview(a);
    EXPECT_TRUE(a->subviews().empty());
}

TEST_F(Hierarchy, SuperviewsOwnSubviewsAndSubviewsDoNotOwnThem) {
    auto child = makeHierarchyView(CGRectZero);
    std::weak_ptr<UIView> weakParent;
    {
        auto parent = makeHierarchyView(CGRectZero);
        weakParent = parent;
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent);
    }
    // The child outlives its superview here, so the link upwards must not own, and must read as
    // null once the superview is gone.
    EXPECT_TRUE(weakParent.expired());
    EXPECT_EQ(child->superview(), nullptr);

    std::weak_ptr<UIView> weakChild;
    auto parent = makeHierarchyView(CGRectZero);
    {
        auto temporary = makeHierarchyView(CGRectZero);
        weakChild = temporary;
        parent->addSubview(temporary);
    }
    EXPECT_FALSE(weakChild.expired());
    // The pointer from lock() lasts until the end of the statement, so the view stays alive
    // throughout its own removal and expires right after it.
    weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
}

// A view that builds its subviews in its constructor, as initWithFrame does.
class ComposedView : public UIView {
public:
    explicit ComposedView(CGRect frame) : UIView(frame) {
        label_ = std::make_shared<UIView>(CGRectMake(1, 2, 3, 4));
        label_->setTag(7);
        // No shared_ptr owns this object while its constructor runs, so shared_from_this cannot
        // deliver one yet. The superview link made here has to work once make_shared has finished.
        addSubview(label_);
    }
    std::shared_ptr<UIView> label_;
};

TEST_F(Hierarchy, ViewsBuiltInConstructorsAreLinkedOnceMade) {
    auto composed = std::make_shared<ComposedView>(CGRectMake(0, 0, 50, 50));
    EXPECT_EQ(composed->label_->superview(), composed);
    EXPECT_EQ(composed->viewWithTag(7), composed->label_);
    EXPECT_EQ(composed->layer()->sublayers().front(), composed->label_->layer());
}

TEST_F(Hierarchy, ViewWithTagSearchesDepthFirstFromTheViewItself) {
    auto root = makeHierarchyView(CGRectZero);
    auto a = makeHierarchyView(CGRectZero), a1 = makeHierarchyView(CGRectZero), b = makeHierarchyView(CGRectZero);
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    // Both a1 and b carry tag 5. Depth first reaches a1 through a before b; a search level by
    // level would have found b first.
    a1->setTag(5);
    b->setTag(5);
    EXPECT_EQ(root->viewWithTag(5), a1);
    // No tag was set on root, so this also shows that 0 is the default and that the search starts
    // with the receiver.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    EXPECT_TRUE(a1->isDescendantOfView(root));
    // A view counts as its own descendant, while a null view has none.
    EXPECT_TRUE(a1->isDescendantOfView(a1));
    EXPECT_FALSE(a->isDescendantOfView(b));
    EXPECT_FALSE(a->isDescendantOfView(nullptr));
}

TEST_F(Hierarchy, TintColorIsInheritedAndChangesAreAnnounced) {
    std::vector<std::string> log;
    auto root = std::make_shared<LoggingView>("root", &log);
    auto child = std::make_shared<LoggingView>("child", &log);
    auto tinted = std::make_shared<LoggingView>("tinted", &log);
    root->addSubview(child);
    child->addSubview(tinted);
    const auto red = UIColor::redColor(), green = UIColor::greenColor();
    tinted->setTintColor(green);
    log.clear();
    // Nothing above the child has a tint set, so the lookup ends at the default colour.
    EXPECT_EQ(child->tintColor()->CGColor(), (CGColor{0, 122.0 / 255.0, 1, 1}));  // the system blue

    root->setTintColor(red);
    EXPECT_EQ(child->tintColor(), red);
    EXPECT_EQ(tinted->tintColor(), green);
    // The change runs down from root but passes over tinted, whose own green hides the new red.
    EXPECT_EQ(log, (std::vector<std::string>{"root.tintColorDidChange", "child.tintColorDidChange"}));
    log.clear();
    root->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));  // an equal colour: no change, no call
    EXPECT_TRUE(log.empty());

    // Moving to a tree with another tint announces the change too.
    auto elsewhere = makeHierarchyView(CGRectZero);
    // The child had inherited red from root and now falls back to the default, so its effective
    // tint changes although nobody set one.
    elsewhere->addSubview(child);
    // Guards back(), which is undefined on an empty vector. The move logs its superview callbacks
    // too, so only the last line is compared.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "child.tintColorDidChange");
    EXPECT_EQ(std::count(log.begin(), log.end(), "tinted.tintColorDidChange"), 0);
}

TEST_F(Hierarchy, FirstResponderNeedsAWindowAndResignsWhenLeavingIt) {
    class Field : public UIView {
    public:
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 100, 100));
    auto field = std::make_shared<Field>();
    // Being willing is not enough: the field is in no window yet, so the request fails.
    EXPECT_FALSE(field->becomeFirstResponder());
    window->addSubview(field);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(UIResponder::currentFirstResponder(), field);
    auto plain = makeHierarchyView(CGRectZero);
    window->addSubview(plain);
    // The plain view keeps UIView's default answer to canBecomeFirstResponder. A refused request
    // must not take the status away from the current holder.
    EXPECT_FALSE(plain->becomeFirstResponder());  // cannot
    EXPECT_TRUE(field->isFirstResponder());
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    // With no superview left, the responder chain ends at the field, while the plain view's chain
    // still leads to the window.
    EXPECT_EQ(field->nextResponder(), nullptr);
    EXPECT_EQ(plain->nextResponder(), window);
}

TEST_F(Hierarchy, WindowsAreHiddenUntilShownAndOneIsKey) {
    auto first = std::make_shared<UIWindow>();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->frame(), UIScreen::mainScreen()->bounds());
    // Creating a window does not make it key.
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
    first->makeKeyAndVisible();
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(first->isKeyWindow());
    auto second = std::make_shared<UIWindow>(CGRectMake(0, 0, 10, 10));
    // Takes the key status from first, as at most one window is key at a time.
    second->makeKeyWindow();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(UIWindow::keyWindow(), second);
    EXPECT_EQ(UIWindow::windows().size(), 2u);
    // This was the only owner, so the window list does not keep windows alive. Key status does not
    // pass back to first either: there is no key window until one is made key again.
    second.reset();
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
    EXPECT_EQ(UIWindow::windows().size(), 1u);
}

TEST_F(Hierarchy, ScreenFollowsTheDevice) {
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(UIScreen::mainScreen()->scale(), 2);
    PlatformDevice::setScreen(CGSizeMake(414, 736), 3);
    EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 414, 736));
    // Native bounds are the bounds in pixels: 414 × 3 = 1242 and 736 × 3 = 2208.
    EXPECT_EQ(UIScreen::mainScreen()->nativeBounds(), CGRectMake(0, 0, 1242, 2208));
}

TEST_F(Hierarchy, TreeDescriptionListsTheVisibleFacts) {
    class Label : public UIView {
    public:
        using UIView::UIView;
        // The text appears after the standard facts, just before the closing bracket.
        std::string descriptionDetails() const override { return "text = \"Hello\""; }
    };
    auto root = makeHierarchyView(CGRectMake(0, 0, 375, 667));
    auto label = std::make_shared<Label>(CGRectMake(10, 20.5, 100, 30));
    label->setAlpha(0.5);
    label->setTag(3);
    // The quotes inside the label test escaping: the description must print each with a backslash
    // before it.
    label->setAccessibilityLabel("Send \"now\"");
    auto hidden = makeHierarchyView(CGRectMake(0, 0, 1, 1));
    hidden->setHidden(true);
    root->addSubview(label);
    label->addSubview(hidden);
    const std::string description = viewTreeDescription(*root);
    // Compares the first line in full, which shows that facts at their defaults, such as alpha,
    // tag and hidden, are left out.
    EXPECT_EQ(description.substr(0, description.find('\n')), "<UIView; frame = (0 0; 375 667)>");
    EXPECT_NE(description.find("   | <"), std::string::npos);
    // The search starts at "Label;", so anything printed before the class name is not checked.
    // What follows fixes the order of the facts: frame, alpha, tag, label, details.
    EXPECT_NE(description.find("Label; frame = (10 20.5; 100 30); alpha = 0.5; tag = 3; label = \"Send \\\"now\\\"\"; "
                               "text = \"Hello\">"),
              std::string::npos)
        << description;
    // Each level of depth adds one bar to the indent, so a view two levels down has two. A hidden
    // view is still listed and marked as such.
    EXPECT_NE(description.find("   |    | <UIView; frame = (0 0; 1 1); hidden = YES>"), std::string::npos)
        << description;
}

}  // namespace
