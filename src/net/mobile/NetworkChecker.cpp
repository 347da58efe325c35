#include "net/mobile/NetworkChecker.h"

#include "utils/TimeoutUtil.h"

namespace hd {

void NetworkChecker::checkNetwork(std::function<void(bool online)> answer)
{
    TimeoutUtil::timeout(0, [answer = std::move(answer)] { answer(false); });
}

} // namespace hd
