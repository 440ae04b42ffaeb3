#include "Sections/MySpace/UserInfo/ZUNGender.h"

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIScreen.h"

std::int64_t ZUNGender::genderTypeFromString(const std::optional<std::string>& gender) {
    if (gender == std::optional<std::string>("male")) return kMale;
    if (gender == std::optional<std::string>("female")) return kFemale;
    return kUnset;
}

std::int64_t ZUNGender::getGenderType() {
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    return genderTypeFromString(profile ? profile->gender : std::nullopt);
}

std::optional<std::string> ZUNGender::genderStringFromType(std::int64_t type) {
    switch (type) {
        case kMale:
            return "男";
        case kFemale:
            return "女";
        case kUnset:
            return "请选择";
        default:
            return std::nullopt;
    }
}

void ZUNGender::setGenderType(std::int64_t type, Success success, Failure failure) {
    if (type != kMale && type != kFemale) {
        GaugewellWrapper::setGender(std::nullopt);
        if (success) success();
        return;
    }
    const bool male = type == kMale;
    FlurryWrapper::setGender(male ? "m" : "f");
    GaugewellWrapper::setGender(male ? "male" : "female");
    ZUNHTTPInterfaceManager::manager()->gender(
        male ? "male" : "female",
        [success = std::move(success)](const auto&) {
            if (success) success();
        },
        [failure = std::move(failure)](const auto& answer) {
            if (failure) failure(answer);
        });
}

std::string ZUNGender::blankStringWithCount(std::int64_t count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

std::int64_t ZUNGender::getCountOfBlank() {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    if (width == 320) return 20;
    if (width == 375) return 25;
    return 28;
}

std::string ZUNGender::selectedGender(const std::string& title) {
    const auto base = getCountOfBlank();
    const bool beforeEight = PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending;
    return blankStringWithCount(base + (beforeEight ? 2 : 4)) + title + blankStringWithCount(base) + "✓";
}

namespace {

std::string menuTitle(std::int64_t type) {
    const auto text = ZUNGender::genderStringFromType(type).value_or("");
    return ZUNGender::getGenderType() == type ? ZUNGender::selectedGender(text) : text;
}

}  // namespace

std::string ZUNGender::getMale() {
    return menuTitle(kMale);
}

std::string ZUNGender::getFemale() {
    return menuTitle(kFemale);
}

void ZUNGender::showGenderMenu(const std::shared_ptr<UIViewController>& container,
                               std::function<void(std::int64_t type)> chosen) {
    auto sheet = std::make_shared<ZUNActionSheet>("请选择");
    sheet->addButtonWithStyle(0, getMale(), [chosen] {
        if (chosen) chosen(kMale);
    });
    sheet->addButtonWithStyle(0, getFemale(), [chosen] {
        if (chosen) chosen(kFemale);
    });
    sheet->addButtonWithStyle(1, "取消", nullptr);
    (void)sheet->showInContainer(container);
}

void ZUNGender::saveGenderType(std::int64_t type, std::function<void()> failed) {
    if (type == kUnset) return;
    setGenderType(
        type, [] { ZUNUserInfoManager::manager()->refresh(); },
        [failed](const auto&) {
            if (failed) failed();
            showInfoWithStatus("设置失败");
        });
}
