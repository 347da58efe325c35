/*
 * Follows a problem report from the log to the mail: Log::sendReport posts the current and the
 * previous log to a server, the server's answer goes into a support mail, and the mail is opened
 * as a mailto link. What the report needs from the game comes through the functions in
 * ReportLinks, which the fixture replaces with ones that record calls. A loopback peer plays the
 * server, and requests move on only while the tests poll HttpClient. Timers are advanced by hand,
 * so the time limit costs no waiting. Two tests without the fixture check the links as they stand
 * after a reset.
 */
#include "Res.h"
#include "data/User.h"
#include "utils/Email.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"
#include "utils/VersionGame.h"

#include "tests/support/FakeDevice.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/TempDataFolder.h"

#include "platform/core/Timer.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

using hd::Log;
using hd::ReportLinks;
using hd::test::PeerReply;

// Reads a file of the source tree. One that cannot be opened gives an empty text.
std::string sourceFile(const std::string& relative)
{
    std::ifstream in(std::string(HD_SOURCE_ROOT) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A data folder, the Russian texts, a loopback peer as the report server, and doubles that count what the player
/// sees: the wait overlay, the toasts, analytics errors and the links opened.
class LogReportTest : public testing::Test {
protected:
    // Resets come first, because the doubles and texts installed after them would otherwise be
    // wiped. The real Russian texts are loaded so that toasts and mail can be compared with what
    // the player gets.
    void SetUp() override
    {
        Log::resetForTests();
        ReportLinks::reset();
        pf::Timer::stopAll();
        pf::DeviceServices::reset();
        pf::DeviceServices::setUrlOpener(opener);
        hd::Res::setLangData({{"ru", sourceFile("assets/data/texts_ru.xml")}});
        hd::LangManager::load();

        ReportLinks& links = ReportLinks::current();
        // Reads the fixture's field at the time of the call, so a test can set reportUrl after
        // SetUp, or leave it empty to have no address.
        links.reportUrl = [this] { return reportUrl; };
        // Only Russian has an address here, which matches the loaded language. A test that needs
        // another case puts its own function in.
        links.supportAddress = [](std::string_view language) {
            return language == "ru" ? std::string("help@harrowdell.test") : std::string();
        };
        links.showWait = [this] { ++waitShown; };
        links.hideWait = [this] { ++waitHidden; };
        links.showCrossToast = [this](const std::string& text) { toasts.push_back(text); };
        links.trackError = [this](const std::string& kind, const std::string& name) {
            errors.push_back(kind + "/" + name);
        };
        links.udid = [] { return std::string("device-7"); };
        links.model = [] { return std::string("Test Phone"); };
        links.build = [] { return std::string("1.4.2"); };
    }
    // Requests and timers are stopped before anything else, as their callbacks would call links
    // that capture this fixture. Resetting ReportLinks then drops those functions before the
    // fixture is destroyed.
    void TearDown() override
    {
        pf::HttpClient::instance().cancelAll();
        pf::Timer::stopAll();
        ReportLinks::reset();
        pf::DeviceServices::reset();
        hd::LangManager::reset();
        hd::Res::reset();
        Log::resetForTests();
    }

    /// Lets the network run until the condition holds, for at most two seconds.
    static bool pollUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 200 && !condition(); ++i) {
            pf::HttpClient::instance().poll(10);
        }
        // Asked once more, because the last poll may have been the one that fulfilled it.
        return condition();
    }
    /// The fields of the mail link after "?", decoded.
    std::map<std::string, std::string> mailFields() const
    {
        // at throws when no link was opened, so a test waits for the link before it reads the
        // fields.
        const std::string& link = opener->opened().at(0);
        std::map<std::string, std::string> fields;
        for (auto& [name, value] : pf::FormEncoding::decode(link.substr(link.find('?') + 1))) {
            // A name that occurs twice keeps its last value, so the map's size counts different
            // names.
            fields[name] = value;
        }
        return fields;
    }
    bool logged(std::string_view text) const { return Log::getInstance().getLog().find(text) != std::string::npos; }

    hd::test::TempDataFolder data;
    /// One peer serves the suite, each test on a path of its own.
    static hd::test::LoopbackPeer& peer()
    {
        // Made on first use and kept until the program ends. Its requests pile up over the suite,
        // so tests filter by path, look at the last request or compare counts.
        static hd::test::LoopbackPeer shared;
        return shared;
    }
    std::shared_ptr<hd::test::FakeUrlOpener> opener = std::make_shared<hd::test::FakeUrlOpener>();
    std::string reportUrl;
    int waitShown = 0;
    int waitHidden = 0;
    std::vector<std::string> toasts;
    std::vector<std::string> errors;
};

// Two runs are played in one process: resetForTests stands for the restart, and the second
// processCrashLog moves the first run's file aside. The old log must arrive in log_old and the
// current one in log, with neither mixed into the other.
TEST_F(LogReportTest, OnASecondRunBothLogsArePostedAndTheServersAnswerEndsAnEncodedMail)
{
    Log::processCrashLog();
    Log::add("the first run's line");
    Log::resetForTests();
    Log::processCrashLog(); // the next run
    Log::add("the second run's line");

    // The answer carries characters that have a meaning in a link. Left unencoded, "&" would end
    // the body and "subject=x" could pass for a field.
    peer().reply("POST", "/second-run", PeerReply::text("ticket 42 & more?subject=x"));
    reportUrl = peer().url("/second-run");
    Log::sendReport();
    EXPECT_EQ(waitShown, 1);
    ASSERT_TRUE(pollUntil([&] { return !opener->opened().empty(); }));

    std::vector<hd::test::PeerRequest> requests = peer().requests();
    // The peer is shared, so requests that other tests made on their own paths are dropped before
    // counting.
    std::erase_if(requests, [](const auto& r) { return r.path != "/second-run"; });
    ASSERT_EQ(requests.size(), 1u);
    const hd::test::PeerRequest& request = requests.back();
    EXPECT_NE(request.field("log_old").find("the first run's line"), std::string::npos);
    EXPECT_EQ(request.field("log_old").find("the second run's line"), std::string::npos);
    // The line that announces the report is part of what is sent, so it is written before the log
    // is collected.
    EXPECT_NE(request.field("log").find("W [Log] Sending report..."), std::string::npos);
    EXPECT_NE(request.field("log").find("the second run's line"), std::string::npos);
    EXPECT_EQ(waitHidden, 1);
    EXPECT_TRUE(toasts.empty());

    // Nothing the texts or the server say can add a field to the link or break it.
    const std::string& link = opener->opened().at(0);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(link.rfind("mailto:help@harrowdell.test?subject=", 0), 0u) << link;
    EXPECT_EQ(link.find_first_of(" \n"), std::string::npos) << link;
    std::map<std::string, std::string> fields = mailFields();
    // Exactly subject and body: an unencoded "&" from the answer would have split off a further
    // name.
    ASSERT_EQ(fields.size(), 2u) << link;
    EXPECT_EQ(fields["subject"], hd::LangManager::getText("support_email_title"));
    const std::string& body = fields["body"];
    EXPECT_NE(body.find("Soc UID: \n"), std::string::npos) << "no network gives an empty account: " << body;
    EXPECT_NE(body.find("LOC: \nDevice ID: device-7\n"), std::string::npos) << body;
    EXPECT_NE(body.find("Test Phone"), std::string::npos);
    EXPECT_NE(body.find("1.4.2"), std::string::npos);
    // The answer ends the body after an empty line, with its special characters back as the server
    // sent them.
    EXPECT_TRUE(body.ends_with("\n\nticket 42 & more?subject=x")) << body;
    EXPECT_TRUE(logged("[Email] Send mail log: ticket 42 & more?subject=x\n[Email] Lang: ru\n"));
}

// processCrashLog is not called here, so no file was moved aside and log_old is sent empty. The
// support address exists for English only while the language is Russian, and the mail must fall
// back to it. With a network set, its name and the user id share one line, and the game service
// gives the next: "GPG: g-9".
TEST_F(LogReportTest, WithoutAnOldFileItsFieldIsEmptyAndTheAccountIsTheNetworksWhenThereIsOne)
{
    ReportLinks::current().network = [] { return std::string("vkm"); };
    ReportLinks::current().userId = [] { return std::string("12345"); };
    ReportLinks::current().gsName = [] { return std::string("GPG"); };
    ReportLinks::current().gsUid = [] { return std::string("g-9"); };
    ReportLinks::current().supportAddress = [](std::string_view language) {
        return language == "en" ? std::string("en@harrowdell.test") : std::string();
    };
    peer().reply("POST", "/first-run", PeerReply::text("ok"));
    reportUrl = peer().url("/first-run");
    Log::sendReport();
    ASSERT_TRUE(pollUntil([&] { return !opener->opened().empty(); }));
    EXPECT_EQ(peer().requests().back().field("log_old"), "");
    EXPECT_EQ(opener->opened().at(0).rfind("mailto:en@harrowdell.test?", 0), 0u) << "another language's address";
    const std::string body = mailFields()["body"];
    EXPECT_NE(body.find("Soc UID: vkm 12345\nGPG: g-9\n"), std::string::npos) << body;

    // Offline at the mail step: no mail.
    ReportLinks::current().checkNetwork = [](std::function<void(bool)> done) { done(false); };
    hd::Email::sendMail("later");
    // Still the one link from the report above: an offline answer ends the mail before a link is
    // opened.
    EXPECT_EQ(opener->opened().size(), 1u);
}

// Two ways to fail are tried: a connection that is refused, and a scheme the client does not
// fetch. Either way the overlay is shown and hidden once and one toast appears; analytics hears
// nothing and no mail opens.
TEST_F(LogReportTest, AFailedUploadShowsOneToastAndTakesTheOverlayDown)
{
    struct Case {
        const char* what;
        std::string url;
    };
    for (const Case& c : {Case{"a refused connection", hd::test::LoopbackPeer::refusedUrl("/log")},
                          Case{"an address that cannot be fetched", "ftp://127.0.0.1/log"}}) {
        toasts.clear();
        waitShown = waitHidden = 0;
        reportUrl = c.url;
        Log::sendReport();
        // Hiding the overlay is the sign that the failure was handled, so the checks wait for
        // that.
        ASSERT_TRUE(pollUntil([&] { return waitHidden == 1; })) << c.what;
        EXPECT_EQ(waitShown, 1) << c.what;
        EXPECT_EQ(toasts, (std::vector<std::string>{hd::LangManager::get("no_conn_label")})) << c.what;
        // Goes well past the time limit. A timer left running after the failure would show a
        // second toast and report a timeout here.
        pf::Timer::advanceAll(Log::REPORT_TIME_LIMIT_MS * 2);
        EXPECT_EQ(toasts.size(), 1u) << c.what << ": the time limit went with the upload";
        EXPECT_TRUE(errors.empty()) << c.what;
        EXPECT_TRUE(opener->opened().empty()) << c.what;
        EXPECT_TRUE(logged("errorSendMail e ")) << c.what;
    }

    // No address: a line in the log and nothing on screen.
    reportUrl.clear();
    waitShown = 0;
    Log::sendReport();
    EXPECT_EQ(waitShown, 0);
    EXPECT_TRUE(logged("E [Log] Connection.REPORT_URL == null\n"));
}

TEST(ReportLinksTest, TheDevicesIdAndModelComeFromItsServices)
{
    auto ids = std::make_shared<hd::test::FakeDeviceIds>();
    auto info = std::make_shared<hd::test::FakeDeviceInfo>();
    info->modelName = "Pixel 9";
    pf::DeviceServices::setDeviceIds(ids);
    pf::DeviceServices::setDeviceInfo(info);
    // Brings back the links' own functions, which ask the device services, so no function left by
    // another test can answer.
    ReportLinks::reset();
    EXPECT_EQ(ReportLinks::current().udid(), ids->stable);
    EXPECT_EQ(ReportLinks::current().model(), "Pixel 9");
    // The id changes after the links were set up, and the next call must return the new one: it is
    // read each time and not kept.
    ids->stable = "fedcba9876543210fedcba9876543210";
    EXPECT_EQ(ReportLinks::current().udid(), ids->stable) << "asked at the time of the report";
    // The player's id and the app's version too.
    const std::string userBefore = hd::User::player().user_id;
    hd::User::player().user_id = "777";
    EXPECT_EQ(ReportLinks::current().userId(), "777");
    hd::User::player().user_id = userBefore;
    EXPECT_EQ(ReportLinks::current().build(), hd::VersionGame::appVersionString());
    pf::DeviceServices::reset();
    ReportLinks::reset();
}

// These defaults are what a report meets before the game has started fully. "no" as the network
// and "LOC" with an empty id lead to the blank account lines that the second-run test expects in
// the mail.
TEST(ReportLinksTest, UntilTheGameInstallsItsLinksAReportHasNoAddressAndTouchesNothing)
{
    ReportLinks::reset();
    Log::resetForTests();
    ReportLinks& links = ReportLinks::current();
    EXPECT_EQ(links.reportUrl(), "");
    for (std::string_view language : {"ru", "en", ""}) {
        EXPECT_EQ(links.supportAddress(language), "") << language;
    }
    EXPECT_EQ(links.network(), "no");
    EXPECT_EQ(links.gsName(), "LOC");
    EXPECT_EQ(links.gsUid(), "");
    // The answer arrives before checkNetwork returns, so a local variable captured by reference
    // can take it.
    bool online = false;
    links.checkNetwork([&online](bool answer) { online = answer; });
    EXPECT_TRUE(online) << "the device counts as online until the probe is installed";
    // The overlay, the toast and analytics are silent until their owners start.
    EXPECT_NO_THROW(links.showWait());
    EXPECT_NO_THROW(links.showCrossToast("no_conn_label"));
    EXPECT_NO_THROW(links.trackError("server_response", "ping_timeout"));
    EXPECT_NO_THROW(links.hideWait());
    // Without an address a report is not sent.
    Log::sendReport();
    EXPECT_NE(Log::getInstance().getLog().find("E [Log] Connection.REPORT_URL == null\n"), std::string::npos);
    // Not even a request was queued, so there is nothing that a later poll could finish.
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0u);
    Log::resetForTests();
}

// The peer holds its answer back while the timer is pushed to the limit. The timeout is the one
// failure here that also goes to analytics. An answer that comes in afterwards must not open a
// mail, show another toast or hide the overlay again.
TEST_F(LogReportTest, AReplyAfterTheTimeLimitIsIgnored)
{
    peer().reply("POST", "/stall", PeerReply::stall(300));
    reportUrl = peer().url("/stall");
    // Taken before sending, since the shared peer has already counted the requests of other tests.
    const std::size_t before = peer().requestCount();
    Log::sendReport();
    pf::HttpClient::instance().poll(10);
    pf::Timer::advanceAll(Log::REPORT_TIME_LIMIT_MS);
    EXPECT_EQ(errors, (std::vector<std::string>{"server_response/ping_timeout"}));
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(waitHidden, 1);
    EXPECT_TRUE(logged("Log sendReport onPingTimeout::"));

    // First makes sure that the request did reach the peer; then fifty more polls give its answer
    // time to come in before the checks that nothing changed.
    pollUntil([&] { return peer().requestCount() > before; });
    for (int i = 0; i < 50; ++i) {
        pf::HttpClient::instance().poll(10);
    }
    EXPECT_TRUE(opener->opened().empty());
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(waitHidden, 1);
}

} // namespace
