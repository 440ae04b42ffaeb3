#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

// A blue tag: the picture "bg_label_blue" stretched over the whole view and
// the caption (H6, light text) centred on it at its natural size. The tag's
// own size is its owner's layout. Main thread only.
class ZUNTagIndicateView : public UIView {
public:
    explicit ZUNTagIndicateView(CGRect frame = CGRectZero);

    const std::optional<std::string>& tagName() const { return tagName_; }
    void setTagName(const std::optional<std::string>& tagName);
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

private:
    void setupSubviews();

    std::optional<std::string> tagName_;
    std::shared_ptr<UILabel> tagLabel_;
    std::shared_ptr<UIImageView> imageView_;
};
