#include "Sections/MySpace/UserInfo/ZUNUserInfoGamePickerServices.h"

ZUNUserInfoGamePickerServices& ZUNUserInfoGamePickerServices::shared() {
    static ZUNUserInfoGamePickerServices services;
    return services;
}
