#include "ui/panels/GamePanel.h"

namespace hd {

GamePanel::GamePanel()
{
    setName("GamePanel");
}

} // namespace hd
