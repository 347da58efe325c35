// The remote configuration from the content host: read as the game's addresses, which then go to the HTTP client
// and the social networks' address helpers.

#include "FuzzWorld.h"

#include "net/socialapi/connect/SocialAddress.h"

#include "platform/http/FormEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using hd::Connection;
    hd::fuzz::World::instance().reset();
    if (!Connection::getUrlsFromJson(hd::fuzz::World::text(data, size))) {
        return 0;
    }
    for (const std::string* address :
         {&Connection::SOCIAL_BACKEND_OK, &Connection::SOCIAL_BACKEND_MM, &Connection::SOCIAL_BACKEND_VK,
          &Connection::MM_CONNECT_URL, &Connection::OK_CONNECT_URL, &Connection::REPORT_URL,
          &Connection::MOBILE_BACKEND, &Connection::PUSH_TOKEN_URL, &Connection::POSTS_IMAGES_URL,
          &Connection::OK_MOBILE_SHARE_URL, &Connection::STORE_LINK}) {
        pf::HttpClient::addressProblem(*address);
        pf::FormEncoding::appendQuery(*address, {{"v", "1"}});
        hd::SocialAddress::loggable(*address);
    }
    Connection::remoteConfigUrl(0);
    return 0;
}
