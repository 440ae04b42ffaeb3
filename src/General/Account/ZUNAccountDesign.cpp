#include "General/Account/ZUNAccountDesign.h"

#include "Platform/UIKit/UIScreen.h"

CGFloat ZUNAccountDesignLength(double designPoints) {
    return designPoints * UIScreen::mainScreen()->bounds().size.width / 720.0;
}
