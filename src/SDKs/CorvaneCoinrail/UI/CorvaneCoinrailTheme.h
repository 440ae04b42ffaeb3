#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailThemeConfig.h"

class CorvaneCoinrailBaseViewController;
class UIButton;
class UIImage;
class UIColor;
class UILabel;
class UITableView;
class UIView;

// The look of the SDK's screens: fixed colours, the navigation bar drawn from
// the host's CorvaneCoinrailThemeConfig, and one rendering per kind of view
// the screens style alike. The configuration is always the one the SDK
// configuration holds now (a default one while the host has set none), so a
// new configuration takes effect on the next screen rendered.
//
// The older form screens use the class operations; the newer screens (bar
// shown) the shared instance. Main thread only.
class CorvaneCoinrailTheme : public NSObject {
public:
    static std::shared_ptr<CorvaneCoinrailTheme> sharedInstance();

    // The SDK configuration's theme configuration (never null).
    std::shared_ptr<CorvaneCoinrailThemeConfig> themeConfig() const;
    std::shared_ptr<UIColor> splitLineColor;           // white 0.863
    std::shared_ptr<UIColor> splitLineHighlightColor;  // white 0.078

    // Fixed at the first read from the light-mode flag of that moment.
    const std::string& backgroundImageNameOfBackButtonInNavigationBar();
    const std::string& backgroundImageNameOfCancelButtonInNavigationBar();
    void setBackgroundImageNameOfBackButtonInNavigationBar(std::string name) { backImageName_ = std::move(name); }
    void setBackgroundImageNameOfCancelButtonInNavigationBar(std::string name) { cancelImageName_ = std::move(name); }

    // Bar background, title and tint colour, black bar style, a back button
    // calling the screen's dismiss, and the split line under the bar unless
    // disabled. Nothing without a screen or a navigation controller.
    void renderNavigationController(const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen);
    // Background images of the three states from the configuration's colours;
    // leaves the button disabled.
    void renderButton(const std::shared_ptr<UIButton>& button);
    // Hairline height (from iOS 7), colour white 0.863.
    void renderSplitLine(const std::shared_ptr<UIView>& view);
    // "AAA BBBB CCCC" for an 11-character text (UTF-16 units); none otherwise.
    std::optional<std::string> prettyPhoneNumber(const std::optional<std::string>& text) const;

    static std::shared_ptr<UIColor> classSplitLineColor();
    static std::shared_ptr<UIColor> greenButtonColor();
    static std::shared_ptr<UIColor> grayColor();
    static std::shared_ptr<UIColor> borderColor();
    static std::shared_ptr<UIColor> greenTextColor();
    static std::shared_ptr<UIColor> textGreenColor();
    static void renderBackgroundView(const std::shared_ptr<UIView>& view);
    static void renderTextFieldWrapperView(const std::shared_ptr<UIView>& view);
    static void renderErrorMessageLabel(const std::shared_ptr<UILabel>& label);
    static void renderTableView(const std::shared_ptr<UITableView>& table);
    static void renderAccountTableView(const std::shared_ptr<UITableView>& table);
    static void renderWrapperView(const std::shared_ptr<UIView>& view);
    // The class form: hairline height on every system version, white 0.83.
    static void renderClassSplitLine(const std::shared_ptr<UIView>& view);
    static void renderMobileTipLabel(const std::shared_ptr<UILabel>& label);
    // Fits the label's width to its text plus 5 points: "L" keeps the left
    // edge, "R" the right edge, "C" the centre; any other alignment does nothing.
    static void resizeLabelWithTextWidth(const std::shared_ptr<UILabel>& label, const std::string& alignment);
    // Shows the button at the background's top-right corner; nothing when
    // either is null.
    static void renderCloseButton(const std::shared_ptr<UIButton>& button, const std::shared_ptr<UIView>& background);

    // 0.5 point on a screen of scale 2 or more, else 1.
    static CGFloat hairline();
    static std::shared_ptr<UIColor> colour(const CorvaneCoinrailThemeConfig::Colour& colour);
    // The image of a bundle path (null while the bundle does not ship it).
    static std::shared_ptr<UIImage> image(const std::string& name);

private:
    std::optional<std::string> backImageName_;
    std::optional<std::string> cancelImageName_;
};
