#pragma once

#include "General/Spotlight/ZUNSearchManager.h"

class ZUNNewsModel;

// What the search index reads of an article: title, type, entry and share
// address of every kind; the thumbnail ("cover") of the graphic and video
// kinds, the album's first cover, the topic's banner; the duration of the
// video and graphic kinds when the server sent a number. Main thread.
ZUNSearchArticle ZUNSearchArticleOfNews(const ZUNNewsModel& news);
