// The engine: animations by object and key, stepped by one display link.
#include <algorithm>
#include <utility>

#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

const char kStoreKey = 0;

// The time an object's animations run on: a layer's own time (its speed and
// its superlayers' speeds), the clock's for anything else.
double objectTime(const NSObject& object, double now) {
    if (const auto* layer = dynamic_cast<const CALayer*>(&object)) return layer->convertTimeFromClock(now);
    return now;
}

// An object's animations in the order they were added.
struct Store {
    std::vector<std::pair<std::string, std::shared_ptr<PropertyAnimation>>> animations;
};

struct Running {
    std::weak_ptr<NSObject> object;
    std::shared_ptr<PropertyAnimation> animation;
    std::vector<double> value;
};

class Engine {
public:
    static Engine& shared() {
        static Engine engine;
        return engine;
    }

    void start(const std::shared_ptr<NSObject>& object, const std::shared_ptr<PropertyAnimation>& animation) {
        running_.push_back({object, animation, {}});
        if (!link_) {
            link_ = CADisplayLink::displayLinkWithTarget(
                nullptr, [](CADisplayLink& link) { Engine::shared().frame(link.timestamp()); });
            link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
        }
        link_->setPaused(false);
    }

    void stop(const PropertyAnimation* animation) {
        running_.erase(std::remove_if(running_.begin(), running_.end(),
                                      [&](const Running& r) { return r.animation.get() == animation; }),
                       running_.end());
    }

private:
    void frame(double now) {
        std::vector<std::pair<std::shared_ptr<PropertyAnimation>, bool>> finished;
        const auto snapshot = running_;
        CATransaction::begin();
        CATransaction::setDisableActions(true);  // the engine writes every frame: no implicit animations
        for (const Running& entry : snapshot) {
            auto it = std::find_if(running_.begin(), running_.end(),
                                   [&](const Running& r) { return r.animation == entry.animation; });
            if (it == running_.end()) continue;  // removed by an earlier write this frame
            PropertyAnimation& animation = *entry.animation;
            auto object = it->object.lock();
            if (!object) {
                running_.erase(it);
                finished.emplace_back(entry.animation, false);
                continue;
            }
            const double time = objectTime(*object, now);
            if (time + PlatformClock::kTolerance < animation.beginTime) continue;
            if (!animation.property) {
                running_.erase(it);
                finished.emplace_back(entry.animation, false);
                continue;
            }
            if (!animation.started) {
                animation.started = true;
                animation.lastTime = animation.beginTime;
                it->value = animation.property->read(*object);
                animation.begin(it->value);
                if (!animation.fromValue.empty()) {
                    it->value = animation.fromValue.components;
                    it->value.resize(animation.property->componentCount(), 0.0);
                }
            }
            // A layer's time that was set back (a lower speed) steps nothing.
            const double dt = std::max(0.0, time - animation.lastTime);
            animation.lastTime = time;
            std::vector<double> value = it->value;
            const bool done = animation.step(dt, value);
            it->value = value;
            animation.property->write(*object, value);
            if (done) {
                auto again = std::find_if(running_.begin(), running_.end(),
                                          [&](const Running& r) { return r.animation == entry.animation; });
                if (again != running_.end()) running_.erase(again);
                if (animation.removedOnCompletion) detach(*object, entry.animation.get());
                finished.emplace_back(entry.animation, true);
            }
        }
        CATransaction::commit();
        if (running_.empty() && link_) link_->setPaused(true);
        for (auto& [animation, done] : finished) {
            if (auto completion = std::move(animation->completionBlock)) completion(animation, done);
        }
    }

    static void detach(NSObject& object, const PropertyAnimation* animation);

    std::vector<Running> running_;
    std::shared_ptr<CADisplayLink> link_;
};

Store* storeOf(const NSObject& object) {
    auto* store = const_cast<NSObject&>(object).associatedValue<std::shared_ptr<Store>>(&kStoreKey);
    return store ? store->get() : nullptr;
}

Store& storeCreating(NSObject& object) {
    if (Store* store = storeOf(object)) return *store;
    object.setAssociatedObject(&kStoreKey, std::make_shared<Store>());
    return *storeOf(object);
}

void Engine::detach(NSObject& object, const PropertyAnimation* animation) {
    if (Store* store = storeOf(object)) {
        auto& list = store->animations;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.second.get() == animation; }),
                   list.end());
    }
}

void endUnfinished(const std::shared_ptr<PropertyAnimation>& animation) {
    Engine::shared().stop(animation.get());
    if (auto completion = std::move(animation->completionBlock)) completion(animation, false);
}

}  // namespace

void addPropertyAnimation(const std::shared_ptr<NSObject>& object, const std::shared_ptr<PropertyAnimation>& animation,
                          const std::string& key) {
    if (!object || !animation) return;
    Store& store = storeCreating(*object);
    std::shared_ptr<PropertyAnimation> replaced;
    auto it = std::find_if(store.animations.begin(), store.animations.end(),
                           [&](const auto& p) { return !key.empty() && p.first == key; });
    if (it != store.animations.end()) {
        replaced = it->second;
        store.animations.erase(it);
    }
    if (replaced == animation) replaced.reset();  // adding the same animation again restarts it
    Engine::shared().stop(animation.get());
    animation->started = false;
    if (animation->beginTime == 0) animation->beginTime = objectTime(*object, PlatformClock::now());
    store.animations.emplace_back(key, animation);
    Engine::shared().start(object, animation);
    if (replaced) endUnfinished(replaced);
}

std::shared_ptr<PropertyAnimation> propertyAnimationForKey(const NSObject& object, const std::string& key) {
    Store* store = storeOf(object);
    if (!store || key.empty()) return nullptr;
    for (const auto& [k, animation] : store->animations) {
        if (k == key) return animation;
    }
    return nullptr;
}

void removePropertyAnimationForKey(NSObject& object, const std::string& key) {
    Store* store = storeOf(object);
    if (!store || key.empty()) return;
    auto it =
        std::find_if(store->animations.begin(), store->animations.end(), [&](const auto& p) { return p.first == key; });
    if (it == store->animations.end()) return;
    auto animation = it->second;
    store->animations.erase(it);
    endUnfinished(animation);
}

void removeAllPropertyAnimations(NSObject& object) {
    Store* store = storeOf(object);
    if (!store) return;
    auto animations = std::move(store->animations);
    store->animations.clear();
    for (auto& [key, animation] : animations) endUnfinished(animation);
}

std::vector<std::string> propertyAnimationKeys(const NSObject& object) {
    std::vector<std::string> keys;
    if (Store* store = storeOf(object)) {
        for (const auto& [key, animation] : store->animations) {
            if (!key.empty()) keys.push_back(key);
        }
    }
    return keys;
}
