#pragma once
#include <functional>
#include <memory>

#include "Support/Layout/ConstraintBuilder.h"

class NSObject;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

// One call to add a subview laid out by constraints: the new view is made
// with the zero frame, added to the receiver and constrained by the block
// (when given), which gets the constraint maker of the new view. Main
// thread only.

// makeInstance stands for the class: an object of it. Null (and nothing
// added) when it makes no view.
std::shared_ptr<UIView> addSubviewWithClass(const std::shared_ptr<UIView>& receiver,
                                            const std::function<std::shared_ptr<NSObject>()>& makeInstance,
                                            const ConstraintBuilder::Block& constraints);
std::shared_ptr<UIView> addViewWithConstraints(const std::shared_ptr<UIView>& receiver,
                                               const ConstraintBuilder::Block& constraints);
std::shared_ptr<UILabel> addLabelWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                 const ConstraintBuilder::Block& constraints);
std::shared_ptr<UIImageView> addImageViewWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                         const ConstraintBuilder::Block& constraints);
std::shared_ptr<UIButton> addButtonWithConstraints(const std::shared_ptr<UIView>& receiver,
                                                   const ConstraintBuilder::Block& constraints);
