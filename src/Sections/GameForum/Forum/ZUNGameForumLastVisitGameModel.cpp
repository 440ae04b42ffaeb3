#include "Sections/GameForum/Forum/ZUNGameForumLastVisitGameModel.h"

const JSONModelClass& ZUNGameForumLastVisitGameModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNGameForumLastVisitGameModel>("ZUNGameForumLastVisitGameModel",
                                                              &ZUNBaseModel::modelClass())
            .property("gameId", &ZUNGameForumLastVisitGameModel::gameId, "gameId")
            .property("gameForumName", &ZUNGameForumLastVisitGameModel::gameForumName, "gameForumName")
            .build();
    return cls;
}
