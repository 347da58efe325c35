// The addresses that a network's login page goes to: compared with the page the game waits on, and read for the
// answer's fields. The input is the page, a line break, then the address; without one, the address against a page
// of our own.

#include "net/socialapi/connect/SocialAddress.h"

#include "platform/http/FormEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view page =
        split == std::string_view::npos ? "https://connect.example/blank.html" : input.substr(0, split);
    const std::string_view address = split == std::string_view::npos ? input : input.substr(split + 1);
    hd::SocialAddress::isPage(address, page);
    hd::SocialAddress::loggable(address);
    pf::FormEncoding::splitAddress(address);
    const pf::HttpFields answer = pf::FormEncoding::decode(hd::SocialAddress::answerText(address));
    for (const char* name : {"access_token", "refresh_token", "uid", "auth_key", "error", "code", "user_id"}) {
        hd::SocialAddress::field(answer, name);
        hd::SocialAddress::hasField(answer, name);
    }
    pf::FormEncoding::encode(answer);
    return 0;
}
