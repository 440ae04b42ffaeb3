#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/Json.h"

class CALayer;
class UIButton;
class UIImageView;
class UILabel;
class UIView;

// The own place above the rows of a game ranking ("myself" of the list's
// answer): the player's avatar and text runs (role state, pressable when it
// has an "entry"), or the server's "no_rank_text" with a login invitation
// (nobody logged in) or, for the player's current zone game without roles,
// an invitation to play it. Hidden (preferredHeight 0) until it has data,
// css and a game code. The list sets the header view's height from
// preferredHeight after each setData. Main thread.
class ZUNRankingListHeaderViewController : public ZUNUIViewController {
public:
    ZUNRankingListHeaderViewController();

    const Json& data() const { return data_; }
    const Json& css() const { return css_; }
    const std::optional<std::string>& gameCode() const { return gameCode_; }
    double preferredHeight() const { return preferredHeight_; }

    // Stores the three and chooses the state again.
    void setData(Json data, Json css, std::optional<std::string> gameCode);

    // Called after a login started from the header succeeded.
    void setLoginBlock(std::function<void()> block) { loginBlock_ = std::move(block); }
    const std::function<void()>& loginBlock() const { return loginBlock_; }
    const std::function<void(const std::shared_ptr<UIButton>&)>& buttonBlock() const { return buttonBlock_; }

    const std::shared_ptr<UILabel>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& attributesView() const { return attributesView_; }
    const std::shared_ptr<UIButton>& backgroundButton() const { return backgroundButton_; }
    const std::shared_ptr<CALayer>& bottomLineLayer() const { return bottomLineLayer_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setupUI();
    void setupUIForRole();
    void setupUIForLogin();
    void setupUIForOpenGame();
    void setupInfoUIWithText(const std::string& text, const std::string& buttonText,
                             std::function<void(const std::shared_ptr<UIButton>&)> operation);
    void updateViewConstraintsForTextInfo();
    void updateViewConstraintsForRole();
    void setBackgroundButtonEnabled(bool enabled);
    void touchButton();

private:
    void createComponents();
    void hide();

    Json data_;
    Json css_;
    std::optional<std::string> gameCode_;
    double preferredHeight_ = 0;
    std::function<void()> loginBlock_;
    std::function<void(const std::shared_ptr<UIButton>&)> buttonBlock_;
    std::shared_ptr<UILabel> infoLabel_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIView> attributesView_;
    std::shared_ptr<UIButton> backgroundButton_;
    std::shared_ptr<CALayer> bottomLineLayer_;
};
