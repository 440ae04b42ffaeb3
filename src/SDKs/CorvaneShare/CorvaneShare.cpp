#include "SDKs/CorvaneShare/CorvaneShare.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"

namespace {

enum class ShareFacadePlatform { Lumo, WeChat, Weibo, QQ };

struct ShareFacadeChannel {
    const char* key;
    int type;
    const char* title;
    ShareFacadePlatform platform;
    const char* icon;
    const char* pressedIcon;  // null: none
    const char* missingIcon;  // null: the app is not asked for
};

constexpr ShareFacadeChannel kShareFacadeChannels[] = {
    {"lumo_friends", 1, "岚讯好友", ShareFacadePlatform::Lumo, "fab_share_lumo_normal", "fab_share_lumo_pressed",
     "fab_share_lumo_disabled"},
    {"lumo_timelines", 2, "岚讯朋友圈", ShareFacadePlatform::Lumo, "fab_share_lumocircle_normal",
     "fab_share_lumocircle_pressed", "fab_share_lumocircle_disabled"},
    {"wechat_friends", 3, "微信好友", ShareFacadePlatform::WeChat, "fab_share_wechat_normal",
     "fab_share_wechat_pressed", "fab_share_wechat_disabled"},
    {"wechat_timelines", 4, "微信朋友圈", ShareFacadePlatform::WeChat, "fab_share_circle_normal",
     "fab_share_circle_pressed", "fab_share_circle_disabled"},
    {"weibo_timelines", 5, "新浪微博", ShareFacadePlatform::Weibo, "fab_share_weibo_normal", "fab_share_weibo_pressed",
     nullptr},
    {"qq_friends", 6, "QQ好友", ShareFacadePlatform::QQ, "fab_share_qq_normal", "fab_share_qq_pressed",
     "fab_share_qq_disable"},
    {"qq_timelines", 7, "QQ空间", ShareFacadePlatform::QQ, "share-QZone", nullptr, "share-QZone-bw"},
};
constexpr size_t kShareFacadeDefaultChannelCount = 6;

CorvaneShareCompletionHandler shareFacadeLabelled(CorvaneShareMessageCompletion completion, const char* label) {
    return [completion = std::move(completion), label](int type, int status, const std::shared_ptr<CorvaneShareData>&,
                                                       const std::shared_ptr<NSError>&) {
        if (completion) completion(type, status, label);
    };
}

// The sheet over the controller's view, for the content's message.
void shareFacadeShowSheet(const std::shared_ptr<UIViewController>& viewController, const CorvaneShareContent& content,
                          CorvaneShareCompletionHandler completion) {
    CorvaneShareManager::showShareViewFrom(viewController, viewController ? viewController->view() : nullptr,
                                           CorvaneShareData::messageFromContent(content), std::move(completion));
}

}  // namespace

std::shared_ptr<CorvaneShare> CorvaneShare::sharedInstance() {
    static const std::shared_ptr<CorvaneShare> instance = std::make_shared<CorvaneShare>();
    return instance;
}

void CorvaneShare::setAppkey(const std::string& key, int type) {
    switch (type) {
        case 0:
            CorvaneShareManager::setLumoAPPKey(key);
            initFlagLumo_ = true;
            break;
        case 1:
            CorvaneShareManager::setWeChatAPPKey(key, std::nullopt);
            initFlagWeChat_ = true;
            break;
        case 2:
            CorvaneShareManager::setSinaWeiboAPPKey(key);
            initFlagWeibo_ = true;
            break;
        case 3:
            CorvaneShareManager::setQQAPPId(key);
            initFlagQQ_ = true;
            break;
        default:
            break;
    }
}

void CorvaneShare::setWeiboAuthRedirectURL(const std::string& url, const std::string& scope) {
    CorvaneShareManager::sharedManager()->shouldUseSinaWeiboWebViewForSSO = true;
    CorvaneShareManager::setSinaWeiboAuthRedirectURL(url, scope);
}

std::shared_ptr<UIImage> CorvaneShare::imageNamedInDefaultBundle(const std::string& name) {
    return UIImage::imageNamed("CorvaneShare.bundle/" + name);
}

void CorvaneShare::initShareViewWithChannels(const std::optional<std::vector<std::string>>& channels) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = CorvaneShareManager::sharedManager();
    manager->setShareTitle("分享到");
    CorvaneShareManager::initSocialTypes(std::vector<int>{}, std::vector<std::string>{},
                                         std::vector<std::shared_ptr<UIImage>>{});
    std::vector<std::string> keys;
    if (channels && !channels->empty()) {
        keys = *channels;
    } else {
        for (size_t i = 0; i < kShareFacadeDefaultChannelCount; ++i) keys.emplace_back(kShareFacadeChannels[i].key);
    }
    manager->setShareItemSize(CGSizeMake(70, 70), 12, keys.size() < 6 ? 5 : 4);
    manager->cleanUp();

    for (const auto& key : keys) {
        const auto row = std::find_if(std::begin(kShareFacadeChannels), std::end(kShareFacadeChannels),
                                      [&](const ShareFacadeChannel& channel) { return key == channel.key; });
        if (row == std::end(kShareFacadeChannels)) continue;
        bool registered = false;
        bool installed = true;
        switch (row->platform) {
            case ShareFacadePlatform::Lumo:
                registered = initFlagLumo_;
                installed = registered && CorvaneShareManager::isLumoAppInstalled();
                break;
            case ShareFacadePlatform::WeChat:
                registered = initFlagWeChat_;
                installed = registered && CorvaneShareManager::isWeChatAppInstalled();
                break;
            case ShareFacadePlatform::Weibo:
                registered = initFlagWeibo_;
                break;
            case ShareFacadePlatform::QQ:
                registered = initFlagQQ_;
                installed = registered && CorvaneShareManager::isQQAppInstalled();
                break;
        }
        if (!registered) continue;
        if (installed || !row->missingIcon) {
            CorvaneShareManager::addSocialType(
                row->type, std::string(row->title), imageNamedInDefaultBundle(row->icon),
                row->pressedIcon ? imageNamedInDefaultBundle(row->pressedIcon) : nullptr);
        } else {
            CorvaneShareManager::addSocialType(row->type, std::string(row->title),
                                               imageNamedInDefaultBundle(row->missingIcon), nullptr);
        }
        isChannelInit_ = true;
    }
}

bool CorvaneShare::addCustomSocialSNSType(int type, const std::optional<std::string>& title,
                                          const std::shared_ptr<UIImage>& iconImage,
                                          const std::shared_ptr<UIImage>& hightlightIconImage) {
    const auto& types = CorvaneShareManager::sharedManager()->supportSocialTypes();
    if (std::find(types.begin(), types.end(), type) != types.end()) return false;
    CorvaneShareManager::addSocialType(type, title, iconImage, hightlightIconImage);
    return true;
}

void CorvaneShare::shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                           const CorvaneShareContent& content,
                                           CorvaneShareMessageCompletion completion) {
    switch (content.dataType) {
        case CorvaneShareDataTypeText:
            shareTextFrom(viewController, content.text, shareFacadeLabelled(std::move(completion), "分享文本"));
            break;
        case CorvaneShareDataTypeImage:
            shareImageFrom(viewController, content.text, content.imageData, content.thumbnailData,
                           shareFacadeLabelled(std::move(completion), "分享图片"));
            break;
        case CorvaneShareDataTypeWebpage:
            shareWebpageFrom(viewController, content.title, content.desc, content.thumbnailData, content.webpageUrl,
                             shareFacadeLabelled(std::move(completion), "分享网页"));
            break;
        default:
            break;
    }
}

void CorvaneShare::shareTextFrom(const std::shared_ptr<UIViewController>& viewController,
                                 const std::optional<std::string>& text, CorvaneShareCompletionHandler completion) {
    CorvaneShareContent content;
    content.dataType = CorvaneShareDataTypeText;
    content.text = text;
    shareFacadeShowSheet(viewController, content, std::move(completion));
}

void CorvaneShare::shareImageFrom(const std::shared_ptr<UIViewController>& viewController,
                                  const std::optional<std::string>& text, const std::optional<NSData>& image,
                                  const std::optional<NSData>& thumbnail, CorvaneShareCompletionHandler completion) {
    CorvaneShareContent content;
    content.dataType = CorvaneShareDataTypeImage;
    content.text = text;
    content.imageData = image;
    content.thumbnailData = thumbnail;
    shareFacadeShowSheet(viewController, content, std::move(completion));
}

void CorvaneShare::shareWebpageFrom(const std::shared_ptr<UIViewController>& viewController,
                                    const std::optional<std::string>& title, const std::optional<std::string>& desc,
                                    const std::optional<NSData>& thumbnail, const std::optional<std::string>& url,
                                    CorvaneShareCompletionHandler completion) {
    CorvaneShareContent content;
    content.dataType = CorvaneShareDataTypeWebpage;
    content.title = title;
    content.desc = desc;
    content.thumbnailData = thumbnail;
    content.webpageUrl = url;
    shareFacadeShowSheet(viewController, content, std::move(completion));
}

void CorvaneShare::shareContent(const CorvaneShareContent& content, int type,
                                CorvaneShareMessageCompletion completion) {
    const char* failure = nullptr;
    switch (content.dataType) {
        case CorvaneShareDataTypeText:
            if (!content.text) failure = "分享文本数据格式错误 必需字段: text";
            break;
        case CorvaneShareDataTypeImage:
            if (!content.text || !content.imageData) failure = "分享图片数据格式错误 必需字段: text, imageData";
            break;
        case CorvaneShareDataTypeWebpage:
            if (!content.title || !content.desc || !content.thumbnailData || !content.webpageUrl)
                failure = "分享网页数据格式错误 必需字段: title, desc, thumbnailData, webpageUrl";
            break;
        default:
            failure = "分享类型错误";
            break;
    }
    if (failure) {
        if (completion) completion(type, CorvaneShareStatusFail, failure);
        return;
    }
    CorvaneShareManager::shareContent(CorvaneShareData::messageFromContent(content), type,
                                      shareFacadeLabelled(std::move(completion), "分享结果"));
}
