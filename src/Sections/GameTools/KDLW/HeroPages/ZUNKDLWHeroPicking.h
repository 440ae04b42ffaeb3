#pragma once

#include <functional>
#include <memory>
#include <vector>

class UIViewController;
class ZUNKDLWHeroModel;
class ZUNKDLWPickHeroViewController;
class ZUNUINavigationController;

// What the hero pages share to let the user pick a second hero: a hero pick
// page, presented animated by the presenter as the root of a navigation
// controller of its own, showing every hero of the database except those
// equal to one of `excluded`, with fresh copies of the hero filters. A pick
// of a hero runs `picked` with the pick page and the hero (a null pick is
// ignored); the caller closes the pick page. Cancelling picks nothing. Main
// thread only.
using ZUNKDLWHeroPickedBlock = std::function<void(const std::shared_ptr<ZUNKDLWPickHeroViewController>& picker,
                                                  const std::shared_ptr<ZUNKDLWHeroModel>& hero)>;
std::shared_ptr<ZUNUINavigationController> ZUNKDLWPresentHeroPicker(
    const std::shared_ptr<UIViewController>& presenter, std::vector<std::shared_ptr<ZUNKDLWHeroModel>> excluded,
    ZUNKDLWHeroPickedBlock picked);

// The heroes with every entry equal to one of `excluded` left out, in order.
std::vector<std::shared_ptr<ZUNKDLWHeroModel>> ZUNKDLWHeroesExcluding(
    const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& heroes,
    const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& excluded);
