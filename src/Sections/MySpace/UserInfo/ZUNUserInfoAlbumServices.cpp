#include "Sections/MySpace/UserInfo/ZUNUserInfoAlbumServices.h"

ZUNUserInfoAlbumServices& ZUNUserInfoAlbumServices::shared() {
    static ZUNUserInfoAlbumServices services;
    return services;
}
