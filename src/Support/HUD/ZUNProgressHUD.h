#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIFont;
class UIImage;
class UIImageView;
class UILabel;

// What the HUD lets through while it is up: None lets touches reach the
// screen; the others take every touch (Black and Gradient also dim it).
enum class ZUNProgressHUDMaskType : long { None = 1, Clear = 2, Black = 3, Gradient = 4 };

// What the HUD shows now.
enum class ZUNProgressHUDKind : long { None, Spinner, Progress, Success, Error, Image };

// The progress HUD: one shared box in the middle of the key window with a
// spinner, a progress fraction, or an image (success, error or any image),
// and an optional status text below it.
//
// Spinners and progress stay until dismiss(); success, error and image
// messages dismiss themselves after displayDurationForString(status) on the
// main run loop's clock. Showing again replaces what is shown (and its
// pending dismissal). Appearing and dismissing fade over kFadeDuration; the
// HUD's overlay view sits on top of the key window while it is up. Without a
// key window nothing is shown and the HUD stays not visible.
//
// The look (colours, font, images) is set once for the whole run, usually at
// launch. Main thread only.
class ZUNProgressHUD : public UIView {
public:
    static constexpr double kFadeDuration = 0.15;
    static constexpr double kMinimumDisplayDuration = 1.5;
    static constexpr double kMaximumDisplayDuration = 5.0;

    // Look. Defaults: white box, black foreground, bold system font 16, no
    // images, no mask.
    struct Look {
        std::shared_ptr<UIColor> background;
        std::shared_ptr<UIColor> foreground;
        std::shared_ptr<UIFont> font;
        std::shared_ptr<UIImage> successImage;
        std::shared_ptr<UIImage> errorImage;
        ZUNProgressHUDMaskType defaultMaskType = ZUNProgressHUDMaskType::None;
    };
    // The whole look in force, and putting one back (a screen that restyles
    // the HUD for a while keeps the look it found and restores it).
    static Look look();
    static void setLook(const Look& look);
    static void setHUDBackgroundColor(std::shared_ptr<UIColor> color);
    static void setHUDForegroundColor(std::shared_ptr<UIColor> color);
    static void setFont(std::shared_ptr<UIFont> font);
    static void setSuccessImage(std::shared_ptr<UIImage> image);
    static void setErrorImage(std::shared_ptr<UIImage> image);
    static void setDefaultMaskType(ZUNProgressHUDMaskType maskType);

    static void show();
    static void showWithMaskType(ZUNProgressHUDMaskType maskType);
    static void showWithStatus(const std::string& status);
    static void showWithStatus(const std::string& status, ZUNProgressHUDMaskType maskType);
    // fraction limited to 0…1.
    static void showProgress(double fraction, const std::optional<std::string>& status = std::nullopt);
    // Changes the text of what is shown; nothing when the HUD is not up.
    static void setStatus(const std::string& status);
    static void showSuccessWithStatus(const std::optional<std::string>& status);
    static void showErrorWithStatus(const std::optional<std::string>& status);
    static void showImage(std::shared_ptr<UIImage> image, const std::optional<std::string>& status);
    static void dismiss();
    static bool isVisible();

    // 0.5 s plus 0.06 s per UTF-16 unit, at least kMinimumDisplayDuration and
    // at most kMaximumDisplayDuration.
    static double displayDurationForString(const std::optional<std::string>& status);

    // What is shown now (None while not visible).
    static ZUNProgressHUDKind currentKind();
    static std::optional<std::string> currentStatus();
    static std::shared_ptr<UIImage> currentImage();
    static double currentProgress();
    static ZUNProgressHUDMaskType currentMaskType();

    // The shared overlay view.
    static std::shared_ptr<ZUNProgressHUD> sharedView();

    ZUNProgressHUD();
    const std::shared_ptr<UIView>& hudView() const { return hudView_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    std::string descriptionDetails() const override;

private:
    void present(ZUNProgressHUDKind kind, const std::optional<std::string>& status, std::shared_ptr<UIImage> image,
                 double progress, std::optional<ZUNProgressHUDMaskType> maskType, bool dismissesItself);
    void updateLook();
    void layoutHUD();
    void hide();

    std::shared_ptr<UIView> hudView_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    ZUNProgressHUDKind kind_ = ZUNProgressHUDKind::None;
    std::optional<std::string> status_;
    double progress_ = 0;
    ZUNProgressHUDMaskType maskType_ = ZUNProgressHUDMaskType::None;
    // Each show and dismissal takes a new generation: pending dismissals and
    // fade-outs of an older one do nothing.
    unsigned long generation_ = 0;
};
