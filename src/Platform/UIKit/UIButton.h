#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UIControl.h"

class NSAttributedString;
class UIImage;
class UIImageView;
class UILabel;

enum class UIButtonType : long {
    Custom = 0,
    System = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5
};
inline constexpr auto UIButtonTypeCustom = UIButtonType::Custom;
inline constexpr auto UIButtonTypeSystem = UIButtonType::System;
inline constexpr auto UIButtonTypeRoundedRect = UIButtonType::System;
inline constexpr auto UIButtonTypeDetailDisclosure = UIButtonType::DetailDisclosure;
inline constexpr auto UIButtonTypeInfoLight = UIButtonType::InfoLight;
inline constexpr auto UIButtonTypeInfoDark = UIButtonType::InfoDark;
inline constexpr auto UIButtonTypeContactAdd = UIButtonType::ContactAdd;

// A control with a title, an image and a background image per state.
//
// Per-state values: the value set for the exact current state, else the one
// for Normal (titles, attributed titles, colours, images and background
// images each fall back on their own). An attributed title wins over the
// plain one of the same lookup.
//
// Layout (layoutSubviews): the content rectangle is the bounds inset by
// contentEdgeInsets; the image and the title (image left of the title) are
// placed as a group by the content alignments; then each is shifted by its
// own insets: by (left − right) / 2 when centred, by left when aligned left,
// by −right when aligned right (vertically likewise with top and bottom).
// The title's width is at most what the image leaves of the content width.
// An image larger than the content rectangle shrinks to fit it, its aspect
// kept (a foreground image is never stretched).
//
// Size (sizeThatFits and intrinsicContentSize): image width + title width
// and the larger height, plus contentEdgeInsets; at least the background
// image's size. Title and image insets do not count, as on the device.
// Drawing: the current background image fills backgroundRectForBounds under
// the image view and the title label (drawRect, PlatformViewDrawing.cpp); a
// system button draws images of the Automatic rendering mode as templates in
// its tint colour, a custom button as they are.
//
// The size is kept until the button's content (titles, images, colours,
// content insets), its state or what its title label shows (its text, font,
// line limit, break mode: the label's textRevision) changes, so the layout
// passes' reads of an unchanged button cost a comparison.
class UIButton : public UIControl {
public:
    UIButton();
    explicit UIButton(CGRect frame);
    explicit UIButton(UIButtonType type);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    UIButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, UIControlState state);
    void setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state);
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);
    void setTitleShadowColor(std::shared_ptr<UIColor> color, UIControlState state);
    void setImage(std::shared_ptr<UIImage> image, UIControlState state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);

    // With the fallback to Normal.
    std::optional<std::string> titleForState(UIControlState state) const;
    std::shared_ptr<NSAttributedString> attributedTitleForState(UIControlState state) const;
    // Custom buttons: white; system buttons: the tint colour (grey when
    // disabled) unless a colour was set.
    std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
    std::shared_ptr<UIColor> titleShadowColorForState(UIControlState state) const;
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    // For the current state.
    std::optional<std::string> currentTitle() const;
    std::shared_ptr<NSAttributedString> currentAttributedTitle() const;
    std::shared_ptr<UIColor> currentTitleColor() const;
    std::shared_ptr<UIColor> currentTitleShadowColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;

    // Subviews: the title label is shown while there is a title, the image
    // view while there is an image. The label's font is the system font of
    // 15 points until changed.
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    // Kept as data.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouchWhenHighlighted_ = shows; }

    // The frames layoutSubviews gives the parts, for a bounds rectangle.
    CGRect contentRectForBounds(CGRect bounds) const;
    CGRect titleRectForContentRect(CGRect contentRect) const;
    CGRect imageRectForContentRect(CGRect contentRect) const;
    CGRect backgroundRectForBounds(CGRect bounds) const { return bounds; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void tintColorDidChange() override;
    void drawRect(CGRect rect) override;
    std::string descriptionDetails() const override;

protected:
    void controlStateDidChange() override;

private:
    struct StateContent {
        std::optional<std::string> title;
        std::shared_ptr<NSAttributedString> attributedTitle;
        std::shared_ptr<UIColor> titleColor;
        std::shared_ptr<UIColor> titleShadowColor;
        std::shared_ptr<UIImage> image;
        std::shared_ptr<UIImage> backgroundImage;
    };
    template <typename T>
    T lookup(UIControlState state, T StateContent::*member) const;
    void contentChanged();
    void updateSubviews();
    CGSize titleSize() const;
    CGSize imageSize() const;
    // sizeThatFits's answer (it takes no size into account), kept.
    CGSize fittingSize() const;
    // The group's leading x and the item's shift along x for the alignment.
    CGSize imageSizeWithin(CGRect contentRect) const;
    CGRect placeItem(CGRect contentRect, CGSize size, CGFloat groupOffset, CGFloat groupWidth,
                     UIEdgeInsets insets) const;

    UIButtonType type_ = UIButtonType::Custom;
    std::map<UIControlState, StateContent> content_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIEdgeInsets contentEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets titleEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets imageEdgeInsets_ = UIEdgeInsetsZero;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool showsTouchWhenHighlighted_ = false;
    // Moves with every change of content (contentChanged); fittingSize keeps
    // its answer with this, the state and the title label's revision.
    std::uint64_t contentRevision_ = 1;
    mutable std::uint64_t sizedContentRevision_ = 0;
    mutable std::uint64_t sizedLabelRevision_ = 0;
    mutable UIControlState sizedState_ = UIControlStateNormal;
    mutable CGSize fittingSize_ = CGSizeZero;
};
