#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"

class UITableView;
class UIView;
class UIViewController;

// A video as the player takes it: play and poster addresses, and the
// orientation ("landscape" plays as a landscape video).
struct ZUNWebPageVideoItem {
    std::optional<std::string> videoURL;
    std::optional<std::string> coverURL;
    std::optional<std::string> orientation;

    // The "video/play" command's data as a page sends it: "play_url",
    // "cover" and "orientation", each taken only when it is text (anything
    // else, or data that is no object, leaves it empty).
    static ZUNWebPageVideoItem fromPlayData(const Json& data);
};

// One video prepared for the player: where it starts from, who hosts it and
// what happens when it is closed or changes full screen.
class ZUNWebPagePlayItem {
public:
    virtual ~ZUNWebPagePlayItem() = default;
    virtual void setParentViewController(const std::shared_ptr<UIViewController>& parent) = 0;
    virtual void setDefaultFullscreen(bool fullscreen) = 0;
    virtual void setOriginFrame(CGRect frame) = 0;
    virtual CGRect originFrame() const = 0;
    // Called when the player is closed.
    virtual void setBackAction(std::function<void()> action) = 0;
    // Called with the new full-screen flag.
    virtual void setFullscreenAction(std::function<void(bool fullscreen)> action) = 0;
};

// The video player wrapper: one player at a time.
class ZUNWebPagePlayerWrap {
public:
    virtual ~ZUNWebPagePlayerWrap() = default;
    // A play item with the wrapper's own back, full-screen, loading and retry
    // actions.
    virtual std::shared_ptr<ZUNWebPagePlayItem> setupPlayerItemWithVideoItem(const ZUNWebPageVideoItem& video) = 0;
    // Closes an earlier player of the wrapper and opens one for the item.
    virtual void playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNWebPagePlayItem>& item) = 0;
    virtual std::shared_ptr<UIViewController> playerViewController() const = 0;
    virtual void setPlayerViewController(const std::shared_ptr<UIViewController>& controller) = 0;
};

// The comment list embedded under a page (the page is its table's header).
class ZUNWebPageCommentList {
public:
    virtual ~ZUNWebPageCommentList() = default;
    // The list's own screen, made a child of the page's.
    virtual std::shared_ptr<UIViewController> viewController() const = 0;
    virtual void setTotalCommentCountChangedBlock(std::function<void()> block) = 0;
    virtual unsigned long totalCommentCount() const = 0;
    virtual std::shared_ptr<UITableView> commentTableView() const = 0;
    // The composer's view.
    virtual std::shared_ptr<UIView> inputCommentView() const = 0;
    virtual void setContentTableViewHeader(const std::shared_ptr<UIView>& header) = 0;
    virtual void setCanSendImage(bool canSend) = 0;
    virtual void setPresentImageWithImageZoomTransition(bool zoom) = 0;
    // An object's comments; ignored unless both are non-empty.
    virtual void setObjId(const Json& objectId, const Json& type) = 0;
    // A debate article's comments.
    virtual void setPKArticleId(const Json& articleId) = 0;
    // Preselects the composer's side tag unless the user chose one.
    virtual void setTagIfNotChangedByUser(const std::string& tag) = 0;
    // Called with the side tag of each comment the user sends, before upload.
    virtual void setCommentModelWillBeUploadedBlock(
        std::function<void(const std::optional<std::string>& tag)> block) = 0;
};

// What web pages need of subsystems built elsewhere: the store sheet, the
// video players and the comment lists. The launch's composition root fills
// them from those sections when it installs their screens; while one is
// empty (a test or a host that installs none), the command that
// needs it shows an explicit "not available" (an error HUD and a app-event-log
// line), never a pretended success. Main thread only.
struct ZUNWebPageServices {
    // Shows the App Store product sheet of the store identifier from the
    // controller (its delegate closes it).
    std::function<void(const std::shared_ptr<UIViewController>& from, const Json& iTunesId)> showStoreProduct;
    // A new video player wrapper ("video/play").
    std::function<std::shared_ptr<ZUNWebPagePlayerWrap>()> makePlayerWrap;
    // A new comment list ("load_comment", "load_pk_comment").
    std::function<std::shared_ptr<ZUNWebPageCommentList>()> makeCommentList;

    // showStoreProduct from the controller; while it is empty, "not
    // available: App Store product sheet" on the HUD and in the app event log
    // under the caller's phase and step. Answers whether the sheet was asked
    // for.
    bool showStoreProductOrSayNotAvailable(const std::shared_ptr<UIViewController>& from, const Json& iTunesId,
                                           const std::string& phase, const std::string& step) const;

    static ZUNWebPageServices& shared();
};
