#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class UIButton;
class UILabel;
class ZUNFindFriendEntryViewController;

// "你的信息已完整": presented over a blurred copy of the screen below when
// an edit completes the profile; its entry card's button dismisses it and
// then pushes the find-friends page ("iOS_information_completed") onto the
// navigation stack of whatever screen is frontmost under it. The close button
// only dismisses. Main thread only.
class ZUNFriendCompleteInformationViewController : public ZUNUIViewController {
public:
    explicit ZUNFriendCompleteInformationViewController(PassKey<ZUNFriendCompleteInformationViewController>);
    // Sets up the blur transition, which builds the view.
    static std::shared_ptr<ZUNFriendCompleteInformationViewController> init();
    // Registers init() under the class name (no arguments), for the profile
    // page that presents the card.
    static void registerScreen();

    void viewDidLoad() override;
    void exitButtonTouched();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZUNFindFriendEntryViewController>& findFriendEntryViewController() const {
        return findFriendEntryViewController_;
    }
    const std::shared_ptr<UIButton>& exitButton() const { return exitButton_; }

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ZUNFindFriendEntryViewController> findFriendEntryViewController_;
    std::shared_ptr<UIButton> exitButton_;
};
