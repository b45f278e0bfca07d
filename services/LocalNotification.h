#pragma once
// LocalNotification and LocalNotificationServices: messages the phone shows at a set time, even while the
// game is closed.

#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "services/DateTimeExtension.h"

// One notification. Its id names it to the phone: scheduling another with the same id replaces it.
class LocalNotification {
public:
    LocalNotification(int id, std::string message, DateTimeExtension::LocalTime time)
        : id(id), message(std::move(message)), time(time) {}

    // Cancels the notification of this id, whether it was scheduled from this object or not.
    void Cancel() const;

    int id;
    std::string message;
    DateTimeExtension::LocalTime time;  // when it fires, in the system's time zone
};

// Static from the callers' side; acts on Android only (the desktop has no notification centre the game
// could reach: a debug line of MobileNative's says so). The first use of any entry point also puts this
// component on MobileNativeBehaviour's scene object, where the native side's services are gathered; it
// has no behaviour of its own. Main thread only.
class LocalNotificationServices : public engine::Component {
public:
    // Sends the id, the message and the time in whole milliseconds since the epoch in UTC.
    static void ScheduleLocalNotification(const LocalNotification& notification);
    static void CancelLocalNotification(int id);
    static void ClearLocalNotifications();

private:
    static void AttachOnFirstUse();
};
