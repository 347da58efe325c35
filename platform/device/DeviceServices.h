#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace pf {

class IDeviceIds;
class IFacebookClient;
class IOkCanvas;
class IOrientationSensor;
class IDeviceInfo;
class IGameServices;
class IHostPage;
class ILocalNotifications;
class IPushService;
class IRatingPrompt;
class IStore;
class ITracker;
class IUrlOpener;
class IWebView;

/// Where the game finds the device's services. The desktop's own are made on first use unless others were installed:
/// the services a desktop lacks answer that they are unavailable (UnavailableServices.h); reminders, ids, facts and
/// links are the desktop's real ones. Tests install working doubles instead.
///
/// createWebView() gives null until a factory is installed: the desktop's start installs its own where the web view's
/// program is present.
class DeviceServices {
public:
    static Ref<IStore> store();
    static Ref<ILocalNotifications> localNotifications();
    static Ref<IPushService> push();
    static Ref<IGameServices> gameServices();
    static Ref<IRatingPrompt> ratingPrompt();
    static Ref<ITracker> tracker();
    static Ref<IDeviceIds> deviceIds();
    static Ref<IDeviceInfo> deviceInfo();
    static Ref<IUrlOpener> urlOpener();
    static Ref<IFacebookClient> facebook();
    static Ref<IOkCanvas> okCanvas();
    static Ref<IOrientationSensor> orientationSensor();
    /// The page that hosts the game in a browser; null on a device, the desktop included.
    static Ref<IHostPage> hostPage();

    static void setStore(Ref<IStore> service);
    static void setLocalNotifications(Ref<ILocalNotifications> service);
    static void setPush(Ref<IPushService> service);
    static void setGameServices(Ref<IGameServices> service);
    static void setRatingPrompt(Ref<IRatingPrompt> service);
    static void setTracker(Ref<ITracker> service);
    static void setDeviceIds(Ref<IDeviceIds> service);
    static void setDeviceInfo(Ref<IDeviceInfo> service);
    static void setUrlOpener(Ref<IUrlOpener> service);
    static void setFacebook(Ref<IFacebookClient> service);
    static void setOkCanvas(Ref<IOkCanvas> service);
    static void setOrientationSensor(Ref<IOrientationSensor> service);
    static void setHostPage(Ref<IHostPage> service);

    /// A new web view, or null where the device has none.
    static Ref<IWebView> createWebView();
    static void setWebViewFactory(std::function<Ref<IWebView>()> factory);

    /// Makes every desktop service now, rather than on first use.
    static void installDesktop();
    /// Forgets every installed service and every queued call; for tests.
    static void reset();

    /// Runs call on the next update(): how services answer on a later frame.
    static void later(std::function<void()> call);
    /// Runs the queued calls and lets the services tick. The frame loop calls it every frame, also while suspended.
    static void update();
};

} // namespace pf
