#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Sections/Media/ViewController/ZUNPhotoBrowserViewController.h"

class UIImageView;
class ZUNExpandableLabelView;
class ZUNWebImageModel;

// The photo browser for server images, made from image models or from the
// parameters of an "album" entry. Over the photos it shows the page number
// with the photo's description (falling back to defaultDesc, then the
// entry's "desc") on a dark shade, hidden while in any mode but normal, and
// it queues the photos around the current one (from two before, five in all)
// for prefetching. Main thread only.
//
// Not built yet: the album's bottom bar (comments, bookmark, like, share),
// view counting, the report entry of the long-press sheet and the peek
// actions; an entry with such flags opens as plain browsing.
class ZUNWebImageModelPhotoBrowserViewController : public ZUNPhotoBrowserViewController {
public:
    using Models = std::vector<std::shared_ptr<ZUNWebImageModel>>;

    static std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> initWithModels(Models models, long startIndex);
    // From an entry's parameters: "images" (array of {"url", "desc"}),
    // "album_id", "desc". Null when no image record can be made.
    static std::shared_ptr<ZUNWebImageModelPhotoBrowserViewController> initWithEntryParams(const Json& params);

    ZUNWebImageModelPhotoBrowserViewController(Models models, long startIndex, Json entryParams);

    const Models& models() const { return models_; }
    const Json& articleEntryParams() const { return articleEntryParams_; }
    // The entry's "album_id" when it is non-empty text.
    std::optional<std::string> articleId() const;
    // Read while empty: the entry's "desc" when it is non-empty text.
    std::optional<std::string> defaultDesc() const;
    void setDefaultDesc(std::optional<std::string> desc) { defaultDesc_ = std::move(desc); }

    const std::shared_ptr<ZUNExpandableLabelView>& labelView() const { return labelView_; }
    const std::shared_ptr<UIImageView>& labelViewShadowView() const { return labelViewShadowView_; }

    void viewDidLoad() override;
    void currentIndexDidChanged() override;
    void viewingModeDidChanged() override;
    void updateDescription();
    void prefetchImages();

private:
    Models models_;
    Json articleEntryParams_;
    std::optional<std::string> defaultDesc_;
    std::shared_ptr<ZUNExpandableLabelView> labelView_;
    std::shared_ptr<UIImageView> labelViewShadowView_;
};
