/*
 * Passes scheduling, cancelling and clearing on to the Java side, one Java call per request. Each
 * entry point runs AttachOnFirstUse before it asks OnAndroid, so the component is attached on the
 * desktop too, where the request then ends in a printed line. A notification's own Cancel takes
 * the same path with nothing but its id. No list of scheduled notifications is kept here.
 */
#include "services/LocalNotification.h"

#include <fmt/core.h>

#include "services/MobileNative.h"
#include "services/MobileNativeBehaviour.h"
#include "services/MobileNativeJava.h"

namespace java = mobilenative::java;

namespace {

// The desktop has no notification centre the game could reach; a debug line says what was dropped.
bool OnAndroid(std::string_view what) {
    if (java::Available()) return true;
    MobileNative::print(fmt::format("MobileNative::{}: local notifications exist only on Android", what));
    return false;
}

}  // namespace

void LocalNotification::Cancel() const {
    LocalNotificationServices::CancelLocalNotification(id);
}

void LocalNotificationServices::ScheduleLocalNotification(const LocalNotification& notification) {
    AttachOnFirstUse();
    if (!OnAndroid(fmt::format("ScheduleLocalNotification({})", notification.id))) return;
    java::Call("scheduleLocalNotification", {notification.id, notification.message,
                                             DateTimeExtension::getTimeInMillis(notification.time)});
}

void LocalNotificationServices::CancelLocalNotification(int id) {
    AttachOnFirstUse();
    if (OnAndroid(fmt::format("CancelLocalNotification({})", id)))
        java::Call("cancelLocalNotification", {id});
}

void LocalNotificationServices::ClearLocalNotifications() {
    AttachOnFirstUse();
    if (OnAndroid("ClearLocalNotifications")) java::Call("clearLocalNotifications", {});
}

void LocalNotificationServices::AttachOnFirstUse() {
    MobileNativeBehaviour* behaviour = MobileNativeBehaviour::Instance();
    // The lookup keeps this to one component however often the entry points run. Without a
    // behaviour nothing is attached, yet the request still goes on.
    if (behaviour && !behaviour->GetComponent<LocalNotificationServices>())
        behaviour->GetNode().AddComponent<LocalNotificationServices>();
}
