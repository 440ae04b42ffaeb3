#pragma once
#include <memory>
#include <optional>
#include <string>

class UIViewController;
class ZUNUserInfoModel;

// One call for any screen to open a user's homepage or a user's real-person
// authentication page (comment lists, forum posts, expert answers, walls,
// messages, chat, …, when a user shown in a cell or a header is tapped), or a
// game's page (game lists, zones, rankings).
//
// The screens are reached by class name through ZUNScreenRegistry (the
// homepage "ZUNOthersHomepageViewController", the authentication page
// "ZUNPersonAuthenticationViewController", the game page
// "ZUNGameViewController"): a class the launch did not register opens a
// visible "not available" placeholder (the game page: the HUD says so). Main
// thread only.

// Pushes the homepage of the user, animated, on the controller's navigation
// controller; a controller without one opens nothing, and neither does a
// homepage factory that refuses the arguments. The factory gets
// {"user_id": uid, "priorAlbum": showPhotosTabFirstIfPossible} (the chat
// screen asks for the photos tab first; every other caller does not). No
// login is needed: the homepage decides what needs one.
void gotoUserHomePageWithUid(const std::shared_ptr<UIViewController>& controller, const std::string& uid,
                             bool showPhotosTabFirstIfPossible = false);

// After a login check (the login pop-up first when nobody is logged in; the
// page opens only after a login from it), opens the authentication page of
// the user: pushed, animated, when the controller has a navigation
// controller, else presented, animated. The factory gets {"userInfo": the
// record's JSON dictionary, or null}. Nothing opens once the controller has
// gone.
void gotoPersonAuthenticationWithUserInfo(const std::shared_ptr<UIViewController>& controller,
                                          const std::shared_ptr<ZUNUserInfoModel>& userInfo);

// Pushes the page of the game with that identifier, animated, on the
// controller's navigation controller (the factory gets {"gameId": id, or null
// without one}), hiding the tab bar when asked to. Without the game page the
// HUD says "not available: game page" (and the registry records it in the
// app event log).
void gotoGamePageWithGameId(UIViewController& controller, const std::optional<std::string>& gameId,
                            bool hidesBottomBarWhenPushed = false);
