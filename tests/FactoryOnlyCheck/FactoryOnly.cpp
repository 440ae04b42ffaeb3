// Classes that must be made through their factory (PassKey): this file is
// compiled by check.cmake once as it stands, where every factory is used, and
// once per ZUN_BYPASS case, each of which must fail to compile.
#include <memory>

// What every unit sees through the shared precompiled header.
#include "Platform/Foundation/JsonTemplates.h"

#include "General/Account/AutoCompleteSuffixView.h"
#include "General/Account/ZUNReportTableViewController.h"
#include "General/Controls/ZUNDropdownMenu.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/NSTimer.h"
#include "SDKs/CorvaneShare/CorvaneGridView.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTableViewCell.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/Games/GamePage/ZUNGameHeaderView.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"
#include "Support/RichText/TextView.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMessageVersioning.h"

namespace {

[[maybe_unused]] void makeEveryKind() {
    const CGRect frame = CGRectMake(0, 0, 100, 40);
#if !defined(ZUN_BYPASS)
    // The factories compile.
    (void)ZUNWarningLengthFlowTextView::initWithFrame(frame);
    (void)ZUNPlaceholderTextView::initWithFrame(frame);
    (void)ZUNTextField::initWithFrame(frame);
    (void)TextView::initWithFrame(frame);
    (void)AutoCompleteSuffixView::initWithInputField(nullptr, {});
    (void)ZUNReportTableViewController::initWithReportReason();
    (void)NSTimer::timerWithTimeInterval(1, false, {});
    (void)NSURLConnection::initWithRequest(NSURLRequest(), nullptr, false);
    (void)ALAssetsLibrary::create();
    (void)CorvaneGridViewCell::initWithCellStyle(1);
    (void)CorvaneShareView::initWithFrame(frame);
    (void)ZUNLikeButton::initWithStyle(0, 0, false);
    (void)ZUNDropdownMenu::initWithTitles({});
    (void)ZUNLineupOperationView::initWithFrame(frame);
    (void)ZUNArticleListViewController::initWithEntryParams(Json());
    (void)ZUNGameForumPostTableViewCell::initWithStyle(UITableViewCellStyleDefault, std::nullopt);
    (void)ZUNVMRTCardView::initWithFrame(frame);
    (void)XMPPMessageVersioning::initWithStorage(nullptr);
    (void)ZUNGameHeaderView::initWithAnimationContainer(nullptr);
#elif ZUN_BYPASS == 1
    // The way that once compiled and never registered the text observer.
    (void)std::make_shared<ZUNWarningLengthFlowTextView>(frame);
#elif ZUN_BYPASS == 2
    // A key made outside the class.
    (void)std::make_shared<ZUNWarningLengthFlowTextView>(PassKey<ZUNWarningLengthFlowTextView>(), frame);
#elif ZUN_BYPASS == 3
    // A subclass's key is not the base's.
    (void)std::make_shared<ZUNPlaceholderTextView>(PassKey<ZUNWarningLengthFlowTextView>(), frame);
#elif ZUN_BYPASS == 4
    (void)std::make_shared<ZUNTextField>(frame);
#elif ZUN_BYPASS == 5
    (void)std::make_shared<TextView>(frame);
#elif ZUN_BYPASS == 6
    (void)std::make_shared<AutoCompleteSuffixView>(frame);
#elif ZUN_BYPASS == 7
    // Without arguments it has no constructor at all; with a key made here it
    // is refused for access.
    (void)std::make_shared<ZUNReportTableViewController>(PassKey<ZUNReportTableViewController>());
#elif ZUN_BYPASS == 8
    // Brace-made keys are no way round either.
    (void)std::make_shared<ZUNTextField>(PassKey<ZUNTextField>{}, frame);
#elif ZUN_BYPASS == 9
    // A timer made so would have no block or target to fire.
    (void)std::make_shared<NSTimer>(PassKey<NSTimer>(), 1.0, false);
#elif ZUN_BYPASS == 10
    (void)std::make_shared<NSURLConnection>(PassKey<NSURLConnection>(), NSURLRequest(), nullptr);
#elif ZUN_BYPASS == 11
    // One made so would never hear of the photo library's changes.
    (void)std::make_shared<ALAssetsLibrary>(PassKey<ALAssetsLibrary>());
#elif ZUN_BYPASS == 12
    // The public tag that once made a cell without its button's target.
    (void)std::make_shared<CorvaneGridViewCell>(PassKey<CorvaneGridViewCell>(), 1);
#elif ZUN_BYPASS == 13
    (void)std::make_shared<CorvaneShareView>(PassKey<CorvaneShareView>(), frame);
#elif ZUN_BYPASS == 14
    // A base with subclasses: its own constructor without the key is theirs.
    (void)std::make_shared<ZUNActionButton>();
#elif ZUN_BYPASS == 15
    (void)std::make_shared<ZUNLikeButton>(PassKey<ZUNLikeButton>());
#elif ZUN_BYPASS == 16
    (void)std::make_shared<ZUNDropdownMenu>(std::vector<std::shared_ptr<DropdownMenuItem> >());
#elif ZUN_BYPASS == 17
    (void)std::make_shared<ZUNLineupOperationView>(frame);
#elif ZUN_BYPASS == 18
    (void)std::make_shared<ZUNArticleListViewController>();
#elif ZUN_BYPASS == 19
    (void)std::make_shared<ZUNGameForumPostTableViewCell>(PassKey<ZUNGameForumPostTableViewCell>(),
                                                          UITableViewCellStyleDefault, std::nullopt);
#elif ZUN_BYPASS == 20
    (void)std::make_shared<ZUNVMRTCardView>(PassKey<ZUNVMRTCardView>(), frame);
#elif ZUN_BYPASS == 21
    (void)std::make_shared<XMPPMessageVersioning>(PassKey<XMPPMessageVersioning>(), nullptr);
#elif ZUN_BYPASS == 22
    // Once made through the inherited frame constructor, without its subviews.
    (void)std::make_shared<ZUNGameHeaderView>(PassKey<ZUNGameHeaderView>());
#endif
}

}  // namespace
