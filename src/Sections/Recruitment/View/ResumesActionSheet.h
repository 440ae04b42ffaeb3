#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIView.h"

class ResumeInfoObj;
class UIButton;
class UIImageView;
class UILabel;

// A row of the resume chooser: the resume's name over its completeness (and,
// for an art resume, whether its expected city matches).
class ResumesActionSheetCell : public UITableViewCell {
public:
    ResumesActionSheetCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UILabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<UILabel>& subTitleLab() const { return subTitleLab_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLab_;
    std::shared_ptr<UILabel> subTitleLab_;
    std::shared_ptr<UIView> bottomLine_;
};

// The bottom sheet in which the user picks the resume to send with an
// application: over the theme's window, dimmed; the icon straddles the white
// panel (title, separator, one 60-point row per resume, scrolling beyond
// 0.75 H − 119), and one wide button under it ("创建简历" when creatable,
// else "取消").
//
// Answers to the block, before the sheet slides away: a row's index, or the
// number of items for "创建简历". "取消" and a tap above the panel answer
// nothing. One sheet is on the window at a time (current()); showing one
// replaces the reference, the end of a dismissal clears it. Main thread only.
class ResumesActionSheet : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    using Block = std::function<void(long index)>;

    // Null (nothing shown) without the theme's window.
    static std::shared_ptr<ResumesActionSheet> showWithItems(std::vector<std::shared_ptr<ResumeInfoObj>> items,
                                                             const std::string& title, bool creatable, Block block);
    static std::shared_ptr<ResumesActionSheet> current();

    ResumesActionSheet(CGRect frame, bool creatable);

    std::vector<std::shared_ptr<ResumeInfoObj>> items;
    Block block;
    bool creatbale() const { return creatable_; }

    const std::shared_ptr<UILabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<UIView>& listPanel() const { return panel_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }
    const std::shared_ptr<UIImageView>& iconView() const { return icon_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& createButton() const { return createButton_; }
    const std::shared_ptr<UIView>& tapArea() const { return tapArea_; }

    void show();
    void dismiss();
    void onTouchCreateButton();
    void onTapGestureRecognizer();
    void layoutSubviews() override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    static constexpr double kRowHeight = 60;

private:
    void setUp();
    // The panel's resting frame and the table's height.
    CGRect panelFrame(double& tableHeight) const;

    bool creatable_;
    bool dismissing_ = false;
    bool animating_ = false;
    std::shared_ptr<UIView> tapArea_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> titleLab_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> createButton_;
};
