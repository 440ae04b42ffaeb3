#pragma once
// The VMRT skill board: a build's skill groups as a grid of icons in titled
// sections, in the order active, passive, unique, talents (a group has a
// section only when it has skills).
//
// Show mode: a fixed, non-scrolling grid (hosts size it with
// heightForSkillModel); tapping an icon opens the skill's detail from the
// school's skill or talent file. Edit mode: a scrolling page where only
// active skills can be picked, between minSelectionCount and
// maxSelectionCount of them, with a "保存" bar that hands the choice to
// didSelectSkillBlock (with the passive and unique groups, no talents) and
// goes back. Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

class UIButton;
class ZUNLoadingView;
class ZUNUICollectionView;
class ZUNVMRTBasicAttributeModel;
class ZUNVMRTSkillCollectionViewCell;
class ZUNVMRTSkillModel;
class ZUNVMRTSkillStyleSheet;

// A group without a section.
inline constexpr std::int64_t ZUNVMRTSkillSectionNone = std::numeric_limits<std::int64_t>::max();

class ZUNVMRTSkillCardStyleViewController : public ZUNUIViewController,
                                            public UICollectionViewDataSource,
                                            public UICollectionViewDelegateFlowLayout {
public:
    using DidSelectSkillBlock = std::function<void(const std::shared_ptr<ZUNVMRTSkillModel>& skill)>;
    using DidClickSkillIconBlock =
        std::function<void(const std::shared_ptr<ZUNVMRTSkillItemModel>& item, bool isTalent)>;

    // Show mode, no attribute.
    static std::shared_ptr<ZUNVMRTSkillCardStyleViewController> init();
    static std::shared_ptr<ZUNVMRTSkillCardStyleViewController> initWithSelectionEnabled(bool enabled);
    // Edit mode for the attribute's school and level.
    static std::shared_ptr<ZUNVMRTSkillCardStyleViewController> initWithBasicAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute);
    static std::shared_ptr<ZUNVMRTSkillCardStyleViewController> initWithBasicAttribute(
        std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enableSelection);

    ZUNVMRTSkillCardStyleViewController(std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute, bool enabledSelection);
    ~ZUNVMRTSkillCardStyleViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<ZUNVMRTSkillModel>& skill() const { return skill_; }
    // Recomputes the sections, reloads the grid and updates the placeholder.
    void setSkill(std::shared_ptr<ZUNVMRTSkillModel> skill);

    // Edit mode: the active skills shown as chosen when the page loads.
    ZUNVMRTSkillItemModel::Array selectedSkills;
    bool displaySectionTitleWhenThereIsOneSection = false;
    std::int64_t maxSelectionCount = 2147483647;
    std::int64_t minSelectionCount = 1;
    DidSelectSkillBlock didSelectSkillBlock;
    // Replaces the default reaction to an icon tap (the file entry, whether
    // it is a talent).
    DidClickSkillIconBlock didClickSkillIconBlock;

    const std::shared_ptr<ZUNVMRTBasicAttributeModel>& attribute() const { return attribute_; }
    bool enabledSelection() const { return enabledSelection_; }
    ZUNVMRTSkillStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNUICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    std::int64_t activeSkillSectionIndex() const { return activeSkillSectionIndex_; }
    std::int64_t passitiveSkillSectionIndex() const { return passitiveSkillSectionIndex_; }
    std::int64_t stuntSkillSectionIndex() const { return stuntSkillSectionIndex_; }
    std::int64_t talentSkillSectionIndex() const { return talentSkillSectionIndex_; }

    // The height of the laid-out grid in show mode (0 without sections).
    CGFloat heightForSkillModel() const;
    std::int64_t numberOfSections() const;
    // The section's title in the present mode; none for a section no group has.
    std::optional<std::string> sectionTitleForIndexPath(NSIndexPath indexPath) const;
    // The board's item at the index path, or none.
    std::shared_ptr<ZUNVMRTSkillItemModel> getSkillByIndexPath(NSIndexPath indexPath) const;
    // The school file's entry for that item (the talent file in the talent
    // section), its description filled; none when the file lacks it. Reads
    // the file on every call.
    std::shared_ptr<ZUNVMRTSkillItemModel> getSkillFromDBWithIndexPath(NSIndexPath indexPath) const;
    // The chosen active items, in the grid's order.
    ZUNVMRTSkillItemModel::Array getSelectedPositiveSkills() const;
    // Presents the skill detail of the file entry with the blur transition.
    void defaultActionWhenClickSkillIconWithIndexPath(NSIndexPath indexPath);
    // With items passed: enabled when selectedSkills has at least the
    // minimum; without: when the grid has at least the minimum chosen.
    void updateSaveButtonStateForSelectedSkills(const ZUNVMRTSkillItemModel::Array& skills);
    void pressSaveButton();

    // Data source.
    NSInteger numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    // Flow layout and selection.
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                       NSInteger section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          NSInteger section) override;
    bool shouldSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void didDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

protected:
    void commonSetup();

private:
    const ZUNVMRTSkillItemModel::Array* groupOfSection(std::int64_t section) const;
    void computeSectionIndices();
    void setupCell(ZUNVMRTSkillCollectionViewCell& cell, NSIndexPath indexPath);
    void setupSaveBar();
    void initSelectedSkills();
    void setLoadingViewStatus();
    CGSize headerSizeForSection(std::int64_t section) const;

    std::shared_ptr<ZUNVMRTBasicAttributeModel> attribute_;
    bool enabledSelection_ = false;
    std::shared_ptr<ZUNVMRTSkillModel> skill_;
    ZUNVMRTSkillStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNUICollectionView> collectionView_;
    std::shared_ptr<UIButton> saveButton_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::int64_t activeSkillSectionIndex_ = ZUNVMRTSkillSectionNone;
    std::int64_t passitiveSkillSectionIndex_ = ZUNVMRTSkillSectionNone;
    std::int64_t stuntSkillSectionIndex_ = ZUNVMRTSkillSectionNone;
    std::int64_t talentSkillSectionIndex_ = ZUNVMRTSkillSectionNone;
};
