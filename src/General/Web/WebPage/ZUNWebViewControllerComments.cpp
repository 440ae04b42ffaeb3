// The comment list under a page and the vote of debate articles.
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kWebPageRedSideTag = "article-pk0";
constexpr const char* kWebPageBlueSideTag = "article-pk1";
// How long after a comment its vote-state answer may still offer a vote.
constexpr double kWebPageVoteOfferWindow = 120;

Json webPageCommentValue(const Json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? Json(nullptr) : *it;
}

// A JSON number (a boolean counts as one) as a truth value; none otherwise.
std::optional<bool> webPageCommentFlag(const Json& value) {
    if (!JsonNumber::isNumber(value)) return std::nullopt;
    return JsonNumber::boolValue(value);
}

// A text, or a number's decimal text (not a boolean's); empty otherwise.
std::string webPageCommentIdText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return JsonNumber::decimalText(value).value_or("");
    return std::string();
}

long webPageVoteStateForTag(const std::string& tag) {
    return tag == kWebPageRedSideTag ? 3 : 4;
}

void webPageApplyImageOptions(ZUNWebPageCommentList& list, const Json& data) {
    if (auto images = webPageCommentFlag(webPageCommentValue(data, "comment_with_image_enabled")))
        list.setCanSendImage(*images);
    if (auto portrait = webPageCommentFlag(webPageCommentValue(data, "comment_image_portrait")))
        list.setPresentImageWithImageZoomTransition(!*portrait);
}

}  // namespace

bool ZUNWebViewController::displayComment() {
    const auto& make = ZUNWebPageServices::shared().makeCommentList;
    auto list = make ? make() : nullptr;
    auto listController = list ? list->viewController() : nullptr;
    if (!listController || !list->commentTableView()) {
        commandNotAvailable("load_comment", "comment list");
        return false;
    }
    commentViewController_ = list;
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    std::weak_ptr<ZUNWebPageCommentList> weakList = list;
    list->setTotalCommentCountChangedBlock([weak, weakList] {
        auto controller = weak.lock();
        auto changed = weakList.lock();
        if (controller && changed) controller->commentCountChanged(changed->totalCommentCount());
    });

    auto root = view();
    addChildViewController(listController);
    root->addSubview(listController->view());
    ConstraintBuilder::make(listController->view(), [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    const double bar = ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    auto table = list->commentTableView();
    webView_->scrollView()->setScrollEnabled(false);
    webView_->scrollView()->setScrollsToTop(false);
    table->setScrollsToTop(true);

    webView_->setFrame(CGRect{{0, 0}, {UIScreen::mainScreen()->bounds().size.width, HTMLBodyHeight()}});
    list->setContentTableViewHeader(webView_);
    webView_->scrollView()->setContentInset(UIEdgeInsets{0, 0, 0, 0});

    // The page asks the system not to adjust its insets, so the new list's
    // table has none: it gets the bar's height and rests at its top, the
    // page's beginning right under the bar. (Putting it at -bar first and
    // then moving it by the old inset less the bar, as for a table that had
    // rested at its inset, left it 64 points further down: an empty band
    // above every page.)
    const UIEdgeInsets inset{bar, 0, 0, 0};
    table->setContentInset(inset);
    table->setContentOffset(CGPoint{table->contentOffset().x, -inset.top});
    table->setScrollIndicatorInsets(inset);
    return true;
}

void ZUNWebViewController::loadComment(const Json& data) {
    if (!displayComment()) return;
    webPageApplyImageOptions(*commentViewController_, data);
    commentViewController_->setObjId(webPageCommentValue(data, "id"), webPageCommentValue(data, "type"));
}

void ZUNWebViewController::pkLoadComment(const Json& data) {
    if (!displayComment()) return;
    auto list = commentViewController_;
    webPageApplyImageOptions(*list, data);
    const Json article = webPageCommentValue(data, "id");
    list->setPKArticleId(article);
    pkSupportState_ = 1;
    pkArticle_ = webPageCommentIdText(article);
    pkFinished_ = false;

    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    list->setCommentModelWillBeUploadedBlock([weak](const std::optional<std::string>& tag) {
        if (auto controller = weak.lock()) controller->pkCommentSentWithTag(tag.value_or(""));
    });
    std::weak_ptr<ZUNWebPageCommentList> weakList = list;
    // After a check: the composer takes the side the user voted for.
    auto preselect = [weak, weakList] {
        auto controller = weak.lock();
        auto comments = weakList.lock();
        if (!controller || !comments) return;
        if (controller->pkSupportState_ == 3) comments->setTagIfNotChangedByUser(kWebPageRedSideTag);
        if (controller->pkSupportState_ == 4) comments->setTagIfNotChangedByUser(kWebPageBlueSideTag);
    };
    auto manager = ZUNLoginManager::manager();
    if (manager->hasLogin()) {
        checkPKSupportState(preselect);
        return;
    }
    manager->addLoginUserDidChangeForTarget(
        self<ZUNWebViewController>(),
        [weak, preselect](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>& user) {
            auto controller = weak.lock();
            if (controller && user) controller->checkPKSupportState(preselect);
        });
}

void ZUNWebViewController::checkPKSupportState(std::function<void()> completion) {
    // The check in flight keeps the page alive until it answers.
    auto self = this->self<ZUNWebViewController>();
    ZUNHTTPInterfaceManager::sharedManager()->pkInfoOfArticle(
        pkArticle_,
        [self, completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& answer) {
            const Json info = answer ? answer->responseObject() : Json();
            const Json record = webPageCommentValue(info, "record");
            if (record.is_number()) {
                const double vote = JsonNumber::doubleValue(record);
                auto comments = self->commentViewController_;
                if (vote == 1) {
                    self->pkSupportState_ = 3;
                    if (comments) comments->setTagIfNotChangedByUser(kWebPageRedSideTag);
                } else if (vote == 2) {
                    self->pkSupportState_ = 4;
                    if (comments) comments->setTagIfNotChangedByUser(kWebPageBlueSideTag);
                }
            } else {
                self->pkSupportState_ = 2;
            }
            if (auto ended = webPageCommentFlag(webPageCommentValue(info, "is_ended"))) self->pkFinished_ = *ended;
            if (completion) completion();
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
}

void ZUNWebViewController::pkCommentSentWithTag(const std::string& tag) {
    const unsigned long sequence = ++pkCheckStateSequenceNo_;
    const double sentAt = PlatformClock::now();
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    checkPKSupportState([weak, sequence, sentAt, tag] {
        auto controller = weak.lock();
        if (!controller || controller->pkCheckStateSequenceNo_ != sequence) return;
        if (PlatformClock::now() - sentAt > kWebPageVoteOfferWindow) return;
        if (controller->pkSupportState_ != 2 || controller->pkFinished_) return;
        const std::string side = tag == kWebPageRedSideTag ? "红" : "蓝";
        controller->pkOfferedTag_ = tag;
        auto sheet = std::make_shared<UIActionSheet>(
            "你刚刚发表了支持" + side + "方的观点，是否为" + side + "方投上一票？", controller, std::string("否"),
            std::nullopt, std::vector<std::string>{"是"});
        sheet->showInView(controller->view());
    });
}

void ZUNWebViewController::actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>& sheet,
                                                           long buttonIndex) {
    if (!sheet || buttonIndex == sheet->cancelButtonIndex() || !webView_) return;
    const std::string tag = pkOfferedTag_;
    const Json vote{{"id", pkArticle_}, {"tag", tag}};
    webView_->evaluateJavaScript("pk_support(" + stringWithJSONObject(vote).value_or("") + ")");
    pkSupportState_ = webPageVoteStateForTag(tag);
}

void ZUNWebViewController::pkSupported(const Json& data) {
    const Json tag = webPageCommentValue(data, "tag");
    const std::string side = tag.is_string() ? tag.get<std::string>() : std::string();
    pkSupportState_ = webPageVoteStateForTag(side);
    if (commentViewController_ && tag.is_string()) commentViewController_->setTagIfNotChangedByUser(side);
}
