#include "General/Controls/UIButton+ZUNEdgeInsets.h"

#include "Platform/UIKit/UIButton.h"

void zun_setButtonEdgeInsetsIfChanged(UIButton& button, UIEdgeInsets title, UIEdgeInsets image, UIEdgeInsets content) {
    if (!UIEdgeInsetsEqualToEdgeInsets(button.titleEdgeInsets(), title)) button.setTitleEdgeInsets(title);
    if (!UIEdgeInsetsEqualToEdgeInsets(button.imageEdgeInsets(), image)) button.setImageEdgeInsets(image);
    if (!UIEdgeInsetsEqualToEdgeInsets(button.contentEdgeInsets(), content)) button.setContentEdgeInsets(content);
}
