#include "General/Controls/UIView+Copy.h"

#include "General/Controls/ZUNDropdownButton.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

namespace {

void copyPlainViewProperties(const UIView& from, UIView& to) {
    to.setBackgroundColor(from.backgroundColor());
    to.setUserInteractionEnabled(from.isUserInteractionEnabled());
    to.setTag(from.tag());
    to.setAlpha(from.alpha());
}

void copySubviewsInto(const UIView& from, UIView& to) {
    for (const auto& subview : from.subviews()) {
        if (auto copied = copyWithZone(subview)) to.addSubview(copied);
    }
}

}  // namespace

std::shared_ptr<UIView> copyWithZone(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (auto dropdown = std::dynamic_pointer_cast<ZUNDropdownButton>(view)) return dropdown->copy();
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) {
        auto copied = std::make_shared<UILabel>(label->frame());
        copied->setFont(label->font());
        copied->setTextColor(label->textColor());
        copied->setBackgroundColor(label->backgroundColor());
        copied->setTextAlignment(label->textAlignment());
        copied->setText(label->text());
        copied->setTag(label->tag());
        return copied;
    }
    if (auto imageView = std::dynamic_pointer_cast<UIImageView>(view)) {
        auto copied = std::make_shared<UIImageView>(imageView->frame());
        copyPlainViewProperties(*imageView, *copied);
        copySubviewsInto(*imageView, *copied);
        copied->setClipsToBounds(imageView->clipsToBounds());
        copied->layer()->setMasksToBounds(imageView->layer()->masksToBounds());
        copied->layer()->setCornerRadius(imageView->layer()->cornerRadius());
        copied->setImage(imageView->image());
        return copied;
    }
    auto copied = std::make_shared<UIView>(view->frame());
    copyPlainViewProperties(*view, *copied);
    copySubviewsInto(*view, *copied);
    return copied;
}
