#include "Sections/Messages/Notifications/ZUNNewsNotificationSettingViewController.h"

ZUNNewsNotificationSettingViewController::~ZUNNewsNotificationSettingViewController() = default;
