#include "Main.h"

#include "net/Connection.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"

namespace hd {

namespace {

constexpr std::uint32_t STAGE_COLOUR = 0xfdf3dc;

} // namespace

void Main::start(pf::Runtime& runtime)
{
    runtime.stage()->setColor(STAGE_COLOUR);
    Connection::installRecordLinks();
    // TODO: the first frame, the launcher and the start chain up to the title screen.
}

} // namespace hd
