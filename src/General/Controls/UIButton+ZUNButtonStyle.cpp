/*
 * Dresses buttons by setting title colours, background images and layer borders per control state,
 * with shades taken from the current style sheet. Flat colours become one-pixel images because
 * backgrounds are set per state as images. The tint and blue solid styles build on the
 * background-image one and then override parts of it, so their order of calls matters. A style
 * writes only the properties it names, so whatever an earlier style set elsewhere on the button
 * remains.
 */
#include "General/Controls/UIButton+ZUNButtonStyle.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"

namespace {

std::shared_ptr<UIImage> buttonStyleUnitImage(const UIColor& color) {
    return imageWithColor(color, CGSizeMake(1, 1));
}

// A null image gives null, so callers can pass an optional image straight through.
std::shared_ptr<UIImage> buttonStyleMasked(const std::shared_ptr<UIImage>& image, const UIColor& mask) {
    return image ? highlightedImageWithMaskColor(*image, mask) : nullptr;
}

void applySolidTitleColors(UIButton& button, const ZUNStyleSheet& sheet) {
    button.setTitleColor(sheet.colorOfLighterText(), UIControlStateNormal);
    button.setTitleColor(sheet.solidButtonDisabledTitleColor(), UIControlStateDisabled);
}

}  // namespace

void applyHollowStyle(UIButton& button) {
    applyHollowStyleWithTintColor(button, *ZUNStyleSheet::currentStyleSheet()->colorOfDarkerText());
}

// Leaves the normal background image alone, so a button that had a solid style keeps that fill
// unless the caller clears it.
void applyHollowStyleWithTintColor(UIButton& button, const UIColor& tint) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const auto& layer = button.layer();
    layer->setBorderColor(tint.colorWithAlphaComponent(sheet->hollowButtonBorderColorAlpha())->CGColor());
    layer->setBorderWidth(sheet->lengthOf1px());
    layer->setCornerRadius(sheet->buttonCornerRadius());
    button.setClipsToBounds(true);

    // Keeps the tint's own alpha despite the name; the call turns the borrowed reference into a
    // shared colour that the title setters can take. The border, disabled title and pressed
    // background use the sheet's alphas instead, not multiplied by the tint's.
    const auto opaqueTint = tint.colorWithAlphaComponent(tint.alpha());
    button.setTitleColor(opaqueTint, UIControlStateNormal);
    button.setTitleColor(opaqueTint, UIControlStateHighlighted);
    button.setTitleColor(tint.colorWithAlphaComponent(sheet->hollowButtonDisableTextColorAlpha()),
                         UIControlStateDisabled);
    button.setBackgroundImage(
        buttonStyleUnitImage(*tint.colorWithAlphaComponent(sheet->hollowButtonHighlightedBackgroundColorAlpha())),
        UIControlStateHighlighted);

    // Set the image before applying the style: only the one present now is recoloured, and it is
    // replaced by its tinted form. An image set afterwards keeps its own colours.
    if (auto image = button.imageForState(UIControlStateNormal)) {
        button.setAdjustsImageWhenHighlighted(false);
        button.setImage(imageMaskedWithColor(*image, tint), UIControlStateNormal);
    }
}

void applyPlainStyle(UIButton& button) {
    applyPlainStyleWithTintColor(button, *ZUNStyleSheet::currentStyleSheet()->colorOfDarkText());
}

// Touches title colours only; border, corners and backgrounds stay as they were.
void applyPlainStyleWithTintColor(UIButton& button, const UIColor& tint) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat alpha = tint.alpha();
    button.setTitleColor(tint.colorWithAlphaComponent(1.0), UIControlStateNormal);
    // The sheet's factor scales the tint's alpha: a factor of 0.5 on a tint of alpha 0.8 would
    // give 0.4.
    button.setTitleColor(tint.colorWithAlphaComponent(sheet->plainButtonHighlightedAlpha() * alpha),
                         UIControlStateHighlighted);
    button.setTitleColor(tint.colorWithAlphaComponent(sheet->plainButtonDisabledAlpha() * alpha),
                         UIControlStateDisabled);
}

void applySolidStyleWithTintColor(UIButton& button, const UIColor& tint) {
    applySolidStyleWithBackgroundImage(button, buttonStyleUnitImage(tint));
    // Comes after the shared solid style, which sets normal and highlighted backgrounds but none
    // for the disabled state.
    button.setBackgroundImage(
        buttonStyleUnitImage(*ZUNStyleSheet::currentStyleSheet()->solidButtonDisabledBackgroundColor()),
        UIControlStateDisabled);
    button.setAdjustsImageWhenDisabled(false);
}

void applySolidStyleNormalWithBlueDisableWithGray(UIButton& button) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    applySolidStyleWithTintColor(button, *sheet->colorOfBlueTint());
    // Replaces both the disabled background and the disabled title colour that the call above has
    // just set, so it has to stay after it.
    const auto pale = sheet->colorOfLighterText()->colorWithAlphaComponent(0.2);
    button.setBackgroundImage(buttonStyleUnitImage(*pale), UIControlStateDisabled);
    button.setTitleColor(pale, UIControlStateDisabled);
}

// The pressed look is made from the image itself with the sheet's mask for dark backgrounds. Any
// border left by the hollow style is removed by setting its width to 0.
void applySolidStyleWithBackgroundImage(UIButton& button, const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const auto& layer = button.layer();
    layer->setCornerRadius(sheet->buttonCornerRadius());
    layer->setBorderWidth(0);
    button.setClipsToBounds(true);
    button.setAdjustsImageWhenHighlighted(false);
    button.setBackgroundImage(image, UIControlStateNormal);
    button.setBackgroundImage(buttonStyleMasked(image, *sheet->colorOfHighlightedMaskOnDarkBackground()),
                              UIControlStateHighlighted);
    applySolidTitleColors(button, *sheet);
}

// Unlike the overload without a mask, this one leaves corner radius, border and clipping
// untouched, so the image's own shape decides the outline.
void applySolidStyleWithBackgroundImage(UIButton& button, const std::shared_ptr<UIImage>& image,
                                        const UIColor& maskColor) {
    ZUN_ASSERT_MAIN_THREAD();
    button.setAdjustsImageWhenHighlighted(false);
    button.setBackgroundImage(image, UIControlStateNormal);
    std::shared_ptr<UIImage> pressed;
    if (image) {
        if (auto masked = highlightedImageWithMaskColor(*image, maskColor)) {
            // The masked picture gets the original's cap insets again, so the pressed background
            // stretches at the same places as the normal one and its corners do not distort.
            pressed = masked->resizableImageWithCapInsets(image->capInsets(), UIImageResizingModeStretch);
        }
    }
    button.setBackgroundImage(pressed, UIControlStateHighlighted);
    applySolidTitleColors(button, *ZUNStyleSheet::currentStyleSheet());
}

void applyImage(UIButton& button, const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIColor>& maskColor) {
    ZUN_ASSERT_MAIN_THREAD();
    button.setImage(image, UIControlStateNormal);
    // Without a mask, the highlighted image and the automatic adjustment stay as they were. With a
    // mask and a null image, both states are set to null.
    if (maskColor) {
        button.setAdjustsImageWhenHighlighted(false);
        button.setImage(buttonStyleMasked(image, *maskColor), UIControlStateHighlighted);
    }
}

void applyBackgroundColor(UIButton& button, const std::shared_ptr<UIColor>& color,
                          const std::shared_ptr<UIColor>& selectedBackgroundColor,
                          const std::shared_ptr<UIColor>& highlightedBackgroundMask) {
    ZUN_ASSERT_MAIN_THREAD();
    // The normal colour is required: without it the selected colour and the mask are ignored too.
    if (!color) return;
    const auto normal = buttonStyleUnitImage(*color);
    button.setBackgroundImage(normal, UIControlStateNormal);
    if (highlightedBackgroundMask) {
        button.setBackgroundImage(buttonStyleMasked(normal, *highlightedBackgroundMask), UIControlStateHighlighted);
    }
    if (selectedBackgroundColor) {
        const auto selected = buttonStyleUnitImage(*selectedBackgroundColor);
        button.setBackgroundImage(selected, UIControlStateSelected);
        // Selected and highlighted together form a state of their own, so pressing a selected
        // button needs its own image, made from the selected colour rather than the normal one. It
        // is set only when both optional colours are given.
        if (highlightedBackgroundMask) {
            button.setBackgroundImage(buttonStyleMasked(selected, *highlightedBackgroundMask),
                                      UIControlStateSelected | UIControlStateHighlighted);
        }
    }
}
