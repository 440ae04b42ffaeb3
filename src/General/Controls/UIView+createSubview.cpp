/*
 * Makes a view, puts it into a receiver and applies optional constraints in one call. The typed
 * functions go through a template that supplies a factory for their class and casts the result
 * back, so the null checks and the order of steps live in addSubviewWithClass alone.
 */
#include "General/Controls/UIView+createSubview.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

std::shared_ptr<UIView> addSubviewWithClass(const std::shared_ptr<UIView>& receiver,
                                            const std::function<std::shared_ptr<NSObject>()>& makeInstance,
                                            const ConstraintBuilder::Block& constraints) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!receiver || !makeInstance) return nullptr;
    // The factory may return an object that is no view, or null; the cast turns both into null
    // before the receiver is touched.
    auto view = std::dynamic_pointer_cast<UIView>(makeInstance());
    if (!view) return nullptr;
    view->setFrame(CGRectZero);
    // Added before the constraints are made, because constraints that relate the view to its
    // receiver need both in one hierarchy.
    receiver->addSubview(view);
    if (constraints) ConstraintBuilder::make(view, constraints);
    return view;
}

namespace {

template <class V>
std::shared_ptr<V> addSubviewOfKind(const std::shared_ptr<UIView>& receiver,
                                    const ConstraintBuilder::Block& constraints) {
    // The static cast holds because the factory passed here makes exactly a V; a null result, as
    // for a null receiver, stays null.
    return std::static_pointer_cast<V>(addSubviewWithClass(
        receiver, [] { return std::make_shared<V>(); }, constraints));
}

}  // namespace

std::shared_ptr<UIView> addViewWithConstraints(const std::shared_ptr<UIView>& receiver,
                                               const ConstraintBuilder::Block& constraints) {
    return addSubviewOfKind<UIView>(receiver, constraints);
}

std::shared_ptr<UILabel> addLabelWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                 const ConstraintBuilder::Block& constraints) {
    return addSubviewOfKind<UILabel>(receiver, constraints);
}

std::shared_ptr<UIImageView> addImageViewWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                         const ConstraintBuilder::Block& constraints) {
    return addSubviewOfKind<UIImageView>(receiver, constraints);
}

std::shared_ptr<UIButton> addButtonWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                   const ConstraintBuilder::Block& constraints) {
    return addSubviewOfKind<UIButton>(receiver, constraints);
}
