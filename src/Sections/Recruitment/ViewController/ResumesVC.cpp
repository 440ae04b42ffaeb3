#include "Sections/Recruitment/ViewController/ResumesVC.h"

#include <algorithm>
#include <tuple>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kActionCell = "ActionCell";
constexpr const char* kResumeCell = "ResumeCell";
constexpr std::int64_t kSocialRecruit = 1;
constexpr int kFailureTipType = 3;

std::shared_ptr<UILabel> resumeBadge() {
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::whiteColor());
    label->setFont(HRResource::share()->smallFont);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->layer()->setCornerRadius(3);
    label->setClipsToBounds(true);
    return label;
}

// The range of the first match of part in text, in UTF-16 units.
std::optional<NSRange> firstUTF16Range(const std::string& text, const std::string& part) {
    const auto found = text.find(part);
    if (found == std::string::npos) return std::nullopt;
    return NSMakeRange(utf16FromUTF8(text.substr(0, found)).size(), utf16FromUTF8(part).size());
}

}  // namespace

ResumeCell::ResumeCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    artLabel_ = resumeBadge();
    artLabel_->setText("美");
    artLabel_->setBackgroundColor(HRResource::share()->artLabelColor());
    artLabel_->setHidden(true);
    contentView()->addSubview(artLabel_);
    recruitTypeLabel_ = resumeBadge();
    recruitTypeLabel_->setHidden(true);
    contentView()->addSubview(recruitTypeLabel_);
}

void ResumeCell::setRecruitType(std::int64_t recruitType) {
    recruitType_ = recruitType;
    if (recruitType == 0 || recruitType == 1) {
        recruitTypeLabel_->setText(recruitType == 0 ? "校招" : "社招");
        recruitTypeLabel_->setBackgroundColor(recruitType == 0 ? HRResource::red(146, 194, 42, 1)
                                                               : HRResource::red(0, 133, 249, 1));
        recruitTypeLabel_->setHidden(false);
    } else {
        recruitTypeLabel_->setHidden(true);
    }
    setNeedsLayout();
}

void ResumeCell::setIsArt(bool isArt) {
    isArt_ = isArt;
    artLabel_->setHidden(!isArt);
    setNeedsLayout();
}

void ResumeCell::layoutSubviews() {
    ItemCell::layoutSubviews();
    contentView()->setFrame(bounds());
    const CGSize content = contentView()->bounds().size;
    double x = content.width - 3;
    if (const auto& accessory = accessoryView()) x -= accessory->frame().size.width + 3;
    const double y = (content.height - 23) / 2;
    // The recruit-type resumeBadge is laid out zero wide: the list shows one kind at a time.
    recruitTypeLabel_->setFrame(CGRectMake(x, y, 0, 23));
    double titleLimit = x;
    if (isArt_) {
        artLabel_->setFrame(CGRectMake(x - 28, y, 23, 23));
        artLabel_->setHidden(false);
        titleLimit = x - 28;
    } else {
        artLabel_->setHidden(true);
    }
    const auto title = textLabel();
    CGRect titleFrame = title->frame();
    double maxWidth = titleLimit - titleFrame.origin.x - 5 - (isArt_ ? 0 : 23);
    titleFrame.size.width = std::min<double>(titleFrame.size.width, std::max(0.0, maxWidth));
    const auto title16 = title->attributedText();
    if ((title->text() && !title->text()->empty()) || (title16 && title16->length() > 0)) titleFrame.origin.y -= 5;
    title->setFrame(titleFrame);
    if (const auto& accessory = accessoryView()) {
        CGRect frame = accessory->frame();
        frame.origin.x = bounds().size.width - frame.size.width;
        accessory->setFrame(frame);
    }
}

void ResumesVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    const auto self = NSObject::self<ResumesVC>();
    AppInfo::share()->setResumesVC(self);
    const auto theme = HRResource::share();
    view()->setBackgroundColor(theme->viewBackgroundColor());
    if (auto navigation = navigationController()) {
        if (auto bar = navigation->navigationBar()) bar->setTranslucent(false);
    }
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    view()->addSubview(noDataTips_);

    std::tie(tableView_, refreshControl_) = addRefreshingTable(self);

    tipsLabel_ = std::make_shared<UILabel>();
    tipsLabel_->setFont(theme->font);
    tipsLabel_->setTextColor(UIColor::orangeColor());
    tipsLabel_->setTextAlignment(NSTextAlignmentCenter);
    tipsLabel_->setBackgroundColor(UIColor::clearColor());
    tipsLabel_->setText(kTipsText);
    tipsLabel_->setHidden(true);
    view()->addSubview(tipsLabel_);

    socialMax_ = PersonalInts::kDefaultSocialMax;
    campusArtMax_ = PersonalInts::kDefaultCampusArtMax;
    campusOtherMax_ = PersonalInts::kDefaultCampusOtherMax;
    recruitType = kSocialRecruit;
    type = 0;
    resumes_.clear();
    ints_ = PersonalInts::share();
    refresh();
    buildSegmentedControl();
}

void ResumesVC::buildSegmentedControl() {
    const auto navigation = navigationController();
    if (!navigation || !navigation->navigationBar()) return;
    seg_ = makeTitleSegments({"社会招聘", "校园招聘"}, navigation->navigationBar()->frame());
    const std::weak_ptr<ResumesVC> weak = NSObject::self<ResumesVC>();
    seg_->addTarget(NSObject::self<ResumesVC>(), bindWeak(weak, &ResumesVC::onSegmentChanged),
                    UIControlEventValueChanged);
    navigationItem()->setTitleView(seg_);
}

void ResumesVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (tipsLabel_ && !tipsLabel_->isHidden()) {
        tipsLabel_->setFrame(CGRectMake(0, 0, size.width, 25));
        tableView_->setFrame(CGRectMake(0, 25, size.width, size.height - 25));
    } else if (tableView_) {
        if (tipsLabel_) tipsLabel_->setFrame(CGRectZero);
        tableView_->setFrame(view()->bounds());
    }
    if (noDataTips_) noDataTips_->setFrame(view()->bounds());
}

void ResumesVC::refresh() {
    ZUN_ASSERT_MAIN_THREAD();
    load(true);
}

void ResumesVC::onRefreshControlValueChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    load(false);
}

void ResumesVC::load(bool withHUD) {
    if (!ints_) ints_ = PersonalInts::share();
    if (withHUD && !ZUNProgressHUD::isVisible()) ZUNProgressHUD::show();
    const std::weak_ptr<ResumesVC> weak = NSObject::self<ResumesVC>();
    ints_->getResumeListWithRecruitType(
        recruitType, type, -1,
        [weak, withHUD](const Resumes& resumes, std::int64_t socialMax, std::int64_t campusArtMax,
                        std::int64_t campusOtherMax, std::int64_t, const PersonalInts::Message&) {
            if (withHUD) ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (withHUD) {
                screen->resumes_.clear();
                if (resumes) screen->resumes_ = *resumes;
                screen->storeLimits(socialMax, campusArtMax, campusOtherMax);
                screen->tableView_->reloadData();
                return;
            }
            if (screen->refreshControl_) screen->refreshControl_->endRefreshing();
            screen->storeLimits(socialMax, campusArtMax, campusOtherMax);
            // A pull that finds nothing keeps the rows shown so far.
            if (!resumes) return;
            screen->resumes_ = *resumes;
            screen->tableView_->reloadData();
        });
}

void ResumesVC::storeLimits(std::int64_t socialMax, std::int64_t campusArtMax, std::int64_t campusOtherMax) {
    socialMax_ = socialMax;
    campusArtMax_ = campusArtMax;
    campusOtherMax_ = campusOtherMax;
}

void ResumesVC::onSegmentChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool campus = seg_ && seg_->selectedSegmentIndex() == 1;
    recruitType = campus ? 0 : kSocialRecruit;
    tipsLabel_->setHidden(!campus);
    view()->setNeedsLayout();
    type = 0;
    refresh();
}

NSInteger ResumesVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    if (noDataTips_) noDataTips_->setHidden(!resumes_.empty());
    return section == 0 ? 1 : static_cast<NSInteger>(resumes_.size());
}

std::shared_ptr<UIView> ResumesVC::viewForHeaderInSection(UITableView&, NSInteger) {
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> ResumesVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    const auto theme = HRResource::share();
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<ItemCell>(tableView.dequeueReusableCellWithIdentifier(kActionCell));
        if (!cell) {
            cell = std::make_shared<ItemCell>(UITableViewCellStyleDefault, kActionCell);
            cell->showDisclosure = true;
            cell->setBackgroundColor(UIColor::whiteColor());
            cell->contentView()->setBackgroundColor(UIColor::whiteColor());
        }
        cell->textLabel()->setText("创建简历");
        cell->imageView()->setImage(UIImage::imageNamed("xinjian"));
        cell->topLine()->setHidden(false);
        cell->bottomLine()->setHidden(false);
        cell->isFirstRow = true;
        cell->isLastRow = true;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ResumeCell>(tableView.dequeueReusableCellWithIdentifier(kResumeCell));
    if (!cell) {
        cell = std::make_shared<ResumeCell>(UITableViewCellStyleSubtitle, kResumeCell);
        cell->setBackgroundColor(UIColor::whiteColor());
        cell->contentView()->setBackgroundColor(UIColor::whiteColor());
        cell->setAccessoryView(std::make_shared<UIImageView>(CGRectMake(0, 0, 19, 34)));
        std::static_pointer_cast<UIImageView>(cell->accessoryView())
            ->setImage(UIImage::imageNamed("todo_list_slide_flag"));
    }
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= resumes_.size()) return cell;
    const auto& resume = *resumes_[row];
    cell->setRecruitType(resume.recruitType);
    cell->setIsArt(resume.type == kArtResume);

    const auto title = cell->textLabel();
    title->setFont(theme->lagerFont);
    title->setTextColor(HRResource::red(157, 157, 157, 1));
    auto titleText = std::make_shared<NSMutableAttributedString>(NSAttributedString(
        resume.resumeName, {{NSFontAttributeName, NSAttributeValue(theme->lagerFont)},
                            {NSForegroundColorAttributeName, NSAttributeValue(HRResource::red(157, 157, 157, 1))}}));
    if (const auto name = firstUTF16Range(resume.resumeName, resume.resumeName); name && name->length > 0) {
        titleText->addAttribute(NSForegroundColorAttributeName, NSAttributeValue(UIColor::blackColor()), *name);
    }
    title->setAttributedText(titleText);

    const auto detail = cell->detailTextLabel();
    detail->setFont(theme->smallFont);
    detail->setTextColor(HRResource::red(153, 153, 153, 1));
    detail->setNumberOfLines(0);
    // The value carries a leading blank so that its first match is the value, not the label.
    const std::string complete = resume.isComplet ? " 是" : " 否";
    const std::string updated = Functions::dateStringFromLongLongTime(resume.updateTime, "yyyy-MM-dd HH:mm");
    const std::string text =
        "是否完整:" + complete + "\n更新时间:" + updated.substr(0, std::min<size_t>(10, updated.size()));
    auto detailText = std::make_shared<NSMutableAttributedString>(NSAttributedString(
        text, {{NSFontAttributeName, NSAttributeValue(theme->smallFont)},
               {NSForegroundColorAttributeName, NSAttributeValue(HRResource::red(153, 153, 153, 1))}}));
    if (const auto value = firstUTF16Range(text, complete)) {
        detailText->addAttribute(NSForegroundColorAttributeName, NSAttributeValue(HRResource::red(102, 102, 102, 1)),
                                 *value);
    }
    detail->setAttributedText(detailText);

    cell->topLine()->setHidden(indexPath.row != 0);
    cell->bottomLine()->setHidden(false);
    cell->isFirstRow = indexPath.row == 0;
    cell->isLastRow = row + 1 == resumes_.size();
    cell->setNeedsLayout();
    return cell;
}

void ResumesVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        createResume();
        return;
    }
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= resumes_.size()) return;
    auto preview = RecruitmentScreenLinks::resumePreview(resumes_[row]);
    if (auto navigation = navigationController()) navigation->pushViewController(preview, true);
}

void ResumesVC::showFailure(const std::string& text) const {
    HRTipsView::showTips(text, std::nullopt, kFailureTipType);
}

std::int64_t ResumesVC::countOfType(std::int64_t resumeType) const {
    return std::count_if(resumes_.begin(), resumes_.end(),
                         [resumeType](const auto& resume) { return resume && resume->type == resumeType; });
}

void ResumesVC::createResume() {
    std::vector<std::string> templates;
    if (recruitType == kSocialRecruit) {
        if (static_cast<std::int64_t>(resumes_.size()) >= socialMax_) {
            showFailure("社招简历不能超过" + std::to_string(socialMax_) + "份");
            return;
        }
        templates = {"社招非美术类模板", "社招美术类模板"};
    } else {
        templates = {"校招非美术类模板", "校招美术类模板"};
    }
    const std::weak_ptr<ResumesVC> weak = NSObject::self<ResumesVC>();
    HRListView::showItems(templates, "创建简历使用的模板", bindWeak(weak, &ResumesVC::chooseTemplate));
}

void ResumesVC::chooseTemplate(long index) {
    if (index != 0 && index != 1) return;
    if (recruitType != kSocialRecruit) {
        if (index == 0 && countOfType(kNonArtResume) >= campusOtherMax_) {
            showFailure("校招非美术简历不能超过" + std::to_string(campusOtherMax_) + "份");
            return;
        }
        if (index == 1 && countOfType(kArtResume) >= campusArtMax_) {
            showFailure("校招美术简历不能超过" + std::to_string(campusArtMax_) + "份");
            return;
        }
    }
    auto guide = RecruitmentScreenLinks::instruction(recruitType, index + 1);
    if (auto navigation = navigationController()) navigation->pushViewController(guide, true);
}

void ResumesVC::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style != UITableViewCellEditingStyleDelete || indexPath.section != 1) return;
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= resumes_.size()) return;
    deleteResume(resumes_[row]);
}

void ResumesVC::deleteResume(const std::shared_ptr<ResumeInfoObj>& resume) {
    ZUNProgressHUD::show();
    const std::weak_ptr<ResumesVC> weak = NSObject::self<ResumesVC>();
    const std::int64_t Id = resume->Id;
    ints_->deleteResumeById(
        Id, resume->recruitType, resume->type, [weak, Id](bool success, const PersonalInts::Message& message) {
            ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (!success) {
                screen->showFailure(message.value_or(""));
                return;
            }
            // The rows may have been reloaded since the swipe: find the resume by its id.
            auto& rows = screen->resumes_;
            const auto found =
                std::find_if(rows.begin(), rows.end(), [Id](const auto& resume) { return resume && resume->Id == Id; });
            if (found == rows.end()) return;
            const auto row = static_cast<NSInteger>(found - rows.begin());
            rows.erase(found);
            screen->tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(row, 1)},
                                                       UITableViewRowAnimationAutomatic);
        });
}
