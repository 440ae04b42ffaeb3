#pragma once

#include <functional>
#include <memory>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSObject;
class UICollectionView;
class UIImageView;
class UILabel;
class ZUNCommentButton;
class ZUNRetryRemoveToolbarView;
class ZUNUserHeaderControl;

// A hit test's answer with a picture strip's gaps given to the owner: when
// the hit is the strip itself (no picture under the point, given in the
// owner's coordinates), the owner; otherwise the hit unchanged.
std::shared_ptr<UIView> zun_ownerTakesStripGaps(const std::shared_ptr<UIView>& hit,
                                                const std::shared_ptr<UICollectionView>& strip,
                                                const std::shared_ptr<UIView>& owner, CGPoint point);

// One question of an expert area: the asker's header (the area's expert gets
// the orange ring, nobody a tag badge), the text, a horizontal strip of the
// pictures, the essence badge in the top-right corner of a featured question,
// a display-only answer count and, for a question still in the upload queue,
// the retry and remove bar. The data is a posted question
// (ZUNExpertHelpQuestionSnapshotModel) or a queued one
// (ZUNExpertHelpQuestionUploader); anything else shows nothing new.
//
// The strip gets no data source here: the owner attaches one. In a list the
// text stops after three lines; standalone (the detail screen) it shows in
// full and the answer count is hidden. Rows are sized with
// estimatedHeightWithData, which builds no view. Main thread only.
class ZUNExpertHelpQuestionView : public UIView {
public:
    using Block = std::function<void()>;

    static std::shared_ptr<ZUNExpertHelpQuestionView> initWithFrame(CGRect frame);
    ZUNExpertHelpQuestionView(PassKey<ZUNExpertHelpQuestionView>, CGRect frame);

    const std::shared_ptr<NSObject>& data() const { return data_; }
    // Stores the data and fills the views (setupUI).
    void setData(std::shared_ptr<NSObject> data);
    // Fills the views again from the data already set.
    void updateUI();
    // None: nothing. A queued or a posted question fills the views; any data
    // then asks for a constraint update.
    void setupUI();

    bool standalone() const { return standalone_; }
    void setStandalone(bool standalone);
    // Tidy a posted question's text before showing it (never a queued one's).
    bool shouldRemoveWhitespace = false;
    // Each runs on its tap; a hook whose block is empty does nothing.
    Block touchRetryButtonBlock;
    Block touchRemoveButtonBlock;
    Block touchAvatarBlock;
    Block touchAuthenticationIconBlock;

    const std::shared_ptr<ZUNUserHeaderControl>& userHeaderView() const { return userHeaderView_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& retryRemoveView() const { return retryRemoveView_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ZUNCommentButton>& commentButton() const { return commentButton_; }
    const std::shared_ptr<UIImageView>& essenceIndicatorImageView() const { return essenceIndicatorImageView_; }
    const std::shared_ptr<UICollectionView>& imagesCollectionView() const { return imagesCollectionView_; }

    // True while the picture strip is shown.
    bool showImages() const;

    // The toolbar's own operations.
    void prepareForReuse();
    void failRetrying();
    void successRetrying(Block completion);

    // The height of the view for a question at a width: the header, the text
    // (all of it when shouldBeExpanded, else at most three lines; tidied
    // when shouldRemoveWhitespace, for either kind) and the strip when the
    // question has pictures. Builds no view.
    static double estimatedHeightWithData(const std::shared_ptr<NSObject>& data, double width, bool shouldBeExpanded,
                                          bool shouldRemoveWhitespace);
    // The question text's attributes: justified, tail truncation unless for
    // estimation, fontOfH3, colorOfDarkerText, baseline offset 0.
    static NSAttributeDictionary contentStringAttribute(bool forEstimation);

    void updateConstraints() override;
    // The text wraps at the view's width less the margins (set here, as the
    // layout does not tell a label its width).
    void layoutSubviews() override;
    // A touch in the strip that lands on no picture is the view's own.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();
    void updateUIForQuestion();
    void updateUIForQuestionUploader();
    // True when the width changed.
    bool updatePreferredTextWidth();

    std::shared_ptr<NSObject> data_;
    bool standalone_ = false;
    std::shared_ptr<ZUNUserHeaderControl> userHeaderView_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> retryRemoveView_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<ZUNCommentButton> commentButton_;
    std::shared_ptr<UIImageView> essenceIndicatorImageView_;
    std::shared_ptr<UICollectionView> imagesCollectionView_;
};
