#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

#include "Sections/Shared/Media/ViewController/ZUNAlbumOperationBar.h"

class UIButton;
class UIPreviewAction;
class UIImageView;
class ZUNExpandableLabelView;
class ZUNShareWebPageModel;
class ZUNWebPageCommentList;
class ZUNWebImageModel;

// The photo browser for server images, made from image models or from the
// parameters of an "album" entry. Over the photos it shows the page number
// with the photo's description (falling back to defaultDesc, then the
// entry's "desc") on a dark shade, hidden while in any mode but normal, and
// it queues the photos around the current one (from two before, five in all)
// for prefetching.
//
// Opened for an album (entry parameters with a non-empty "album_id"), it
// tells the server of the visit, counts a view of ("album", id) on the
// device, asks for the user's like and bookmark state, and shows the bar of
// the buttons that "state" asks for ("commentable", "bookmarkable",
// "likeable", "shareable"; enabled by "button_enable" as given, else all).
// A like the server refuses is undone; "like device limit reached" also
// disables the like button. With isNeedReport the long-press sheet offers
// "举报". A browser made from models has no bar, counts nothing and offers no
// report. The peek actions (like, comment, share as "state" allows) act
// through the peek's source when it is a ZUNAlbumPeekSource. The comment
// button pushes the album's comment list, which the comments section installs
// (ZUNWebPageServices::makeCommentList); without one it says "not available".
// Main thread only.
class ZUNWebImageModelPhotoBrowserViewController : public ZUNPhotoBrowserViewController {
public:
    using Models = std::vector<std::shared_ptr<ZUNWebImageModel>>;

    static std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> initWithModels(Models models, long startIndex);
    // From an entry's parameters: "images" (array of {"url", "desc"}),
    // "album_id", "desc". Null when no image record can be made.
    static std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> initWithEntryParams(const Json& params);

    ZUNWebImageModelPhotoBrowserViewController(PassKey<ZUNWebImageModelPhotoBrowserViewController>, Models models,
                                               long startIndex, Json entryParams);

    const Models& models() const { return models_; }
    const Json& articleEntryParams() const { return articleEntryParams_; }
    // The entry's "album_id" when it is non-empty text.
    std::optional<std::string> articleId() const;
    // Read while empty: the entry's "desc" when it is non-empty text.
    std::optional<std::string> defaultDesc() const;
    void setDefaultDesc(std::optional<std::string> desc) { defaultDesc_ = std::move(desc); }

    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<UIImageView>& labelViewShadowView() const { return labelViewShadowView_; }

    // The callbacks a native caller puts in place of the built-in button
    // actions (the entry's "state"."blocks"; JSON cannot carry them). Set
    // before the view loads.
    struct StateBlocks {
        ZUNAlbumOperationBar::ButtonBlock commentBlock;
        ZUNAlbumOperationBar::ButtonBlock bookmarkBlock;
        ZUNAlbumOperationBar::ButtonBlock likeBlock;
        ZUNAlbumOperationBar::ButtonBlock shareBlock;
    };
    void setStateBlocks(StateBlocks blocks) { stateBlocks_ = std::move(blocks); }

    // The view a peek came from; set by the caller that offers the peek.
    const std::shared_ptr<NSObject>& peekSource() const { return peekSource_; }
    void setPeekSource(std::shared_ptr<NSObject> source) { peekSource_ = std::move(source); }
    // Like ("赞", "取消赞" when "state"."liked"), comment ("评论") and share
    // ("分享"), each only when "state" offers it.
    std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() const override;

    bool isNeedReport() const { return isNeedReport_; }
    void setIsNeedReport(bool need) { isNeedReport_ = need; }
    // "state"."share_data" as a share model; null without one.
    std::shared_ptr<ZUNShareWebPageModel> shareData() const;
    const ZUNAlbumOperationState& operationState() const { return operationState_; }
    // The bar; null without entry parameters.
    const std::shared_ptr<ZUNAlbumOperationBar>& bottomOperationView() const { return bottomOperationView_; }
    // The bar for the display walls' uploads list, which corrects its comment
    // count through it.
    const std::shared_ptr<ZUNAlbumOperationBar>& bad_legecy_design_to_expose_need_refactor_bottomView() const {
        return bottomOperationView_;
    }
    // Changes the bar's state and shows it.
    void updateOperationState(const std::function<void(ZUNAlbumOperationState&)>& change);
    // The bar's types in bar order, as collected from "state".
    const std::vector<std::string>& operationTypes() const { return operationTypes_; }

    void viewDidLoad() override;
    void currentIndexDidChanged() override;
    void viewingModeDidChanged() override;
    void customizeLongPressActionSheet(ZUNActionSheet& sheet) override;
    void updateDescription();
    void prefetchImages();
    void checkUserData();
    void reportImage();

    // The built-in button actions.
    void commentButtonTapped(const std::shared_ptr<UIButton>& button);
    void bookmarkButtonTapped(const std::shared_ptr<UIButton>& button);
    void likeButtonTapped(const std::shared_ptr<UIButton>& button);
    void shareButtonTapped(const std::shared_ptr<UIButton>& button);

private:
    void createComponentsForOperationView();
    double barHeight() const;
    Models models_;
    Json articleEntryParams_;
    std::optional<std::string> defaultDesc_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<UIImageView> labelViewShadowView_;
    std::shared_ptr<ZUNAlbumOperationBar> bottomOperationView_;
    std::vector<std::string> operationTypes_;
    ZUNAlbumOperationState operationState_;
    StateBlocks stateBlocks_;
    bool isNeedReport_ = false;
    std::shared_ptr<NSObject> peekSource_;
    // The comment list last pushed; its count reaches the bar.
    std::shared_ptr<ZUNWebPageCommentList> commentList_;
};
