#include "Sections/Games/GameSelection/ZUNGameListSelectionViewController.h"

#include <algorithm>
#include <cstdio>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Lists/Cells/ZUNTableViewDefaultPlainSectionHeaderView.h"
#include "General/Lists/Loading/UITableView+ZUNToastSectionTitle.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionSelectedCollectionViewCell.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionTableViewCell.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kRowIdentifier = "ZUNGameListSelectionTableViewCell";
constexpr const char* kHeaderIdentifier = "ZUNTableViewDefaultPlainSectionHeaderView";
constexpr const char* kStripIdentifier = "ZUNGameListSelectionSelectedCollectionViewCell";
constexpr double kHintFadeDuration = 0.25;
constexpr unsigned kSpinnerStyle = 2;

// Pinyin compared ignoring case, by character code rather than by the
// locale's collation (UTF-8 byte order is code-point order).
bool pinyinLess(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    const std::string& left = a ? *a : std::string();
    const std::string& right = b ? *b : std::string();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
        const auto fold = [](char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); };
        return fold(x) < fold(y);
    });
}

std::string doneTitle(std::size_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "完成 %lu", static_cast<unsigned long>(count));
    return text;
}

}  // namespace

std::shared_ptr<ZUNGameListSelectionViewController> ZUNGameListSelectionViewController::init() {
    auto picker = std::make_shared<ZUNGameListSelectionViewController>(PassKey<ZUNGameListSelectionViewController>());
    picker->setTitle(kTitle);
    // Built at once: the request goes out before the caller pushes the picker.
    picker->view();
    return picker;
}

std::shared_ptr<ZUNGameListSelectionViewController> ZUNGameListSelectionViewController::initWithSelectedGameCodes(
    const std::vector<std::string>& codes) {
    auto picker = init();
    picker->preSelectedGameCodes_ = codes;
    return picker;
}

ZUNGameListSelectionViewController::ZUNGameListSelectionViewController(PassKey<ZUNGameListSelectionViewController>) {}

ZUNGameListSelectionViewController::~ZUNGameListSelectionViewController() = default;

void ZUNGameListSelectionViewController::setEmptyTitle(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    emptyTitle_ = std::move(title);
    if (emptyTitleLabel_) emptyTitleLabel_->setText(emptyTitle_);
}

// MARK: - Building

void ZUNGameListSelectionViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNGameListSelectionViewController::createComponents() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto root = view();
    auto self = this->self<ZUNGameListSelectionViewController>();

    tableView_ = std::make_shared<ZUNUITableView>(root->bounds(), UITableViewStylePlain);
    tableView_->registerClass<ZUNGameListSelectionTableViewCell>(kRowIdentifier);
    tableView_->registerClassForHeaderFooterView(
        [](const std::string& identifier) {
            return std::make_shared<ZUNTableViewDefaultPlainSectionHeaderView>(identifier);
        },
        kHeaderIdentifier);
    tableView_->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    tableView_->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    tableView_->setContentInset(UIEdgeInsets{0, 0, css->selectionBottomViewHeight(), 0});
    tableView_->setRowHeight(css->selectionCellHeight());
    tableView_->setSectionHeaderHeight(css->tableViewDefaultPlainHeaderViewHeight());
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setTableFooterView(std::make_shared<UIView>());
    tableView_->setSectionIndexBackgroundColor(UIColor::clearColor());
    tableView_->setSectionIndexTrackingBackgroundColor(UIColor::clearColor());
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    root->addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    bottomView_ = std::make_shared<UIView>();
    bottomView_->setBackgroundColor(css->selectionBottomViewBackgroundColor());
    root->addSubview(bottomView_);
    ConstraintBuilder::make(bottomView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(root);
        make.trailing().equalTo(root);
        make.bottom().equalTo(root);
        make.height().equalTo(css->selectionBottomViewHeight());
    });

    bottomViewTopBorderView_ = std::make_shared<UIView>();
    bottomViewTopBorderView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    bottomView_->addSubview(bottomViewTopBorderView_);
    ConstraintBuilder::make(bottomViewTopBorderView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(bottomView_);
        make.trailing().equalTo(bottomView_);
        make.top().equalTo(bottomView_);
        make.height().equalTo(css->lengthOf1px());
    });

    emptyTitleLabel_ = std::make_shared<UILabel>();
    emptyTitleLabel_->setTextColor(css->colorOfLessDarkText());
    emptyTitleLabel_->setFont(css->fontOfH3());
    emptyTitleLabel_->setHidden(true);
    bottomView_->addSubview(emptyTitleLabel_);
    ConstraintBuilder::make(emptyTitleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(bottomView_).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(bottomView_);
    });

    doneButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*doneButton_, *css->selectionDoneButtonBorderColor());
    doneButton_->titleLabel()->setFont(css->fontOfH3());
    std::weak_ptr<ZUNGameListSelectionViewController> weakSelf = self;
    doneButton_->addTarget(self, bindWeak(weakSelf, &ZUNGameListSelectionViewController::doneButtonTouched),
                           UIControlEventTouchUpInside, "done");

    selectedGamesCollectionViewContainerView_ = std::make_shared<UIView>();
    bottomView_->addSubview(selectedGamesCollectionViewContainerView_);
    bottomView_->addSubview(doneButton_);
    ConstraintBuilder::make(doneButton_, [&](ConstraintMaker& make) {
        make.size().equalTo(css->selectionDoneButtonSize());
        make.centerY().equalTo(bottomView_);
        make.trailing().equalTo(bottomView_).offset(-css->lengthOfGlobalLeftRightMargin());
    });
    ConstraintBuilder::make(selectedGamesCollectionViewContainerView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(bottomView_);
        make.top().equalTo(bottomView_);
        make.bottom().equalTo(bottomView_);
        make.trailing().equalTo(ViewAttribute::leading(doneButton_)).offset(-css->selectionDoneButtonLeftMargin());
    });
    selectedGamesCollectionViewMaskLayer_ = CAGradientLayer::layer();
    selectedGamesCollectionViewMaskLayer_->setColors(
        {UIColor::clearColor()->CGColor(), UIColor::blackColor()->CGColor(), UIColor::blackColor()->CGColor(),
         UIColor::clearColor()->CGColor()});
    selectedGamesCollectionViewMaskLayer_->setStartPoint(CGPointMake(0, 0.5));
    selectedGamesCollectionViewMaskLayer_->setEndPoint(CGPointMake(1, 0.5));
    selectedGamesCollectionViewContainerView_->layer()->setMask(selectedGamesCollectionViewMaskLayer_);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(css->selectionSelectedCellSize());
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setSectionInset(css->selectionSelectedSectionInsets());
    layout->setMinimumLineSpacing(css->selectionSelectedCellInnerMargin());
    layout->setMinimumInteritemSpacing(css->selectionSelectedCellInnerMargin());
    selectedGamesCollectionView_ = std::make_shared<UICollectionView>(CGRectZero, layout);
    selectedGamesCollectionView_->setScrollsToTop(false);
    selectedGamesCollectionView_->setBackgroundColor(UIColor::clearColor());
    selectedGamesCollectionView_->setShowsHorizontalScrollIndicator(false);
    selectedGamesCollectionView_->setShowsVerticalScrollIndicator(false);
    selectedGamesCollectionView_->setAlwaysBounceHorizontal(true);
    selectedGamesCollectionView_->registerClass<ZUNGameListSelectionSelectedCollectionViewCell>(kStripIdentifier);
    selectedGamesCollectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    selectedGamesCollectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    selectedGamesCollectionViewContainerView_->addSubview(selectedGamesCollectionView_);
    ConstraintBuilder::make(selectedGamesCollectionView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(selectedGamesCollectionViewContainerView_);
    });

    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), root,
                                                 std::static_pointer_cast<ZUNLoadingViewDelegate>(self));

    selectedIndexPaths_.clear();
    selectedGames_.clear();
    viewUserInteractionDisabled_ = false;
}

void ZUNGameListSelectionViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    if (bottomView_) bottomView_->layoutIfNeeded();
    updateSelectedCollectionViewMaskLayer();
}

// MARK: - Loading

void ZUNGameListSelectionViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    auto manager = ZUNHTTPInterfaceManager::manager();
    std::weak_ptr<ZUNLoadingView> placeholder = loadingView_;
    manager->loadingStart = bindWeak(placeholder, &ZUNLoadingView::show);
    manager->loadingEnd = bindWeak(placeholder, &ZUNLoadingView::hide);
    auto picker = self<ZUNGameListSelectionViewController>();
    manager->gamesWithSuccess(
        [picker](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            // An answer whose "games" cannot be read gives no games.
            Games games;
            if (response) {
                games = JSONAdapter::modelsOfClass<ZUNBaseGameModel>(response->objectForKey("games")).value_or(Games{});
            }
            picker->setGames(games);
            picker->tableView_->reloadData();
            picker->updateButtonAndEmptyLabel();
            picker->loadingView_->hide();
        },
        [picker](const auto&) {
            picker->updateButtonAndEmptyLabel();
            picker->loadingView_->failed();
        });
    emptyTitleLabel_->setText(emptyTitle_);
    updateButtonAndEmptyLabel();
}

void ZUNGameListSelectionViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    setupUI();
}

// MARK: - Sections and picks

std::string ZUNGameListSelectionViewController::sectionTitleForData(const ZUNBaseGameModel& game) {
    if (!game.namePinyin || game.namePinyin->empty()) return kOtherIndexTitle;
    const char first = (*game.namePinyin)[0];
    // A byte above 0x7F starts a character outside ASCII: never a Latin capital.
    const char upper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
    if (upper >= 'A' && upper <= 'Z') return std::string(1, upper);
    return kOtherIndexTitle;
}

std::string ZUNGameListSelectionViewController::sectionTitle(NSInteger section) const {
    if (!data_ || section < 0 || section >= static_cast<NSInteger>(data_->size())) return {};
    const auto& games = (*data_)[static_cast<std::size_t>(section)];
    return games.empty() || !games.front() ? std::string() : sectionTitleForData(*games.front());
}

void ZUNGameListSelectionViewController::setGames(const Games& games) {
    ZUN_ASSERT_MAIN_THREAD();
    data_.reset();
    selectedIndexPaths_.clear();
    selectedGames_.clear();
    Games sorted;
    for (const auto& game : games) {
        if (game) sorted.push_back(game);
    }
    if (!sorted.empty()) {
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            const auto left = sectionTitleForData(*a);
            const auto right = sectionTitleForData(*b);
            if (left != right) return left < right;
            return pinyinLess(a->namePinyin, b->namePinyin);
        });
        std::vector<Games> sections;
        std::string current;
        for (const auto& game : sorted) {
            const auto letter = sectionTitleForData(*game);
            if (sections.empty() || letter != current) {
                sections.emplace_back();
                current = letter;
            }
            sections.back().push_back(game);
        }
        data_ = std::move(sections);
        updateSelectedGames();
    }
    if (tableView_) tableView_->reloadData();
    if (selectedGamesCollectionView_) selectedGamesCollectionView_->reloadData();
}

void ZUNGameListSelectionViewController::updateSelectedGames() {
    if (!data_) return;
    for (const auto& code : preSelectedGameCodes_) {
        const bool taken = std::any_of(selectedGames_.begin(), selectedGames_.end(),
                                       [&code](const auto& game) { return game->identifier == code; });
        if (taken) continue;
        bool found = false;
        for (std::size_t section = 0; section < data_->size() && !found; ++section) {
            const auto& games = (*data_)[section];
            for (std::size_t row = 0; row < games.size(); ++row) {
                if (games[row]->identifier == code) {
                    selectedGames_.push_back(games[row]);
                    selectedIndexPaths_.push_back(
                        NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), static_cast<NSInteger>(section)));
                    found = true;
                    break;
                }
            }
        }
    }
}

std::optional<std::size_t> ZUNGameListSelectionViewController::indexOfSelectedIndexPath(NSIndexPath indexPath) const {
    const auto it = std::find(selectedIndexPaths_.begin(), selectedIndexPaths_.end(), indexPath);
    if (it == selectedIndexPaths_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - selectedIndexPaths_.begin());
}

void ZUNGameListSelectionViewController::removeSelectionAtIndex(std::size_t index) {
    selectedGames_.erase(selectedGames_.begin() + static_cast<std::ptrdiff_t>(index));
    selectedIndexPaths_.erase(selectedIndexPaths_.begin() + static_cast<std::ptrdiff_t>(index));
    selectedGamesCollectionView_->deleteItemsAtIndexPaths(
        {NSIndexPath::indexPathForItem(static_cast<NSInteger>(index), 0)});
}

void ZUNGameListSelectionViewController::updateGameListCellAtIndexPath(NSIndexPath indexPath) {
    const bool checked = indexOfSelectedIndexPath(indexPath).has_value();
    if (auto cell = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
            tableView_->cellForRowAtIndexPath(indexPath))) {
        cell->animateCheckState(checked);
    } else {
        tableView_->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
    }
}

// MARK: - The bar

void ZUNGameListSelectionViewController::updateButtonAndEmptyLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    emptyTitleLabel_->setHidden(!selectedGames_.empty());
    auto fade = CATransition::animation();
    fade->type = kCATransitionFade;
    fade->duration = kHintFadeDuration;
    emptyTitleLabel_->layer()->addAnimation(fade, kCATransition);
    doneButton_->setTitle(doneTitle(selectedGames_.size()), UIControlStateNormal);
    doneButton_->setEnabled(data_ && !data_->empty());
}

void ZUNGameListSelectionViewController::updateSelectedCollectionViewMaskLayer() {
    if (!selectedGamesCollectionView_ || !selectedGamesCollectionViewMaskLayer_) return;
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    const auto& strip = *selectedGamesCollectionView_;
    const UIEdgeInsets insets = strip.contentInset();
    const CGFloat hidden =
        strip.contentSize().width + insets.left + insets.right - (strip.contentOffset().x + strip.bounds().size.width);
    const CGFloat fade = std::max<CGFloat>(std::min<CGFloat>(hidden, css->selectionSelectedGradientLength()), 0);
    const CGRect container = selectedGamesCollectionViewContainerView_->bounds();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    selectedGamesCollectionViewMaskLayer_->setFrame(container);
    const double end = container.size.width > 0 ? 1 - fade / container.size.width : 1;
    selectedGamesCollectionViewMaskLayer_->setLocations({0, 0, end, 1});
    CATransaction::commit();
}

void ZUNGameListSelectionViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (&scrollView == selectedGamesCollectionView_.get()) updateSelectedCollectionViewMaskLayer();
}

// MARK: - Finishing

void ZUNGameListSelectionViewController::setViewUserInteractionDisabled(bool disabled) {
    viewUserInteractionDisabled_ = disabled;
    for (const auto& cell : tableView_->visibleCells()) cell->setUserInteractionEnabled(!disabled);
    for (const auto& cell : selectedGamesCollectionView_->visibleCells()) cell->setUserInteractionEnabled(!disabled);
    doneButton_->setHidden(disabled);
}

void ZUNGameListSelectionViewController::doneButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto spinner =
        std::make_shared<ZUNSpinningAnimationView>(doneButton_->convertRect(doneButton_->bounds(), bottomView_),
                                                   css->colorOfDarkerText(), UIColor::clearColor(), kSpinnerStyle);
    bottomView_->addSubview(spinner);
    setViewUserInteractionDisabled(true);
    auto picker = self<ZUNGameListSelectionViewController>();
    spinner->startSpinWithCompletionBlock([picker, spinner] {
        // The caller reports once; a second report is ignored.
        auto reported = std::make_shared<bool>(false);
        auto completion = [picker, spinner, reported](bool success) {
            if (*reported) return;
            *reported = true;
            if (success) {
                spinner->endSpinShowTickThenHideWithCompletionBlock([picker, spinner] {
                    spinner->removeFromSuperview();
                    picker->goBack();
                });
            } else {
                spinner->endSpinWithCompletionBlock([picker, spinner] {
                    spinner->removeFromSuperview();
                    picker->setViewUserInteractionDisabled(false);
                });
            }
        };
        if (picker->selectionDoneBlock_) {
            picker->selectionDoneBlock_(picker->selectedGames_, completion);
        } else {
            completion(true);
        }
    });
}

// MARK: - Table

NSInteger ZUNGameListSelectionViewController::numberOfSectionsInTableView(UITableView&) {
    return data_ ? static_cast<NSInteger>(data_->size()) : 0;
}

NSInteger ZUNGameListSelectionViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (!data_ || section < 0 || section >= static_cast<NSInteger>(data_->size())) return 0;
    return static_cast<NSInteger>((*data_)[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<UITableViewCell> ZUNGameListSelectionViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNGameListSelectionTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kRowIdentifier, indexPath));
    const auto& game = (*data_)[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    cell->setData(game, indexOfSelectedIndexPath(indexPath).has_value());
    cell->setUserInteractionEnabled(!viewUserInteractionDisabled_);
    return cell;
}

std::vector<std::string> ZUNGameListSelectionViewController::sectionIndexTitlesForTableView(UITableView&) {
    std::vector<std::string> titles;
    if (!data_) return titles;
    for (std::size_t section = 0; section < data_->size(); ++section)
        titles.push_back(sectionTitle(static_cast<NSInteger>(section)));
    return titles;
}

NSInteger ZUNGameListSelectionViewController::sectionForSectionIndexTitle(UITableView& tableView,
                                                                          const std::string& title, NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_toastSectionTitle(tableView, title);
    return index;
}

std::shared_ptr<UIView> ZUNGameListSelectionViewController::viewForHeaderInSection(UITableView& tableView,
                                                                                   NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = std::dynamic_pointer_cast<ZUNTableViewDefaultPlainSectionHeaderView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier));
    if (!header) header = std::make_shared<ZUNTableViewDefaultPlainSectionHeaderView>(kHeaderIdentifier);
    header->titleLabel()->setText(sectionTitle(section));
    return header;
}

void ZUNGameListSelectionViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data_) return;
    if (const auto index = indexOfSelectedIndexPath(indexPath)) {
        removeSelectionAtIndex(*index);
    } else {
        selectedGames_.push_back(
            (*data_)[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
        selectedIndexPaths_.push_back(indexPath);
        const auto item = NSIndexPath::indexPathForItem(static_cast<NSInteger>(selectedGames_.size()) - 1, 0);
        selectedGamesCollectionView_->insertItemsAtIndexPaths({item});
        selectedGamesCollectionView_->scrollToItemAtIndexPath(item, UICollectionViewScrollPositionRight, true);
    }
    updateButtonAndEmptyLabel();
    tableView.deselectRowAtIndexPath(indexPath, true);
    updateGameListCellAtIndexPath(indexPath);
}

// MARK: - Strip

NSInteger ZUNGameListSelectionViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return 1;
}

NSInteger ZUNGameListSelectionViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(selectedGames_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNGameListSelectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNGameListSelectionSelectedCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kStripIdentifier, indexPath));
    auto game = selectedGames_[static_cast<std::size_t>(indexPath.item())];
    cell->setData(game);
    cell->setUserInteractionEnabled(!viewUserInteractionDisabled_);
    std::weak_ptr<ZUNGameListSelectionViewController> weakSelf = self<ZUNGameListSelectionViewController>();
    std::weak_ptr<ZUNBaseGameModel> weakGame = game;
    cell->deleteBlock = [weakSelf, weakGame] {
        auto picker = weakSelf.lock();
        auto picked = weakGame.lock();
        if (!picker || !picked) return;
        const auto it = std::find(picker->selectedGames_.begin(), picker->selectedGames_.end(), picked);
        if (it == picker->selectedGames_.end()) return;
        const auto index = static_cast<std::size_t>(it - picker->selectedGames_.begin());
        const NSIndexPath row = picker->selectedIndexPaths_[index];
        picker->removeSelectionAtIndex(index);
        picker->updateGameListCellAtIndexPath(row);
        picker->updateButtonAndEmptyLabel();
    };
    return cell;
}
