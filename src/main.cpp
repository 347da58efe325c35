/*
 * Hands the process arguments and a start callback to the desktop runtime.
 */
#include "Main.h"

#include "platform/desktop/DesktopMain.h"

int main(int argc, char** argv)
{
    return pf::runDesktopMain(argc, argv, [](pf::Runtime& runtime) { hd::Main::start(runtime); });
}
