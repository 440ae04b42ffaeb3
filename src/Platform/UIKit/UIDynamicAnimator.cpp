#include "Platform/UIKit/UIDynamicAnimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/PlatformAnimationTicker.h"
#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIDynamicBehavior.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIGravityBehavior.h"
#include "Platform/UIKit/UIPushBehavior.h"
#include "Platform/UIKit/UIView.h"

namespace {

// Frames caught up at once when the clock jumped.
constexpr int kMaximumCatchUpFrames = 30;
// Below these, an item stood still for a frame.
constexpr double kRestDistance = 1e-3;
constexpr double kRestAngle = 1e-5;
// Frames in a row every item must stand still before the animator pauses: one
// still frame is also the turning point of a swinging spring.
constexpr int kRestFrames = 12;

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3D cross product: the torque of force f at arm r (positive turns
// clockwise on screen, as y points down).
inline double cross(Vec r, Vec f) {
    return r.x * f.y - r.y * f.x;
}
// The velocity of a point at arm r of a body turning at w.
inline Vec turning(double w, Vec r) {
    return {-w * r.y, w * r.x};
}
inline Vec rotated(UIOffset offset, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * offset.horizontal - s * offset.vertical, s * offset.horizontal + c * offset.vertical};
}

}  // namespace

struct PlatformDynamicsBody {
    std::shared_ptr<UIDynamicItem> item;
    Vec position, velocity, acceleration;
    double angle = 0, angularVelocity = 0, angularAcceleration = 0;
    double writtenAngle = 0;
    double width = 0, height = 0;
    double mass = 1, inertia = 1;
    double resistance = 0, angularResistance = 0;
    bool allowsRotation = true;
    bool present = false;

    void readState() {
        const CGPoint c = item->center();
        position = {c.x, c.y};
        const CGAffineTransform t = item->transform();
        angle = std::atan2(t.b, t.a);
        writtenAngle = angle;
        const CGRect b = item->bounds();
        width = std::abs(b.size.width);
        height = std::abs(b.size.height);
    }
    void setProperties(double density, double linear, double angular, bool rotation) {
        mass = std::max(density, 1e-6) * std::max(width * height, 1.0) / 10000;
        inertia = mass * std::max(width * width + height * height, 1.0) / 12;
        resistance = linear;
        angularResistance = angular;
        allowsRotation = rotation;
        if (!allowsRotation) angularVelocity = 0;
    }
};

struct PlatformDynamicsWorld {
    std::vector<PlatformDynamicsBody> bodies;
    std::unordered_map<const UIDynamicItem*, size_t> index;  // look-ups only: bodies keep the order
    std::vector<std::shared_ptr<UIDynamicBehavior>> all;     // parents before children
    std::vector<UIGravityBehavior*> gravities;
    std::vector<UIPushBehavior*> pushes;
    std::vector<UIAttachmentBehavior*> attachments;
    std::vector<UIDynamicItemBehavior*> properties;
    double elapsed = 0;
    int stillFrames = 0;  // frames in a row in which nothing moved

    PlatformDynamicsBody* body(const UIDynamicItem* item) {
        auto it = index.find(item);
        return it == index.end() ? nullptr : &bodies[it->second];
    }

    void flatten(const std::shared_ptr<UIDynamicBehavior>& behavior) {
        all.push_back(behavior);
        for (const auto& child : behavior->childBehaviors()) flatten(child);
    }

    // The behaviours and items as they are now: new items join at rest with
    // their current state; items that left every behaviour are dropped.
    void collect(const std::vector<std::shared_ptr<UIDynamicBehavior>>& behaviors) {
        all.clear();
        gravities.clear();
        pushes.clear();
        attachments.clear();
        properties.clear();
        for (const auto& b : behaviors) flatten(b);
        for (auto& b : bodies) b.present = false;
        std::vector<PlatformDynamicsBody> joined;
        auto note = [&](const std::shared_ptr<UIDynamicItem>& item) {
            if (!item) return;
            if (auto* existing = body(item.get())) {
                existing->present = true;
                return;
            }
            for (auto& j : joined) {
                if (j.item == item) return;
            }
            PlatformDynamicsBody fresh;
            fresh.item = item;
            fresh.present = true;
            fresh.readState();
            joined.push_back(std::move(fresh));
        };
        for (const auto& behavior : all) {
            auto* raw = behavior.get();
            if (auto* g = dynamic_cast<UIGravityBehavior*>(raw)) {
                gravities.push_back(g);
                for (const auto& item : g->items()) note(item);
            } else if (auto* p = dynamic_cast<UIPushBehavior*>(raw)) {
                pushes.push_back(p);
                for (const auto& item : p->items()) note(item);
            } else if (auto* a = dynamic_cast<UIAttachmentBehavior*>(raw)) {
                attachments.push_back(a);
                for (const auto& item : a->items()) note(item);
            } else if (auto* d = dynamic_cast<UIDynamicItemBehavior*>(raw)) {
                properties.push_back(d);
                for (const auto& item : d->items()) note(item);
            }
        }
        if (!joined.empty() || std::any_of(bodies.begin(), bodies.end(), [](const auto& b) { return !b.present; })) {
            std::vector<PlatformDynamicsBody> kept;
            kept.reserve(bodies.size() + joined.size());
            for (auto& b : bodies) {
                if (b.present) kept.push_back(std::move(b));
            }
            for (auto& j : joined) kept.push_back(std::move(j));
            bodies = std::move(kept);
            index.clear();
            for (size_t i = 0; i < bodies.size(); ++i) index.emplace(bodies[i].item.get(), i);
        }
        for (auto& b : bodies) b.setProperties(1, 0, 0, true);
        for (auto* d : properties) {
            for (const auto& item : d->items()) {
                if (auto* b = body(item.get()))
                    b->setProperties(d->density(), d->resistance(), d->angularResistance(), d->allowsRotation());
            }
        }
    }

    // Accelerations from the forces at the bodies' present state.
    void accelerate() {
        for (auto& b : bodies) {
            b.acceleration = {};
            b.angularAcceleration = 0;
        }
        for (auto* g : gravities) {
            const CGVector d = g->gravityDirection();
            const Vec a = Vec{d.dx, d.dy} * UIGravityBehavior::kPointsPerSecondSquaredPerMagnitude;
            for (const auto& item : g->items()) {
                if (auto* b = body(item.get())) b->acceleration = b->acceleration + a;
            }
        }
        for (auto* p : pushes) {
            if (p->mode() != UIPushBehaviorModeContinuous || !p->active()) continue;
            const CGVector d = p->pushDirection();
            const Vec force = Vec{d.dx, d.dy} * UIPushBehavior::kPointsPerSecondPerMagnitude;
            for (const auto& item : p->items()) {
                if (auto* b = body(item.get()))
                    applyForce(*b, force, rotated(p->targetOffsetFromCenterForItem(item), b->angle));
            }
        }
        for (auto* a : attachments) {
            if (a->frequency() <= 0) continue;
            auto* first = body(a->item().get());
            if (!first) continue;
            auto* second = a->otherItem() ? body(a->otherItem().get()) : nullptr;
            if (a->otherItem() && !second) continue;
            const Vec r1 = rotated(a->offset(), first->angle);
            const Vec p1 = first->position + r1;
            const Vec v1 = first->velocity + turning(first->angularVelocity, r1);
            Vec r2{}, p2{a->anchorPoint().x, a->anchorPoint().y}, v2{};
            if (second) {
                r2 = rotated(a->otherOffset(), second->angle);
                p2 = second->position + r2;
                v2 = second->velocity + turning(second->angularVelocity, r2);
            }
            const double mass = second ? first->mass * second->mass / (first->mass + second->mass) : first->mass;
            const double omega = 2 * std::numbers::pi * a->frequency();
            const double k = mass * omega * omega, c = 2 * a->damping() * mass * omega;
            const Vec d = p1 - p2;
            const double distance = std::hypot(d.x, d.y);
            Vec force{};
            if (a->length() > 0) {
                if (distance < 1e-12) continue;
                const Vec unit = d * (1 / distance);
                force = unit * -(k * (distance - a->length()) + c * dot(v1 - v2, unit));
            } else {
                force = d * -k - (v1 - v2) * c;
            }
            applyForce(*first, force, r1);
            if (second) applyForce(*second, force * -1, r2);
        }
    }

    static void applyForce(PlatformDynamicsBody& b, Vec force, Vec arm) {
        b.acceleration = b.acceleration + force * (1 / b.mass);
        if (b.allowsRotation) b.angularAcceleration += cross(arm, force) / b.inertia;
    }

    void applyInstantaneousPushes() {
        for (auto* p : pushes) {
            if (p->mode() != UIPushBehaviorModeInstantaneous || !p->active()) continue;
            const CGVector d = p->pushDirection();
            const Vec impulse = Vec{d.dx, d.dy} * UIPushBehavior::kPointsPerSecondPerMagnitude;
            for (const auto& item : p->items()) {
                auto* b = body(item.get());
                if (!b) continue;
                b->velocity = b->velocity + impulse * (1 / b->mass);
                if (b->allowsRotation) {
                    const Vec arm = rotated(p->targetOffsetFromCenterForItem(item), b->angle);
                    b->angularVelocity += cross(arm, impulse) / b->inertia;
                }
            }
            p->platformDidApplyInstantaneousPush();
        }
    }

    // Puts rigid ties back at their length (translation only, shared by
    // inverse mass) and takes the velocity along the tie away.
    void holdRigidAttachments() {
        for (auto* a : attachments) {
            if (a->frequency() > 0) continue;
            auto* first = body(a->item().get());
            if (!first) continue;
            auto* second = a->otherItem() ? body(a->otherItem().get()) : nullptr;
            if (a->otherItem() && !second) continue;
            const Vec p1 = first->position + rotated(a->offset(), first->angle);
            const Vec p2 = second ? second->position + rotated(a->otherOffset(), second->angle)
                                  : Vec{a->anchorPoint().x, a->anchorPoint().y};
            const double w1 = 1 / first->mass, w2 = second ? 1 / second->mass : 0;
            const double share1 = w1 / (w1 + w2), share2 = w2 / (w1 + w2);
            const Vec d = p1 - p2;
            const double distance = std::hypot(d.x, d.y);
            const Vec relative = first->velocity - (second ? second->velocity : Vec{});
            if (a->length() <= 0 || distance < 1e-12) {
                first->position = first->position - d * share1;
                first->velocity = first->velocity - relative * share1;
                if (second) {
                    second->position = second->position + d * share2;
                    second->velocity = second->velocity + relative * share2;
                }
                continue;
            }
            const Vec unit = d * (1 / distance);
            const Vec error = unit * (distance - a->length());
            const Vec along = unit * dot(relative, unit);
            first->position = first->position - error * share1;
            first->velocity = first->velocity - along * share1;
            if (second) {
                second->position = second->position + error * share2;
                second->velocity = second->velocity + along * share2;
            }
        }
    }

    // One substep of h seconds: velocity Verlet for the forces, then the
    // resistances (implicit) and the rigid ties.
    void substep(double h) {
        accelerate();
        std::vector<Vec> a0(bodies.size());
        std::vector<double> alpha0(bodies.size());
        std::vector<Vec> v0(bodies.size());
        std::vector<double> w0(bodies.size());
        for (size_t i = 0; i < bodies.size(); ++i) {
            auto& b = bodies[i];
            a0[i] = b.acceleration;
            alpha0[i] = b.angularAcceleration;
            v0[i] = b.velocity;
            w0[i] = b.angularVelocity;
            b.position = b.position + b.velocity * h + b.acceleration * (0.5 * h * h);
            b.angle += b.angularVelocity * h + b.angularAcceleration * (0.5 * h * h);
            b.velocity = b.velocity + b.acceleration * h;  // predicted, for velocity-dependent forces
            b.angularVelocity += b.angularAcceleration * h;
        }
        accelerate();
        for (size_t i = 0; i < bodies.size(); ++i) {
            auto& b = bodies[i];
            b.velocity = v0[i] + (a0[i] + b.acceleration) * (0.5 * h);
            b.angularVelocity = w0[i] + (alpha0[i] + b.angularAcceleration) * (0.5 * h);
            if (b.resistance > 0) b.velocity = b.velocity * (1 / (1 + h * b.resistance));
            if (b.angularResistance > 0) b.angularVelocity /= 1 + h * b.angularResistance;
            if (!b.allowsRotation) b.angularVelocity = 0;
        }
        holdRigidAttachments();
    }
};

UIDynamicAnimator::UIDynamicAnimator(PassKey<UIDynamicAnimator>) : world_(std::make_unique<PlatformDynamicsWorld>()) {}

UIDynamicAnimator::~UIDynamicAnimator() {
    if (ticket_) PlatformAnimationTicker::cancel(ticket_);
}

std::shared_ptr<UIDynamicAnimator> UIDynamicAnimator::initWithReferenceView(const std::shared_ptr<UIView>& view) {
    auto animator = std::make_shared<UIDynamicAnimator>(PassKey<UIDynamicAnimator>());
    animator->referenceView_ = view;
    return animator;
}

std::shared_ptr<UIDynamicAnimator> UIDynamicAnimator::initWithCollectionViewLayout(
    const std::shared_ptr<UICollectionViewLayout>& layout) {
    auto animator = std::make_shared<UIDynamicAnimator>(PassKey<UIDynamicAnimator>());
    animator->layout_ = layout;
    return animator;
}

void UIDynamicAnimator::addBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!behavior || behavior->dynamicAnimator()) return;
    behaviors_.push_back(behavior);
    behavior->platformSetAnimator(self<UIDynamicAnimator>());
    platformBehaviorChanged();
}

void UIDynamicAnimator::removeBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(behaviors_.begin(), behaviors_.end(), behavior);
    if (it == behaviors_.end()) return;
    auto keep = *it;
    behaviors_.erase(it);
    keep->platformSetAnimator(nullptr);
    platformBehaviorChanged();
}

void UIDynamicAnimator::removeAllBehaviors() {
    ZUN_ASSERT_MAIN_THREAD();
    auto removed = std::move(behaviors_);
    behaviors_.clear();
    for (const auto& behavior : removed) behavior->platformSetAnimator(nullptr);
    platformBehaviorChanged();
}

std::vector<std::shared_ptr<UIDynamicItem>> UIDynamicAnimator::itemsInRect(CGRect rect) const {
    world_->collect(behaviors_);
    std::vector<std::shared_ptr<UIDynamicItem>> items;
    for (const auto& b : world_->bodies) {
        const CGPoint c = b.item->center();
        const CGSize s = b.item->bounds().size;
        const CGRect frame = CGRectMake(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
        if (CGRectIntersectsRect(frame, rect)) items.push_back(b.item);
    }
    return items;
}

void UIDynamicAnimator::updateItemUsingCurrentState(const std::shared_ptr<UIDynamicItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!item) return;
    world_->collect(behaviors_);
    auto* b = world_->body(item.get());
    if (!b) return;
    b->readState();
    platformBehaviorChanged();
}

std::shared_ptr<UICollectionViewLayoutAttributes> UIDynamicAnimator::layoutAttributesForCellAtIndexPath(
    NSIndexPath indexPath) const {
    world_->collect(behaviors_);
    for (const auto& b : world_->bodies) {
        auto attributes = std::dynamic_pointer_cast<UICollectionViewLayoutAttributes>(b.item);
        if (attributes && attributes->representedElementCategory() == UICollectionElementCategoryCell &&
            attributes->indexPath() == indexPath)
            return attributes;
    }
    return nullptr;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UIDynamicAnimator::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, NSIndexPath indexPath) const {
    world_->collect(behaviors_);
    for (const auto& b : world_->bodies) {
        auto attributes = std::dynamic_pointer_cast<UICollectionViewLayoutAttributes>(b.item);
        if (attributes && attributes->representedElementCategory() == UICollectionElementCategorySupplementaryView &&
            attributes->representedElementKind() == kind && attributes->indexPath() == indexPath)
            return attributes;
    }
    return nullptr;
}

bool UIDynamicAnimator::isRunning() const {
    return running_;
}

double UIDynamicAnimator::elapsedTime() const {
    return world_->elapsed;
}

void UIDynamicAnimator::platformBehaviorChanged() {
    world_->stillFrames = 0;
    if (running_) return;
    world_->collect(behaviors_);
    if (!world_->bodies.empty()) resume();
}

void UIDynamicAnimator::platformAddVelocity(const UIDynamicItem& item, CGPoint linear, CGFloat angular) {
    world_->collect(behaviors_);
    auto* b = world_->body(&item);
    if (!b) return;
    b->velocity = b->velocity + Vec{linear.x, linear.y};
    if (b->allowsRotation) b->angularVelocity += angular;
    platformBehaviorChanged();
}

bool UIDynamicAnimator::platformVelocity(const UIDynamicItem& item, CGPoint& linear, CGFloat& angular) const {
    auto* b = world_->body(&item);
    if (!b) return false;
    linear = CGPointMake(b->velocity.x, b->velocity.y);
    angular = b->angularVelocity;
    return true;
}

void UIDynamicAnimator::resume() {
    running_ = true;
    world_->stillFrames = 0;
    lastFrameTime_ = PlatformClock::now();
    if (auto d = delegate()) d->dynamicAnimatorWillResume(*this);
    if (running_) scheduleFrame();
}

void UIDynamicAnimator::pause() {
    running_ = false;
    if (ticket_) PlatformAnimationTicker::cancel(ticket_);
    ticket_ = 0;
    if (auto d = delegate()) d->dynamicAnimatorDidPause(*this);
}

void UIDynamicAnimator::scheduleFrame() {
    std::weak_ptr<UIDynamicAnimator> weak = self<UIDynamicAnimator>();
    ticket_ =
        PlatformAnimationTicker::schedule(lastFrameTime_ + kFrameDuration, bindWeak(weak, &UIDynamicAnimator::frame));
}

void UIDynamicAnimator::frame() {
    ticket_ = 0;
    auto keep = self<UIDynamicAnimator>();
    const double now = PlatformClock::now();
    int frames = static_cast<int>(std::floor((now - lastFrameTime_) / kFrameDuration + 1e-6));
    if (frames < 1) frames = 1;
    if (frames > kMaximumCatchUpFrames) {
        lastFrameTime_ = now - kMaximumCatchUpFrames * kFrameDuration;
        frames = kMaximumCatchUpFrames;
    }
    PlatformDynamicsWorld& world = *world_;
    bool moved = false;
    for (int f = 0; f < frames; ++f) {
        world.collect(behaviors_);
        if (world.bodies.empty()) break;
        std::vector<Vec> before;
        std::vector<double> beforeAngle;
        for (const auto& b : world.bodies) {
            before.push_back(b.position);
            beforeAngle.push_back(b.angle);
        }
        world.applyInstantaneousPushes();
        const double h = kFrameDuration / kSubsteps;
        for (int s = 0; s < kSubsteps; ++s) world.substep(h);
        world.elapsed += kFrameDuration;
        lastFrameTime_ += kFrameDuration;
        moved = false;
        for (size_t i = 0; i < world.bodies.size(); ++i) {
            auto& b = world.bodies[i];
            const Vec d = b.position - before[i];
            if (std::hypot(d.x, d.y) >= kRestDistance || std::abs(b.angle - beforeAngle[i]) >= kRestAngle) moved = true;
            b.item->setCenter(CGPointMake(b.position.x, b.position.y));
            if (b.angle != b.writtenAngle) {
                b.item->setTransform(CGAffineTransformMakeRotation(b.angle));
                b.writtenAngle = b.angle;
            }
        }
        // Actions may change behaviours: run them over a copy.
        const auto behaviors = world.all;
        for (const auto& behavior : behaviors) {
            if (behavior->action()) behavior->action()();
        }
        if (auto layout = layout_.lock()) layout->invalidateLayout();
        if (!running_) return;  // an action paused it (removed everything)
        world.stillFrames = moved ? 0 : world.stillFrames + 1;
    }
    world.collect(behaviors_);
    if (world.bodies.empty() || world.stillFrames >= kRestFrames) {
        pause();
        return;
    }
    scheduleFrame();
}
