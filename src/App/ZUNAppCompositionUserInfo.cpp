#include "App/ZUNAppCompositionUserInfo.h"

#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFriendCompleteInformationViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendProfileServices.h"
#include "Sections/Games/GameSelection/ZUNGameListSelectionViewController.h"
#include "Sections/MySpace/Album/ZUNIconTranlationView.h"
#include "Sections/MySpace/Album/ZUNShowAlbumViewController.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumTableViewCell.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAlbumServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoCompletionViewController.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoGamePickerServices.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoTableViewController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

void appCompositionInstallUserInfo() {
    ZUNUserInfoTableViewController::registerScreen();
    ZUNUserInfoCompletionViewController::registerScreen();
    // The profile page's "profile complete" card and liked-games picker.
    ZUNFriendCompleteInformationViewController::registerScreen();
    auto& games = ZUNUserInfoGamePickerServices::shared();
    if (!games.makeGamePicker) {
        games.makeGamePicker = [](const std::vector<std::string>& pickedIds, const std::string& emptyTitle,
                                  ZUNUserInfoGamePickerServices::Done done) -> std::shared_ptr<UIViewController> {
            auto picker = ZUNGameListSelectionViewController::initWithSelectedGameCodes(pickedIds);
            picker->setEmptyTitle(emptyTitle);
            picker->setSelectionDoneBlock(
                [done](const ZUNGameListSelectionViewController::Games& picked, std::function<void(bool)> completion) {
                    std::vector<std::string> ids;
                    for (const auto& game : picked)
                        if (game && game->identifier) ids.push_back(*game->identifier);
                    if (done) done(ids, std::move(completion));
                });
            return picker;
        };
    }
    auto& friends = ZUNFindFriendProfileServices::shared();
    if (!friends.makeCompletionPage) {
        friends.makeCompletionPage = [](std::function<void()> findFriend, std::function<void()> quit) {
            auto page = std::make_shared<ZUNUserInfoCompletionViewController>();
            page->findFriendBlock = std::move(findFriend);
            page->quitBlock = std::move(quit);
            return std::static_pointer_cast<UIViewController>(page);
        };
    }
}

void appCompositionInstallAlbum() {
    auto& profile = ZUNUserInfoAlbumServices::shared();
    if (!profile.countOfItem) {
        profile.countOfItem = [] { return static_cast<long>(ZUNUserInfoAlbumManager::manager()->countOfItem()); };
    }
    if (!profile.makeAlbumRow) {
        profile.makeAlbumRow = []() -> std::shared_ptr<ZUNUserInfoTableViewCell> {
            auto row = std::make_shared<ZUNUserInfoAlbumTableViewCell>();
            if (auto records = ZUNUserInfoAlbumManager::manager()->allItemsOfPrivateAlbumModel())
                row->setShowedIcons(*records);
            return row;
        };
    }
    if (!profile.showAlbum) {
        // An empty album goes straight to the picker; the page hears about
        // what was picked. Otherwise the album screen opens.
        profile.showAlbum = [](const std::shared_ptr<UIViewController>& from, std::function<void()> picked) {
            if (!from) return;
            auto manager = ZUNUserInfoAlbumManager::manager();
            if (manager->countOfItem() == 0) {
                manager->selectedPhotos = [picked](const std::optional<ZUNUserInfoAlbumManager::Records>& records) {
                    if (records && !records->empty() && picked) picked();
                };
                manager->showFromViewController(from);
                return;
            }
            auto album =
                ZUNShowAlbumViewController::initWithCollectionViewLayout(ZUNShowAlbumViewController::defaultLayout());
            if (auto navigation = from->navigationController()) navigation->pushViewController(album, true);
        };
    }
    auto& mine = ZUNMySpaceMainServices::shared();
    if (!mine.makeAlbumStrip) {
        mine.makeAlbumStrip = [](const std::shared_ptr<UIViewController>& owner) -> std::shared_ptr<UIView> {
            auto strip = ZUNIconTranlationView::init();
            std::weak_ptr<UIViewController> weakOwner = owner;
            strip->addIconBlock = [weakOwner] {
                if (auto from = weakOwner.lock()) ZUNUserInfoAlbumManager::manager()->showFromViewController(from);
            };
            std::weak_ptr<ZUNIconTranlationView> weakStrip = strip;
            strip->touchIconBlock = [weakOwner, weakStrip](long index) {
                auto from = weakOwner.lock();
                auto icons = weakStrip.lock();
                if (from && icons) icons->showBrowserFromViewController(from, index);
            };
            return strip;
        };
    }
    if (!mine.refreshAlbumStrip) {
        mine.refreshAlbumStrip = [](const std::shared_ptr<UIView>& strip) {
            if (auto icons = std::dynamic_pointer_cast<ZUNIconTranlationView>(strip)) icons->refresh();
        };
    }
}
