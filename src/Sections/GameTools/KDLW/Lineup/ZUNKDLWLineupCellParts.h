#pragma once
// The parts both KDLW line-up cells build and fill the same way: the
// expandable description, the formation view inside its holder, and the
// pressed-state mask over the card. Main thread only.

#include <functional>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class CALayer;
class UIColor;
class UIView;
class UIViewController;
class ZUNHeroFormModel;
class ZUNExpandableLabelView;
class ZUNKDLWHeroFormView;
class ZUNLineupModel;

// The description label view (cell width × 50): the description font in the
// dark text colour, an expand button of at least 30 × 30; its expanded-changed
// handler runs changed.
std::shared_ptr<ZUNExpandableLabelView> zunMakeLineupDescriptionView(CGFloat width, std::function<void()> changed);
// A formation view sized like the holder's bounds, added to it.
std::shared_ptr<ZUNKDLWHeroFormView> zunAddLineupFormationView(const std::shared_ptr<UIView>& holder);
// The record's description (expanded exactly when its layout's displayMode is
// not 0) and formation (a square of lineupViewHeight with its formation model).
void zunFillLineupDescriptionAndFormation(const ZUNLineupModel& record, ZUNExpandableLabelView& labelView,
                                          ZUNKDLWHeroFormView& heroFormView, UIView& lineupView);
// Replaces any previous mask layer with a new one of the colour and frame,
// inserted into the card's layer at index 1000; answers the new layer.
std::shared_ptr<CALayer> zunShowLineupMaskLayer(const std::shared_ptr<CALayer>& previous, UIView& card,
                                                const std::shared_ptr<UIColor>& color, CGRect frame);

// The hero page of a formation, showing the touched hero first, pushed on
// the page's navigation controller: the screen registered as
// "ZUNKDLWHeroFormHeroViewController", made with {"lineup": the formation's
// slots, "currentHeroModelIndex": index}; while none is registered, the
// visible "not available" placeholder. A negative index opens nothing.
void zunPushLineupHeroPage(const std::shared_ptr<UIViewController>& page,
                           const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, long index);
// The formation of a list card or header: not editable, touchable, its hero
// touches open the hero page on the page (held weakly).
void zunSetupLineupFormationTouches(const std::shared_ptr<ZUNKDLWHeroFormView>& formation,
                                    const std::shared_ptr<UIViewController>& page);
