#pragma once

#include "ToolkitFixture.h"

#include "modules/Root3d.h"
#include "net/ImageLoader.h"
#include "ui/ImageLoaderA.h"
#include "ui/WebBrowser.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/NotificationToaster.h"

#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Stage.h"

namespace hd::test {

/// The toolkit's fixture with the display root on the stage, as the launcher puts it there, and the toolkit's
/// single instances (curtain, toaster, web view, picture queues) forgotten after each test.
class OverlayTest : public ToolkitTest {
protected:
    void start(int width = 720, int height = 1280, bool drawing = false)
    {
        ToolkitTest::start(width, height, drawing);
        root = pf::make<Root3d>();
        driver().stage().addChildAt(root, 0);
    }

    void TearDown() override
    {
        WebBrowser::resetForTests();
        LevelLoadingPanel::resetForTests();
        NotificationToaster::resetForTests();
        ImageLoader::resetForTests();
        ImageLoaderA::resetForTests();
        UserIdSelector::instance().clear();
        pf::DeviceServices::reset();
        ToolkitTest::TearDown();
        root.reset();
    }

    using Kind = pf::IInputSink::TouchKind;
    void touch(Kind kind, double x, double y)
    {
        driver().runtime().injectTouch(0, kind, x, y);
        advance();
    }

    pf::Ref<Root3d> root;
};

} // namespace hd::test
