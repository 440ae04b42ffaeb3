#pragma once
#include <string>

class ZUNCommentViewController;

// Turns a comment area into the answers list of an expert question: installs
// a ZUNCommentViewControllerExpertHelpDataManager (objId the question id, type
// "expert-help-question", the area expert's user id and the title of the
// expert's answers) and sets it up (at once when the area's view is loaded,
// else when it loads). With an empty question id or expert id the area is
// left as it is and the answer is false. Main thread only.
bool setQuestionId(ZUNCommentViewController& area, const std::string& questionId, const std::string& expertId,
                   const std::string& expertTitle);
