#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;
class ZUNArticleViewBaseLabelView;
class ZUNDiscoveryModelReadStateStore;
class ZUNFlowLayoutContainerView;
class ZUNNewsModel;
class ZUNViewCountView;
struct ZUNArticleViewClass;

// The view that draws one feed article; each style has its class (the
// registry below). The base builds what every article view shows: the title,
// and the detail row with the view count, the publish time and the label
// badge ("hot", "new", "recommend"); the read (visited) look; the light or
// dark look (uiType 0: on a light background, else on a dark one); and the
// simplified form, whose detail row is hidden but keeps its place.
//
// Made only through create<T>(), which runs the hooks on the whole object, in
// this order: createComponents (subviews; subclasses place the title and the
// detail row), updateUI (the look). A subclass that overrides a hook calls its
// parent's first. The owner then calls setData for every article it shows;
// the view keeps no model, everything is copied into its subviews.
//
// Read state: unless suppressVisitedState, setData asks the article's read
// state (the read-state store answers at once when the model knows it, else
// later on the main queue); only the answer to the latest setData is applied.
//
// Main thread only.
class ZUNArticleViewBase : public UIView {
protected:
    // Only create<T>() makes one; subclasses take it in their constructor.
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    template <typename T>
    static std::shared_ptr<T> create(CGRect frame = CGRectZero) {
        auto view = std::make_shared<T>(PassKey{}, frame);
        view->runCreationHooks();
        return view;
    }

    ZUNArticleViewBase(PassKey, CGRect frame);
    ~ZUNArticleViewBase() override;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& publishDateLabel() const { return publishDateLabel_; }
    const std::shared_ptr<UIImageView>& labelImageView() const { return labelImageView_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& detailContainerView() const { return detailContainerView_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }
    std::uint64_t visitedStateSequenceNo() const { return visitedStateSequenceNo_; }

    // Each setter stores the value and runs updateUI only when it changes.
    long uiType() const { return uiType_; }
    void setUiType(long uiType);
    bool visited() const { return visited_; }
    void setVisited(bool visited);
    bool simplified() const { return simplified_; }
    void setSimplified(bool simplified);
    // Takes effect at the next setData: the view neither asks for nor is told
    // the read state, and keeps its visited look as it is.
    bool suppressVisitedState() const { return suppressVisitedState_; }
    void setSuppressVisitedState(bool suppress) { suppressVisitedState_ = suppress; }

    // Where read states are looked up; none: the app's shared store.
    void setReadStateStore(std::shared_ptr<ZUNDiscoveryModelReadStateStore> store) {
        readStateStore_ = std::move(store);
    }

    // Fills the view from the article (none clears nothing and asks nothing).
    virtual void setData(const std::shared_ptr<ZUNNewsModel>& data);

    // The registry of article view classes by news style, made once on first
    // use and kept for the process. A style without a class (one the server
    // added after this build) has none: lists show an empty placeholder row of
    // height 0 for it.
    static const ZUNArticleViewClass* subclassForStyle(const std::string& style);
    static const std::map<std::string, const ZUNArticleViewClass*>& subclasses();
    static std::vector<std::string> supportedTypes();
    // The height the class of the article's style gives it at the width; 0
    // when the style has no class.
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

    // The label badge image of a label text, compared exactly; none for others.
    static const char* labelImageNameForLabel(const std::string& label);

protected:
    virtual void createComponents();
    virtual void updateUI();

    // Shared steps of the subclasses' layouts (M the page margin, V the item
    // vertical margin). The title across the view, M inside its leading, top
    // and trailing edges.
    void layoutTitleAcrossView();
    // The detail row on the title's leading edge, V under the given view.
    void layoutDetailRowBelow(const std::shared_ptr<UIView>& above);
    // The picture of the article picture size M inside the top and trailing
    // edges, the title (wrapping at the screen width − 2M − the picture's
    // width − the item horizontal margin) to its left, the detail row under
    // the title. Answers the picture.
    std::shared_ptr<UIImageView> addCornerPictureBesideTitle();
    // A tag in the detail row before the label badge, hidden until shown.
    std::shared_ptr<ZUNArticleViewBaseLabelView> insertTagBeforeLabelImage(const std::string& text);
    // The tag takes the view's uiType, and the visited colour only when the
    // view is visited and does not suppress the read state.
    void applyLookToTag(ZUNArticleViewBaseLabelView& tag) const;
    // A label (H4, dark text) at the end of the detail row.
    std::shared_ptr<UILabel> appendDescLabelToDetailRow();
    // The height of the article's title in the sheet's bold H3 at the width,
    // on as many lines as it takes (none measures as an empty title).
    static CGFloat titleHeightWithData(const ZUNNewsModel& data, CGFloat width);

private:
    void runCreationHooks();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> publishDateLabel_;
    std::shared_ptr<UIImageView> labelImageView_;
    std::shared_ptr<ZUNFlowLayoutContainerView> detailContainerView_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::shared_ptr<ZUNDiscoveryModelReadStateStore> readStateStore_;
    std::uint64_t visitedStateSequenceNo_ = 0;
    long uiType_ = 0;
    bool visited_ = false;
    bool suppressVisitedState_ = false;
    bool simplified_ = false;
};

// One registered article view class: its name, how to make a view of it and
// its height estimate for an article at a width.
struct ZUNArticleViewClass {
    std::string name;
    std::shared_ptr<ZUNArticleViewBase> (*make)(CGRect frame);
    CGFloat (*estimatedHeightWithData)(const ZUNNewsModel& data, CGFloat width);
};
