#include "Sections/MySpace/MainTab/ZUNMySpaceMainServices.h"

ZUNMySpaceMainServices& ZUNMySpaceMainServices::shared() {
    static ZUNMySpaceMainServices services;
    return services;
}
