#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class NSLayoutConstraint;
class UIButton;
class UILabel;

// The flower reward picker of a new post ("悬赏"), pushed from the composer's
// reward bar: the author's giveable flowers, one button per offered count
// (the forum configuration's rewardFlowerOptions, then "不悬赏" for 0 unless
// the options list 0 already) in two columns, and the reward rules. A count
// above the balance cannot be picked and a choice above it becomes 0. The
// balance is read afresh at each step and not followed afterwards.
//
// A tap on an enabled button applies its count and reports it through
// flowerCountPickedBlock (again when it is already selected); leaving with
// the back button reports nothing. Main thread only.
class ZUNGameForumPostRewardFlowerViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTitle = "悬赏";
    static constexpr const char* kNoRewardTitle = "不悬赏";

    // Builds the options and the screen at once, shows the balance and
    // applies the choice.
    static std::shared_ptr<ZUNGameForumPostRewardFlowerViewController> initWithPickedFlowerCount(
        std::int64_t pickedFlowerCount);
    explicit ZUNGameForumPostRewardFlowerViewController(PassKey<ZUNGameForumPostRewardFlowerViewController>);

    const std::vector<std::int64_t>& flowerCountOptions() const { return flowerCountOptions_; }
    const std::vector<std::shared_ptr<UIButton>>& flowerButtons() const { return flowerButtons_; }
    std::int64_t pickedFlowerCount() const { return pickedFlowerCount_; }
    // 0 when the balance is below the count; restyles the buttons.
    void setPickedFlowerCount(std::int64_t count);
    const std::shared_ptr<UILabel>& currentFlowerCountLabel() const { return currentFlowerCountLabel_; }
    const std::shared_ptr<UILabel>& rulesLabel() const { return rulesLabel_; }

    std::function<void(std::int64_t count)> flowerCountPickedBlock;
    void setFlowerCountPickedBlock(std::function<void(std::int64_t count)> block);

    // A button's tap: applies the count, then reports it.
    void buttonTouchedWithCount(std::int64_t count);
    // Shows the balance; a choice above it becomes 0.
    void updateFlowerTotalCount();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void createComponents();
    std::shared_ptr<UIButton> createButtonWithCount(std::int64_t count);
    void updateButton();
    void updateButtonStyle();

    std::vector<std::int64_t> flowerCountOptions_;
    std::vector<std::shared_ptr<UIButton>> flowerButtons_;
    std::int64_t pickedFlowerCount_ = 0;
    std::shared_ptr<UILabel> headerLabel_;
    std::shared_ptr<UILabel> currentFlowerCountLabel_;
    std::shared_ptr<UILabel> rulesLabel_;
    std::shared_ptr<NSLayoutConstraint> headerTopConstraint_;
};
