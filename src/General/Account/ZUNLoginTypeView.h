#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;
class UILabel;

// The large button of the login pop-up: an icon near the leading edge, a text
// further right, on a white background with softened corners. While a finger
// is on it a half-transparent black layer darkens it; a tap runs clickAction.
// Lengths follow the 720-point-wide design and are taken when the view is
// built (changing one afterwards moves nothing). Make it with initWithFrame.
// Main thread only.
class ZUNLoginTypeView : public UIView, public UIGestureRecognizerDelegate {
public:
    using ClickAction = std::function<void(const std::shared_ptr<UIView>& view)>;

    static std::shared_ptr<ZUNLoginTypeView> initWithFrame(CGRect frame);
    ZUNLoginTypeView(PassKey<ZUNLoginTypeView>, CGRect frame);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    const ClickAction& clickAction() const { return clickAction_; }
    void setClickAction(ClickAction action) { clickAction_ = std::move(action); }

    double imageWidth() const { return imageWidth_; }
    void setImageWidth(double value) { imageWidth_ = value; }
    double imageHeight() const { return imageHeight_; }
    void setImageHeight(double value) { imageHeight_ = value; }
    double imageLeading() const { return imageLeading_; }
    void setImageLeading(double value) { imageLeading_ = value; }
    double textLeading() const { return textLeading_; }
    void setTextLeading(double value) { textLeading_ = value; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double value) { fontSize_ = value; }

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIView>& maskView() const { return maskView_; }

    // The tap recogniser's action.
    void viewClickAction(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

private:
    void setupDefault();
    void setupView();

    std::shared_ptr<UIImage> image_;
    std::optional<std::string> text_;
    ClickAction clickAction_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    double imageLeading_ = 0;
    double textLeading_ = 0;
    double fontSize_ = 0;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> maskView_;
};
