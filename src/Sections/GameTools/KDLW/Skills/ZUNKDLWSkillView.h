#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UIColor;
class UIImage;
class UIImageView;
class UILabel;
class ZUNExpandableLabelView;
class ZUNKDLWSkillModel;
class ZUNKDLWSkillViewModel;

// The glow over a skill's icon: an inner glow of borderColor along the four
// edges and from the corners, fading towards the middle. Setting the colour
// redraws. Main thread only.
class ZUNKDLWSkillHeaderImageBorderView : public UIView {
public:
    explicit ZUNKDLWSkillHeaderImageBorderView(CGRect frame = CGRectZero);

    const std::shared_ptr<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::shared_ptr<UIColor> color);

    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<UIColor> borderColor_;
};

// One KDLW skill: its icon with the glow of its colour, its name in that
// colour, the four facts "类别", "消耗", "目标", "类型" in two rows of two, and
// its description: collapsed, the first paragraph with an expand control
// (shown for any text when there are more paragraphs); expanded, every
// paragraph. The view does not switch its own state: the expand control runs
// collapseButtonTouchedBlock and the owner sets the skill again with the
// state it wants. It has no bottom constraint: the owner gives it the height
// estimatedHeight answers. Main thread only, except the two class functions.
class ZUNKDLWSkillView : public UIView {
public:
    using CollapseButtonTouchedBlock = std::function<void(const std::shared_ptr<ZUNKDLWSkillView>& view)>;

    // Builds every part; shows nothing until it gets a skill.
    static std::shared_ptr<ZUNKDLWSkillView> initWithFrame(CGRect frame);
    ZUNKDLWSkillView(PassKey<ZUNKDLWSkillView>, CGRect frame);

    const std::shared_ptr<ZUNKDLWSkillHeaderImageBorderView>& headerImageBorderView() const { return borderView_; }
    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIImage>& targetHeaderImage() const { return targetHeaderImage_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& tagTitleLabel() const { return tagTitleLabel_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UILabel>& costTitleLabel() const { return costTitleLabel_; }
    const std::shared_ptr<UILabel>& costLabel() const { return costLabel_; }
    const std::shared_ptr<UILabel>& targetTitleLabel() const { return targetTitleLabel_; }
    const std::shared_ptr<UILabel>& targetLabel() const { return targetLabel_; }
    const std::shared_ptr<UILabel>& typeTitleLabel() const { return typeTitleLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<ZUNExpandableLabelView>& firstLabelView() const { return firstLabelView_; }
    const std::shared_ptr<ZUNKDLWSkillViewModel>& skillViewModel() const { return skillViewModel_; }
    std::shared_ptr<ZUNKDLWSkillModel> skillModel() const;
    bool collapsed() const { return collapsed_; }

    const CollapseButtonTouchedBlock& collapseButtonTouchedBlock() const { return collapseButtonTouchedBlock_; }
    void setCollapseButtonTouchedBlock(CollapseButtonTouchedBlock block) {
        collapseButtonTouchedBlock_ = std::move(block);
    }

    // A null skill leaves the view as it was (the flag is still stored).
    void setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill, bool collapsed);

    // The height the view needs for the skill at that width; 0 for a null
    // skill or a zero width. Reads only the skill, the style sheet and text
    // measurement: any thread.
    static CGFloat estimatedHeight(const std::shared_ptr<ZUNKDLWSkillModel>& skill, bool collapsed, CGFloat cellWidth);
    // The description's width in a view of that width. Any thread.
    static CGFloat descLabelWidthForWidth(CGFloat width);

    // While the description shows, every touch inside the view goes to the
    // description (hit at its own centre), so a tap anywhere works its
    // expand control.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();
    void initInfoLabel(std::shared_ptr<UILabel>& titleLabel, std::shared_ptr<UILabel>& valueLabel,
                       const std::string& title);
    void makeConstraints();
    void refresh();
    void loadIcon();

    std::shared_ptr<ZUNKDLWSkillHeaderImageBorderView> borderView_;
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIImage> targetHeaderImage_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> tagTitleLabel_, tagLabel_;
    std::shared_ptr<UILabel> costTitleLabel_, costLabel_;
    std::shared_ptr<UILabel> targetTitleLabel_, targetLabel_;
    std::shared_ptr<UILabel> typeTitleLabel_, typeLabel_;
    std::shared_ptr<ZUNExpandableLabelView> firstLabelView_;
    std::shared_ptr<ZUNKDLWSkillViewModel> skillViewModel_;
    bool collapsed_ = false;
    bool built_ = false;
    CollapseButtonTouchedBlock collapseButtonTouchedBlock_;
};
