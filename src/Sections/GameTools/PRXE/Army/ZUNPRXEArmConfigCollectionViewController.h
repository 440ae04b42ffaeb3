#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"

class NSNotification;
class ZUNArmConfigCell;
class ZUNDirectionButton;
class ZUNPRXEArmConfigHeroCell;
class ZUNPRXEArmConfigModel;
class ZUNPRXEArmConfigSkillCell;
class ZUNPRXEGCStyleSheet;
class ZUNPRXEGeneralModel;
class ZUNPRXEHeroFormModel;
class ZUNPRXESkillModel;

// "部队配置": the player composes an army of three positions, camp "大营",
// middle army "中军" and vanguard "前锋" (sections 0, 1, 2), each a general
// (item 0) and tactic slots 1 to 3 (items 1 to 3; slot 1 holds the general's
// innate tactic). Section 3 holds the "属性加成详情" button. Generals and
// tactics are picked in the PRXE databases under the game's rules: a general
// serves in one position only; a position's tactics suit its general's arm,
// are never an innate tactic and never twice in the position; across the
// army a tactic is held by at most its skillCount positions. "完成" needs a
// camp general, then turns the army into a line-up record and pushes the
// publishing form. Nothing is kept after the page closes. Main thread only.
class ZUNPRXEArmConfigCollectionViewController : public ZUNUICollectionViewController {
public:
    static constexpr const char* kTitle = "部队配置";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kNoCampGeneral = "大营需要配置武将";
    static constexpr const char* kBonusTitle = "属性加成详情";
    static constexpr int kBottomContainerTag = 99;
    static constexpr int kHeaderLabelTag = 99;

    using DataSource = std::map<long, std::shared_ptr<ZUNPRXEArmConfigModel>>;

    static constexpr const char* kScreenName = "ZUNPRXEArmConfigCollectionViewController";

    static std::shared_ptr<ZUNPRXEArmConfigCollectionViewController> initWithCollectionViewLayout(
        std::shared_ptr<UICollectionViewFlowLayout> layout);
    // Registers "ZUNPRXEArmConfigCollectionViewController" (a new flow layout).
    static void registerScreen();
    explicit ZUNPRXEArmConfigCollectionViewController(std::shared_ptr<UICollectionViewFlowLayout> layout);
    ~ZUNPRXEArmConfigCollectionViewController() override;

    ZUNPRXEGCStyleSheet* css() const { return css_; }
    // Position number → its configuration; a missing key is an empty position.
    const DataSource& dataSource() const { return dataSource_; }
    const std::shared_ptr<ZUNDirectionButton>& bottomButton() const { return bottomButton_; }

    void viewDidLoad() override;
    void setupNavi();
    void setupCollectionView();

    void selectHeroAtIndex(NSIndexPath indexPath);
    void selectSkillAtIndex(NSIndexPath indexPath);
    void setupHeroCell(ZUNPRXEArmConfigHeroCell& cell, long position);
    void setupSkillCell(ZUNPRXEArmConfigSkillCell& cell, NSIndexPath indexPath);
    void setupBottomViewWithCell(UICollectionViewCell& cell);
    // A new configuration from the general replaces the position's (its
    // tactics go); a null general changes nothing.
    void updateSection(long position, const std::shared_ptr<ZUNPRXEGeneralModel>& general);
    void updateSkillCellAtIndex(NSIndexPath indexPath, const std::shared_ptr<ZUNPRXESkillModel>& skill);

    std::vector<std::int64_t> generalIdBlackList() const;
    std::vector<std::string> getIds() const;
    // The tactics a position may not take: its own, and the innate tactic of
    // every other position whose general has one.
    std::vector<std::shared_ptr<ZUNPRXESkillModel>> getExcludeSkillsWithCurrentArmConfig(
        const ZUNPRXEArmConfigModel& armConfig) const;
    static bool isSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill,
                        const std::optional<std::vector<std::shared_ptr<ZUNPRXESkillModel>>>& skills);
    // Fewer positions hold the tactic than its skillCount.
    bool canBeStudiedAgain(const std::shared_ptr<ZUNPRXESkillModel>& skill) const;
    // Whether the tactic may be offered for the position (the picker's
    // filter), given the innate tactics of all generals.
    bool mayOfferSkill(const std::shared_ptr<ZUNPRXESkillModel>& skill, long position,
                       const std::vector<std::shared_ptr<ZUNPRXESkillModel>>& defaultSkills) const;
    static std::string getDefaultSkillNameAtIndex(NSIndexPath indexPath);
    // The army as a line-up record: {"id": text, "pos": number} entries.
    std::shared_ptr<ZUNPRXEHeroFormModel> heroFromModelFromDatasource() const;
    void finishConfiguration();
    void touchBottomButton();
    // Reloads the configured cells that still show their default image.
    void updateIcons();
    void networkStateChanged(const NSNotification& notification);

    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    // Flow-layout answers (the layout asks them through a small delegate).
    CGSize sizeForItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) const;
    CGSize referenceSizeForHeaderInSection(NSInteger section) const;
    UIEdgeInsets insetForSection() const;
    CGFloat minimumSpacing() const;

private:
    class LayoutDelegate;
    std::shared_ptr<ZUNPRXEArmConfigModel> armConfigAt(long position) const;
    void reloadSection(long position);

    ZUNPRXEGCStyleSheet* css_ = nullptr;
    DataSource dataSource_;
    std::shared_ptr<ZUNDirectionButton> bottomButton_;
    std::shared_ptr<LayoutDelegate> layoutDelegate_;
};
