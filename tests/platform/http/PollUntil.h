#pragma once

#include "platform/http/HttpClient.h"

#include <chrono>

namespace hd::test {

/// Polls the client, waiting on its sockets, until done() holds or a generous limit has passed. True when done.
template <class Done>
bool pollUntil(pf::HttpClient& client, Done done, int limitMs = 10000)
{
    constexpr int WAIT_MS = 20;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        client.poll(WAIT_MS);
    }
    return true;
}

/// Runs one request to its end and gives its response.
template <class Start>
pf::HttpResponse exchange(pf::HttpClient& client, Start start)
{
    pf::HttpResponse result;
    bool called = false;
    start([&](const pf::HttpResponse& response) {
        result = response;
        called = true;
    });
    if (!pollUntil(client, [&] { return called; })) {
        result.message = "no reply within the test's limit";
        result.error = pf::HttpError::Cancelled;
    }
    return result;
}

} // namespace hd::test
