/*
 * Keeps one process-wide registry of device services, which the static getters and setters share.
 * A getter usually fills an empty slot with the desktop's default and returns the same object from
 * then on, while a setter replaces the slot. Replies queued with later() wait in the same registry
 * until update() runs them and then ticks the notifications.
 */
#include "platform/device/DeviceServices.h"

#include "platform/core/Diagnostics.h"
#include "platform/device/DesktopDeviceIds.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/DesktopUrlOpener.h"
#include "platform/device/IHostPage.h"
#include "platform/device/IWebView.h"
#include "platform/device/UnavailableServices.h"

#include <type_traits>
#include <vector>

namespace pf {

namespace {

// An empty slot means "not made yet", except for hostPage and webViewFactory, which have no
// default and simply stay empty. A default-built Registry is thus the starting state that reset()
// returns to.
struct Registry {
    Ref<IStore> store;
    Ref<ILocalNotifications> notifications;
    Ref<IPushService> push;
    Ref<IGameServices> gameServices;
    Ref<IRatingPrompt> ratingPrompt;
    Ref<ITracker> tracker;
    Ref<IFacebookClient> facebook;
    Ref<IOkCanvas> okCanvas;
    Ref<IOrientationSensor> orientationSensor;
    Ref<IHostPage> hostPage;
    Ref<IDeviceIds> deviceIds;
    Ref<IDeviceInfo> deviceInfo;
    Ref<IUrlOpener> urlOpener;
    std::function<Ref<IWebView>()> webViewFactory;
    std::vector<std::function<void()>> queued;
};

Registry& registry()
{
    // Built on the first call, so the registry is ready even when another file's static
    // initialiser asks for a service.
    static Registry services;
    return services;
}

/// The installed service, or the desktop's own made now.
template <class Interface, class Desktop>
Ref<Interface> serviceOf(Ref<Interface>& slot)
{
    // The slot is a reference into the registry, so what is made here is stored for later calls.
    // An installed service is never overwritten.
    if (!slot) {
        // Chosen by the concrete type: classes derived from Object are created through make, plain
        // ones such as DesktopDeviceInfo through make_shared.
        if constexpr (std::is_base_of_v<Object, Desktop>) {
            slot = make<Desktop>();
        } else {
            slot = std::make_shared<Desktop>();
        }
    }
    return slot;
}

} // namespace

Ref<IStore> DeviceServices::store()
{
    return serviceOf<IStore, UnavailableStore>(registry().store);
}

Ref<ILocalNotifications> DeviceServices::localNotifications()
{
    return serviceOf<ILocalNotifications, DesktopNotifications>(registry().notifications);
}

Ref<IPushService> DeviceServices::push()
{
    return serviceOf<IPushService, UnavailablePushService>(registry().push);
}

Ref<IGameServices> DeviceServices::gameServices()
{
    return serviceOf<IGameServices, UnavailableGameServices>(registry().gameServices);
}

Ref<IRatingPrompt> DeviceServices::ratingPrompt()
{
    return serviceOf<IRatingPrompt, UnavailableRatingPrompt>(registry().ratingPrompt);
}

Ref<ITracker> DeviceServices::tracker()
{
    return serviceOf<ITracker, UnavailableTracker>(registry().tracker);
}

Ref<IDeviceIds> DeviceServices::deviceIds()
{
    return serviceOf<IDeviceIds, DesktopDeviceIds>(registry().deviceIds);
}

Ref<IDeviceInfo> DeviceServices::deviceInfo()
{
    return serviceOf<IDeviceInfo, DesktopDeviceInfo>(registry().deviceInfo);
}

Ref<IUrlOpener> DeviceServices::urlOpener()
{
    return serviceOf<IUrlOpener, DesktopUrlOpener>(registry().urlOpener);
}

// Like the other setters of services with a default, this changes only what later getters return;
// a Ref handed out earlier still points to the old object. Setting null makes the next getter
// create the default again.
void DeviceServices::setStore(Ref<IStore> service)
{
    registry().store = std::move(service);
}

void DeviceServices::setLocalNotifications(Ref<ILocalNotifications> service)
{
    registry().notifications = std::move(service);
}

void DeviceServices::setPush(Ref<IPushService> service)
{
    registry().push = std::move(service);
}

void DeviceServices::setGameServices(Ref<IGameServices> service)
{
    registry().gameServices = std::move(service);
}

void DeviceServices::setRatingPrompt(Ref<IRatingPrompt> service)
{
    registry().ratingPrompt = std::move(service);
}

void DeviceServices::setTracker(Ref<ITracker> service)
{
    registry().tracker = std::move(service);
}

void DeviceServices::setDeviceIds(Ref<IDeviceIds> service)
{
    registry().deviceIds = std::move(service);
}

void DeviceServices::setDeviceInfo(Ref<IDeviceInfo> service)
{
    registry().deviceInfo = std::move(service);
}

void DeviceServices::setUrlOpener(Ref<IUrlOpener> service)
{
    registry().urlOpener = std::move(service);
}

Ref<IFacebookClient> DeviceServices::facebook()
{
    return serviceOf<IFacebookClient, UnavailableFacebookClient>(registry().facebook);
}

Ref<IOkCanvas> DeviceServices::okCanvas()
{
    return serviceOf<IOkCanvas, UnavailableOkCanvas>(registry().okCanvas);
}

Ref<IOrientationSensor> DeviceServices::orientationSensor()
{
    return serviceOf<IOrientationSensor, UnavailableOrientationSensor>(registry().orientationSensor);
}

void DeviceServices::setOrientationSensor(Ref<IOrientationSensor> service)
{
    registry().orientationSensor = std::move(service);
}

void DeviceServices::setFacebook(Ref<IFacebookClient> service)
{
    registry().facebook = std::move(service);
}

void DeviceServices::setOkCanvas(Ref<IOkCanvas> service)
{
    registry().okCanvas = std::move(service);
}

Ref<IHostPage> DeviceServices::hostPage()
{
    return registry().hostPage;
}

void DeviceServices::setHostPage(Ref<IHostPage> service)
{
    registry().hostPage = std::move(service);
}

Ref<IWebView> DeviceServices::createWebView()
{
    // The registry does not keep the view, so its lifetime rests with the holders of the returned
    // Ref.
    return registry().webViewFactory ? registry().webViewFactory() : nullptr;
}

void DeviceServices::setWebViewFactory(std::function<Ref<IWebView>()> factory)
{
    registry().webViewFactory = std::move(factory);
}

// Calls the getters for their side effect of filling empty slots, so services installed beforehand
// stay in place. The Facebook and canvas slots are not touched here and fill on first use.
void DeviceServices::installDesktop()
{
    store();
    localNotifications();
    push();
    gameServices();
    ratingPrompt();
    tracker();
    deviceIds();
    deviceInfo();
    urlOpener();
    orientationSensor();
}

void DeviceServices::reset()
{
    // Queued calls are dropped without running, and the web view factory goes too. Calls that a
    // running update() has already taken out of the queue still run.
    registry() = Registry{};
}

void DeviceServices::later(std::function<void()> call)
{
    registry().queued.push_back(std::move(call));
}

void DeviceServices::update()
{
    std::vector<std::function<void()>> due;
    // Emptying the queue first lets a call use later() without changing the vector being walked.
    // With two calls queued, if the first queues a third, two run now and the third on the next
    // update().
    due.swap(registry().queued);
    for (std::function<void()>& call : due) {
        runGuarded("device service reply", call);
    }
    // Reads the slot directly because localNotifications() would create the service just to tick
    // it. Coming after the queued calls, the tick also sees reminders they scheduled.
    if (registry().notifications) {
        // This second Ref keeps the service alive should its own update() lead to the slot being
        // replaced or reset.
        Ref<ILocalNotifications> notifications = registry().notifications;
        runGuarded("local notifications", [&] { notifications->update(); });
    }
}

} // namespace pf
