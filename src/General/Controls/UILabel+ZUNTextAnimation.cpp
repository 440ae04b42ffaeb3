#include "General/Controls/UILabel+ZUNTextAnimation.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

void zun_animateWithTextBlock(const std::shared_ptr<UILabel>& label, std::function<std::string(double)> textBlock,
                              double duration, std::function<void()> completionBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!label) return;
    removePropertyAnimationForKey(*label, kZUNLabelTextAnimatablePropertyKey);
    // The property holds the text block as long as the animation holds it.
    auto property = AnimatableProperty::propertyWithName(
        kZUNLabelTextAnimatablePropertyKey, 1, [](NSObject&, std::vector<double>& values) { values.assign(1, 0); },
        [textBlock = std::move(textBlock)](NSObject& object, const std::vector<double>& values) {
            auto* target = dynamic_cast<UILabel*>(&object);
            if (!target || values.empty() || !textBlock) return;
            target->setText(textBlock(values[0]));
            target->sizeToFit();
        });
    auto animation = BasicPropertyAnimation::easeInEaseOutAnimation();
    animation->property = property;
    animation->duration = duration;
    animation->fromValue = 0.0;
    animation->toValue = 1.0;
    animation->completionBlock = [completionBlock = std::move(completionBlock)](
                                     const std::shared_ptr<PropertyAnimation>&, bool finished) {
        if (finished && completionBlock) completionBlock();
    };
    addPropertyAnimation(label, animation, kZUNLabelTextAnimatablePropertyKey);
}
