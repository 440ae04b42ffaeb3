#include "General/Base/Login/ZUNLoginUser.h"

ZUNLoginUser::~ZUNLoginUser() = default;
