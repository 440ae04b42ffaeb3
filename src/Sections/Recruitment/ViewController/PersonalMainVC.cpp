#include "Sections/Recruitment/ViewController/PersonalMainVC.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/ViewController/ApplicationsVC.h"
#include "Sections/Recruitment/ViewController/CollectionsVC.h"
#include "Sections/Recruitment/ViewController/ResumesVC.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"

namespace {

constexpr const char* kPersonalMainCell = "PersonalMainCell";
constexpr std::int32_t kPassportBound = 2;

enum class PersonalDestination { Resumes, Applications, Collections, MyInfo, Passport, Feedback };

struct PersonalRow {
    NSInteger section;
    NSInteger row;
    const char* text;
    const char* lockpipImage;
    const char* image;  // other hosts; none for the passport row
    PersonalDestination destination;
};

constexpr PersonalRow kPersonalRows[] = {
    {0, 0, "我的简历", "lockpip_wodejianli", "jianli", PersonalDestination::Resumes},
    {1, 0, "我的投递", "lockpip_wodetoudi", "wodetoudi", PersonalDestination::Applications},
    {1, 1, "我的收藏", "lockpip_wodeshoucang", "wodeshoucang", PersonalDestination::Collections},
    {2, 0, "我的信息", "lockpip_gerenxinxi", "wodejianli", PersonalDestination::MyInfo},
    {2, 1, "通行证", "lockpip_zhaopinzhanghao", nullptr, PersonalDestination::Passport},
    {3, 0, "反馈意见", "lockpip_yijianfankui", "fankui", PersonalDestination::Feedback},
};

const PersonalRow* personalRowAt(NSIndexPath indexPath) {
    for (const auto& row : kPersonalRows) {
        if (row.section == indexPath.section && row.row == indexPath.row) return &row;
    }
    return nullptr;
}

}  // namespace

PersonalMainCell::PersonalMainCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ItemCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    textLabel()->setFont(HRResource::share()->lagerFont);
    showDisclosure = true;
}

void PersonalMainVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    setTitle("个人中心");
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    const auto self = NSObject::self<PersonalMainVC>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    view()->addSubview(tableView_);
}

void PersonalMainVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

void PersonalMainVC::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidAppear(animated);
    if (tableView_) tableView_->reloadData();
}

NSInteger PersonalMainVC::numberOfRowsInSection(UITableView&, NSInteger section) {
    switch (section) {
        case 0:
        case 3:
            return 1;
        case 1:
            return 2;
        case 2:
            return AppInfo::share()->isLockpip() ? 2 : 1;
        default:
            return 0;
    }
}

std::shared_ptr<UIView> PersonalMainVC::viewForHeaderInSection(UITableView& tableView, NSInteger) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 10));
    header->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    return header;
}

std::shared_ptr<UITableViewCell> PersonalMainVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<PersonalMainCell>(tableView.dequeueReusableCellWithIdentifier(kPersonalMainCell));
    if (!cell) cell = std::make_shared<PersonalMainCell>(UITableViewCellStyleDefault, kPersonalMainCell);
    const PersonalRow* row = personalRowAt(indexPath);
    if (row) {
        const char* image = AppInfo::share()->isLockpip() ? row->lockpipImage : row->image;
        cell->textLabel()->setText(row->text);
        cell->imageView()->setImage(image ? UIImage::imageNamed(image) : nullptr);
    }
    cell->isFirstRow = indexPath.row == 0;
    cell->bottomLine()->setHidden(false);
    cell->isLastRow = numberOfRowsInSection(tableView, indexPath.section) - indexPath.row == 1;
    cell->setNeedsLayout();
    return cell;
}

std::shared_ptr<UIViewController> PersonalMainVC::screenForRow(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const PersonalRow* row = personalRowAt(indexPath);
    const auto info = AppInfo::share();
    if (!row || (row->destination == PersonalDestination::Passport && !info->isLockpip())) return nullptr;
    if (row->destination == PersonalDestination::Feedback) {
        // The feedback containers are page views: page curl in the game
        // community host, scroll elsewhere.
        return makeRecruitmentScreen(info->isCorvaneGame() ? "FeedbackForGameMainVC" : "FeedbackMainVC");
    }
    const bool bound = info->lockpipBindingState() == kPassportBound;
    if (info->isLockpip() && !bound) return makeRecruitmentScreen("BindAccountVC");
    switch (row->destination) {
        case PersonalDestination::Resumes:
            return std::make_shared<ResumesVC>();
        case PersonalDestination::Applications:
            return std::make_shared<ApplicationsVC>();
        case PersonalDestination::Collections:
            return std::make_shared<CollectionsVC>();
        case PersonalDestination::MyInfo:
            return makeRecruitmentScreen("MyInfoVC");
        case PersonalDestination::Passport:
            return makeRecruitmentScreen(bound ? "BindedAccountVC" : "BindAccountVC");
        case PersonalDestination::Feedback:
            break;
    }
    return nullptr;
}

void PersonalMainVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto screen = screenForRow(indexPath);
    if (!screen) return;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}
