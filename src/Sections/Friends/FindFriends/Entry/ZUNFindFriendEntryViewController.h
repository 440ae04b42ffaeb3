#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PassKey.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNFindFriendViewController;

// The way into friend finding, embedded by its owners: a picture, "Hi，%@，
// 我很想认识你" with the user's own nickname, and the wide button
// "飞奔去求交往吧", which pushes the find-friends page (with the card's
// "from") onto the owner's navigation stack, or runs buttonBlock when one is
// set. Light style (dark text, the package picture "seekfriend_empty.jpg") or
// dark style (light text, "seekfriend_empty_dark.png"), both under "u9-res/"
// of the static-files package. Main thread only.
class ZUNFindFriendEntryViewController : public ZUNUIViewController {
public:
    explicit ZUNFindFriendEntryViewController(PassKey<ZUNFindFriendEntryViewController>);
    static std::shared_ptr<ZUNFindFriendEntryViewController> initWithDarkStyle(bool darkStyle,
                                                                               std::optional<std::string> from);

    void viewDidLoad() override;

    bool darkStyle() const { return darkStyle_; }
    // Refreshes the picture, the greeting's colour and its margin once the
    // view is loaded.
    void setDarkStyle(bool darkStyle);
    const std::optional<std::string>& from() const { return from_; }
    const std::string& buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(std::string title);
    std::function<void()> buttonBlock;

    void updateUI();
    NSURL backgroundImageURL() const;
    std::shared_ptr<ZUNFindFriendViewController> findFriendViewControllerToShow() const;
    void findFriendButtonTouched();

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIButton>& findFriendButton() const { return findFriendButton_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    void createComponents();

    bool darkStyle_ = false;
    std::optional<std::string> from_;
    std::string buttonTitle_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIButton> findFriendButton_;
    std::shared_ptr<UILabel> titleLabel_;
};
