#pragma once

// What the post composer gives the launch: the composer of the screenshot
// offer (ZUNScreenShotServices::makeGameForumPostComposer), whose sent post
// the offer drives through a ZUNScreenShotPostUploader. Main thread only.
class ZUNGameForumPostComposerServices {
public:
    static void installServices();
};
