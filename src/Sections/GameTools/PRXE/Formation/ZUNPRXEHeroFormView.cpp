#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeaderView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNSingleLineLabel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESlotImages.h"

namespace {

constexpr long kPRXEColumns = ZUNPRXEHeroFormModel::kColumnCount;
constexpr long kPRXESlots = ZUNPRXEHeroFormModel::kPositionCount;
const char* const kPRXECampTitles[] = {"大\n营", "中\n军", "前\n锋"};

// The first entry of the list whose "pos" reads as the position.
const Json* prxeEntryAtPosition(const Json& lineup, long position) {
    for (const auto& entry : lineup) {
        if (ZUNHeroFormModel::positionOfEntry(entry) == position) return &entry;
    }
    return nullptr;
}

CGSize prxeSizeOf(const std::shared_ptr<UIImage>& image) {
    return image ? image->size() : CGSizeZero;
}

std::optional<std::int64_t> prxeIdentifierOf(const std::shared_ptr<NSObject>& record) {
    if (auto general = std::dynamic_pointer_cast<ZUNPRXEGeneralModel>(record)) return general->identifier;
    if (auto skill = std::dynamic_pointer_cast<ZUNPRXESkillModel>(record)) return skill->identifier;
    return std::nullopt;
}

// An "id" text names the record when it is the identifier's decimal text, a
// number when its integer value is the identifier.
bool prxeEntryNamesRecord(const Json& entry, std::int64_t identifier) {
    if (!entry.is_object()) return false;
    const auto found = entry.find("id");
    if (found == entry.end()) return false;
    if (found->is_string()) return found->get<std::string>() == std::to_string(identifier);
    if (JsonNumber::isNumber(*found)) return JsonNumber::integerValue(*found) == identifier;
    return false;
}

}  // namespace

ZUNPRXEHeroFormView::ZUNPRXEHeroFormView(PassKey<ZUNPRXEHeroFormView>, CGRect frame) : UIView(frame) {}

ZUNPRXEHeroFormView::~ZUNPRXEHeroFormView() = default;

std::shared_ptr<ZUNPRXEHeroFormView> ZUNPRXEHeroFormView::initWithFrame(CGRect frame) {
    if (frame.size.width != frame.size.height) return nullptr;
    auto view = std::make_shared<ZUNPRXEHeroFormView>(PassKey<ZUNPRXEHeroFormView>(), frame);
    view->createComponents();
    return view;
}

void ZUNPRXEHeroFormView::createComponents() {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    seperatorWidth_ = css->lengthOfHorizontalSpacing4();
    animateToBlur_ = true;
    for (long i = 0; i < kPRXESlots; ++i) {
        auto background = std::make_shared<UIImageView>(CGRectZero);
        if (i % kPRXEColumns == 0) background->setImage(ZUNPRXEGeneralSlotDefaultImage());
        addSubview(background);
        backgroundImageViews_.push_back(std::move(background));
    }
    setSubviewFrameToGrid();
    for (long row = 0; row < ZUNPRXEHeroFormModel::kRowCount; ++row) {
        auto title = ZUNSingleLineLabel::initWithFrame(campLabelframeForIndex(row));
        title->setText(kPRXECampTitles[row]);
        title->setClipsToBounds(true);
        addSubview(title);
        campPositionLabels_.push_back(std::move(title));
    }
}

void ZUNPRXEHeroFormView::createHeroHeaderViews() {
    if (!heroHeaderViews_.empty()) return;
    const std::weak_ptr<ZUNPRXEHeroFormView> weakSelf = self<ZUNPRXEHeroFormView>();
    for (long i = 0; i < kPRXESlots; ++i) {
        std::shared_ptr<ZUNPRXEHeaderView> slot;
        if (i % kPRXEColumns == 0) {
            slot = ZUNPRXEHeroHeaderView::initWithFrame(CGRectZero);
        } else {
            slot = ZUNPRXESkillHeaderView::initWithFrame(CGRectZero);
        }
        addSubview(slot);
        slot->addTarget(
            shared_from_this(),
            [weakSelf](const std::shared_ptr<UIControl>& sender) {
                auto strong = weakSelf.lock();
                auto tapped = std::dynamic_pointer_cast<ZUNPRXEHeaderView>(sender);
                if (strong && tapped) strong->touchHeroHeaderView(tapped);
            },
            UIControlEventTouchUpInside);
        slot->animateToBlurryImage = animateToBlur_;
        slot->setUserInteractionEnabled(true);
        slot->setAlpha(1);
        heroHeaderViews_.push_back(std::move(slot));
    }
}

void ZUNPRXEHeroFormView::setHeroFormModel(std::shared_ptr<ZUNHeroFormModel> heroFormModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroFormModel_ = std::move(heroFormModel);
    setupUI();
}

void ZUNPRXEHeroFormView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!heroFormModel_) return;
    createHeroHeaderViews();
    const std::uint64_t generation = ++fillGeneration_;
    const std::weak_ptr<ZUNPRXEHeroFormView> weakSelf = self<ZUNPRXEHeroFormView>();
    const Json& lineup = heroFormModel_->lineup();
    for (long i = 0; i < kPRXESlots; ++i) {
        const auto& slot = heroHeaderViews_[static_cast<std::size_t>(i)];
        const Json* entry = prxeEntryAtPosition(lineup, i + 1);
        const std::weak_ptr<ZUNPRXEHeaderView> weakSlot = slot;
        auto deliver = [weakSelf, weakSlot, generation](std::shared_ptr<NSObject> record) {
            auto strong = weakSelf.lock();
            auto view = weakSlot.lock();
            if (!strong || !view || strong->fillGeneration_ != generation) return;
            view->setModel(std::move(record));
        };
        if (i % kPRXEColumns != 0) {
            slot->setName(getDefaultSkillNameAtIndex(i));
            const auto identifier = entry ? ZUNPRXEHeroFormModel::integerIdOfEntry(*entry) : std::nullopt;
            if (identifier) {
                ZUNPRXEGeneralModel::fetchSkillById(
                    *identifier, [deliver](std::shared_ptr<ZUNPRXESkillModel> skill) { deliver(std::move(skill)); });
            } else {
                slot->setModel(nullptr);
            }
        } else if (entry && entry->is_object() && entry->contains("id")) {
            ZUNPRXEGeneralModel::fetchHeroById((*entry)["id"], [deliver](std::shared_ptr<ZUNPRXEGeneralModel> general) {
                deliver(std::move(general));
            });
        } else {
            slot->setModel(nullptr);
        }
    }
    setSubviewFrameToGrid();
}

void ZUNPRXEHeroFormView::setSeperatorWidth(CGFloat width) {
    seperatorWidth_ = width;
    setNeedsLayout();
}

std::string ZUNPRXEHeroFormView::getDefaultSkillNameAtIndex(long index) {
    static const char* const kNumbers[] = {"一", "二", "三"};
    const long column = ((index % kPRXEColumns) + kPRXEColumns) % kPRXEColumns;
    if (column == 0) return std::string();
    return std::string("战法") + kNumbers[column - 1];
}

CGRect ZUNPRXEHeroFormView::frameForIndex(long index) const {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGSize general = prxeSizeOf(ZUNPRXEGeneralSlotDefaultImage());
    const CGSize skill = prxeSizeOf(ZUNPRXESkillSlotDefaultImage());
    const CGFloat H = general.width, S = skill.width;
    const CGFloat W = css->campLabelWidth() + css->heroImageViewToCampLabel();
    const long row = index / kPRXEColumns, column = index % kPRXEColumns;
    const CGFloat y = row * (H + seperatorWidth_);
    if (column == 0) return CGRectMake(W, y, H, H);
    const CGFloat x = W + H + css->skillImageViewToHeroImageView() + (column - 1) * (S + css->skillImageViewBetween());
    return CGRectMake(x, y, S, H);
}

CGRect ZUNPRXEHeroFormView::campLabelframeForIndex(long row) const {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGFloat H = prxeSizeOf(ZUNPRXEGeneralSlotDefaultImage()).width;
    return CGRectMake(0, row * (H + seperatorWidth_), css->campLabelWidth(), H);
}

void ZUNPRXEHeroFormView::setSubviewFrameToGrid() {
    for (std::size_t i = 0; i < backgroundImageViews_.size(); ++i) {
        const CGRect frame = frameForIndex(static_cast<long>(i));
        backgroundImageViews_[i]->setFrame(frame);
        if (i < heroHeaderViews_.size()) heroHeaderViews_[i]->setFrame(frame);
    }
}

void ZUNPRXEHeroFormView::layoutSubviews() {
    UIView::layoutSubviews();
    setSubviewFrameToGrid();
    for (std::size_t row = 0; row < campPositionLabels_.size(); ++row) {
        campPositionLabels_[row]->setFrame(campLabelframeForIndex(static_cast<long>(row)));
    }
}

void ZUNPRXEHeroFormView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UIView::setBackgroundColor(color);
    for (const auto& title : campPositionLabels_) title->setBackgroundColor(color);
    for (const auto& slot : heroHeaderViews_) slot->setBackgroundColor(color);
}

void ZUNPRXEHeroFormView::touchHeroHeaderView(const std::shared_ptr<ZUNPRXEHeaderView>& headerView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!touchHeroBlock_) return;
    std::int64_t position = -1;
    const auto identifier = headerView ? prxeIdentifierOf(headerView->model()) : std::nullopt;
    if (identifier && heroFormModel_) {
        for (const auto& entry : heroFormModel_->lineup()) {
            if (!prxeEntryNamesRecord(entry, *identifier)) continue;
            position = ZUNHeroFormModel::positionOfEntry(entry).value_or(-1);
            break;
        }
    }
    touchHeroBlock_(position);
}
