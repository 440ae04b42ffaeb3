#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"

const JSONModelClass& ZUNPrivateAlbumModel::modelClass() {
    static const JSONModelClass cls =
        JSONModelClassBuilder<ZUNPrivateAlbumModel>("ZUNPrivateAlbumModel", &ZUNBaseModel::modelClass())
            .property("identifier", &ZUNPrivateAlbumModel::identifier, "_id")
            .property("url", &ZUNPrivateAlbumModel::url, "url")
            .property("desc", &ZUNPrivateAlbumModel::desc, "desc")
            .build();
    return cls;
}
