#pragma once
#include <memory>

class UIButton;
class UIColor;
class UIImage;

// The app's button looks, coloured from the base style sheet. Images made
// from colours are 1 × 1 point and stretched by the button. "t at alpha a"
// is the colour t with its alpha replaced by a. A style applied twice
// overwrites the same states. Main thread only.

// Hollow (outlined) in colorOfDarkerText.
void applyHollowStyle(UIButton& button);
// Border t at hollowButtonBorderColorAlpha, one pixel wide, buttonCornerRadius,
// clipped; titles t (disabled at hollowButtonDisableTextColorAlpha); pressed
// background t at hollowButtonHighlightedBackgroundColorAlpha; a normal-state
// image is tinted t and not darkened when pressed.
void applyHollowStyleWithTintColor(UIButton& button, const UIColor& tint);
// Text only in colorOfDarkText.
void applyPlainStyle(UIButton& button);
// Titles: normal t fully opaque, pressed t at plainButtonHighlightedAlpha × its
// alpha, disabled t at plainButtonDisabledAlpha × its alpha.
void applyPlainStyleWithTintColor(UIButton& button, const UIColor& tint);
// Filled with t; disabled solidButtonDisabledBackgroundColor, images not
// dimmed when disabled.
void applySolidStyleWithTintColor(UIButton& button, const UIColor& tint);
// Filled with colorOfBlueTint; disabled background and title white at 0.2.
void applySolidStyleNormalWithBlueDisableWithGray(UIButton& button);
// Filled with the image with rounded corners (buttonCornerRadius, no border,
// clipped); pressed: the image masked with colorOfHighlightedMaskOnDarkBackground;
// titles colorOfLighterText, disabled solidButtonDisabledTitleColor.
void applySolidStyleWithBackgroundImage(UIButton& button, const std::shared_ptr<UIImage>& image);
// Filled with a resizable image; pressed: the image masked with the colour,
// resizable again with the image's cap insets (stretched). Titles as above;
// corners, border and clipping left alone.
void applySolidStyleWithBackgroundImage(UIButton& button, const std::shared_ptr<UIImage>& image,
                                        const UIColor& maskColor);
// The image as the normal-state image; with a mask the pressed image is the
// image masked with it (and not darkened by the system).
void applyImage(UIButton& button, const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIColor>& maskColor);
// Backgrounds from plain colours: normal c; with m pressed c masked with m;
// with s selected s and, with m too, selected-and-pressed s masked with m.
// Nothing without c.
void applyBackgroundColor(UIButton& button, const std::shared_ptr<UIColor>& color,
                          const std::shared_ptr<UIColor>& selectedBackgroundColor,
                          const std::shared_ptr<UIColor>& highlightedBackgroundMask);
