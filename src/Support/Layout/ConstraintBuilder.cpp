#include "Support/Layout/ConstraintBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/UIView.h"

namespace {

// The builder's constraints of a view (the view is their first item).
const char kInstalledKey = 0;
using InstalledList = std::vector<std::shared_ptr<NSLayoutConstraint>>;

InstalledList& installedList(UIView* view) {
    if (auto* list = view->associatedValue<InstalledList>(&kInstalledKey)) return *list;
    view->setAssociatedObject(&kInstalledKey, InstalledList{});
    return *view->associatedValue<InstalledList>(&kInstalledKey);
}

void pruneInactive(InstalledList& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->isActive(); }), list.end());
}

bool isSize(NSLayoutAttribute a) {
    return a == NSLayoutAttributeWidth || a == NSLayoutAttributeHeight;
}

}  // namespace

ConstraintBuilder::Constraints ConstraintBuilder::install(UIView* view, const Block& block, bool updating) {
    Constraints result;
    if (!view) return result;
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker maker(view);
    if (block) block(maker);

    auto& installed = installedList(view);
    pruneInactive(installed);
    std::size_t count = 0;
    for (const auto& chain : maker.chains_) count += chain->attributes_.size();
    result.reserve(count);
    for (const auto& chain : maker.chains_) {
        if (!chain->hasRelation_) {
            std::fprintf(stderr, "Constraint builder: an attribute without a relation was left out\n");
            continue;
        }
        for (size_t i = 0; i < chain->attributes_.size(); ++i) {
            const NSLayoutAttribute attribute = chain->attributes_[i];
            UIView* second = nullptr;
            NSLayoutAttribute secondAttribute = NSLayoutAttributeNotAnAttribute;
            const auto& target = chain->target_.value;
            if (UIView* const* v = std::get_if<UIView*>(&target)) {
                second = *v;
                secondAttribute = attribute;
            } else if (const ViewAttribute* a = std::get_if<ViewAttribute>(&target)) {
                second = a->view;
                secondAttribute = a->attribute;
            } else if (!isSize(attribute)) {
                // A number, size or point for a position: from the superview.
                second = PlatformLayoutEngine::superviewOf(*view);
                secondAttribute = attribute;
            }
            if (!second && secondAttribute != NSLayoutAttributeNotAnAttribute) {
                std::fprintf(stderr,
                             "Constraint builder: a constraint relative to a missing view (or superview) "
                             "was left out\n");
                continue;
            }
            const CGFloat constant = chain->constants_[i];
            if (updating) {
                auto it = std::find_if(installed.begin(), installed.end(), [&](const auto& c) {
                    return c->firstAttribute() == attribute && c->relation() == chain->relation_ &&
                           c->secondItem() == second && c->secondAttribute() == secondAttribute;
                });
                if (it != installed.end()) {
                    (*it)->setConstant(constant);
                    result.push_back(*it);
                    continue;
                }
            }
            auto constraint = NSLayoutConstraint::constraintWithItem(view, attribute, chain->relation_, second,
                                                                     secondAttribute, chain->multiplier_, constant);
            if (!constraint) continue;
            constraint->setPriority(chain->priority_);
            constraint->setActive(true);
            if (!constraint->isActive()) continue;
            installed.push_back(constraint);
            result.push_back(constraint);
        }
    }
    return result;
}

ConstraintBuilder::Constraints ConstraintBuilder::make(UIView* view, const Block& block) {
    return install(view, block, false);
}

ConstraintBuilder::Constraints ConstraintBuilder::update(UIView* view, const Block& block) {
    return install(view, block, true);
}

ConstraintBuilder::Constraints ConstraintBuilder::remake(UIView* view, const Block& block) {
    uninstall(view);
    return install(view, block, false);
}

void ConstraintBuilder::uninstall(UIView* view) {
    if (!view) return;
    auto* list = view->associatedValue<InstalledList>(&kInstalledKey);
    if (!list) return;
    const InstalledList constraints = std::move(*list);
    list->clear();
    for (const auto& c : constraints) c->setActive(false);
}

ConstraintBuilder::Constraints ConstraintBuilder::installedConstraints(UIView* view) {
    if (!view) return {};
    auto* list = view->associatedValue<InstalledList>(&kInstalledKey);
    if (!list) return {};
    pruneInactive(*list);
    return *list;
}
