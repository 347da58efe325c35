// The device's services as the game uses them: push registration, game services, the rating prompt and the
// player's picture.
#include "NetFixture.h"

#include "Main.h"
#include "net/PhotoSO.h"
#include "net/mobile/APN.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/RateBoxApp.h"
#include "net/mobile/SignType.h"
#include "net/mobile/gameServices/GP.h"
#include "net/socialapi/SocApiUser.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/FakePushService.h"
#include "tests/support/FakeRatingPrompt.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"
#include "ui/MobileAvaLoader.h"
#include "utils/LangManager.h"
#include "utils/SharedManager.h"

#include "platform/device/DeviceServices.h"
#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"

namespace {

using hd::test::LoopbackPeer;
using hd::test::PeerReply;

// Plays the device's push, rating and game services with doubles and the server with a local peer,
// so that requests can be read back field by field. The services under test keep static state,
// hence the resets on both sides of a test.
class DeviceServicesTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        SharedManager::clear();
        APN::reset();
        RateBoxApp::reset();
        MobileAvaLoader::reset();
        MobileNetworkingManager::reset();
        peer.reply("GET", "/probe", PeerReply::text("1"));
        peer.reply("GET", "/server_mobile/mobile_token.php", PeerReply::text("ok"));
        // The network check asks the same local peer, so a test is online unless it points this at
        // a refused address.
        NetworkChecker::url = peer.url("/probe");
        Connection::PUSH_TOKEN_URL = peer.url("/server_mobile/mobile_token.php");
        pf::DeviceServices::setPush(push);
        pf::DeviceServices::setRatingPrompt(prompt);
        pf::DeviceServices::setGameServices(games);
        // Three hours ahead of UTC, which the token request has to report as -3.
        pf::Clock::instance().setUtcOffsetMinutes(180);
        // The built-in pictures are drawn from the game's layouts.
        static std::shared_ptr<pf::VectorLibrary> library = [] {
            // Loaded once for the whole run and kept, since reading all layouts for each test
            // would be repeated work.
            auto loaded = std::make_shared<pf::VectorLibrary>();
            loaded->addFolder(std::string(HD_SOURCE_ROOT) + "/assets/layouts");
            return loaded;
        }();
        Res::setClassLibrary([](std::string_view name) -> std::optional<AssetClass> {
            std::shared_ptr<pf::VectorSymbol> symbol = library->create(name);
            // A name without a layout gives no class at all, so that the caller can tell it from
            // an empty picture.
            if (!symbol) {
                return std::nullopt;
            }
            return AssetClass{symbol->document(), symbol->className()};
        });
    }

    void TearDown() override
    {
        // The game's services are reset before the doubles are taken away, and the base fixture
        // goes last because it was set up first.
        APN::reset();
        RateBoxApp::reset();
        MobileAvaLoader::reset();
        MobileNetworkingManager::reset();
        pf::Clock::instance().setUtcOffsetMinutes(std::nullopt);
        pf::DeviceServices::reset();
        Res::setClassLibrary(nullptr);
        SharedManager::clear();
        NetTest::TearDown();
    }

    // The peer also receives the network probes, so the token requests have to be picked out by
    // path.
    std::vector<hd::test::PeerRequest> tokenRequests() const
    {
        std::vector<hd::test::PeerRequest> found;
        for (const auto& request : peer.requests()) {
            if (request.path == "/server_mobile/mobile_token.php") {
                found.push_back(request);
            }
        }
        return found;
    }

    LoopbackPeer peer{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    pf::Ref<hd::test::FakePushService> push = pf::make<hd::test::FakePushService>();
    pf::Ref<hd::test::FakeRatingPrompt> prompt = pf::make<hd::test::FakeRatingPrompt>();
    pf::Ref<hd::test::FakeGameServices> games = pf::make<hd::test::FakeGameServices>();
};

TEST_F(DeviceServicesTest, PlayingOfflineTheTokenGoesWithTheGameServicesNameAndNoProfile)
{
    games->setPlayer("g-17", "Masha");
    auto provider = pf::make<GP>();
    provider->init();
    // Signing in ends only after some frames, and the provider has to know the player's name
    // before the token is sent.
    runFrames(2);
    MobileNetworkingManager::gameService = provider;
    MobileNetworkingManager::udid = "device-md5";
    hd::test::LogCapture log;

    APN::subscribe();
    // The flag turns true only when the server has accepted the token, not when the device hands
    // it over.
    ASSERT_TRUE(runUntil([&] { return APN::isInited; }));

    auto sent = tokenRequests();
    ASSERT_EQ(sent.size(), 1u);
    const auto& request = sent.front();
    EXPECT_EQ(request.queryField("token"), "push-token-1");
    EXPECT_EQ(request.queryField("udid"), "device-md5");
    EXPECT_EQ(request.queryField("tz"), "-3");
    // Offline play goes under the network name "no". With no profile there, the name comes from
    // the game services, while sex and birthday stay empty.
    EXPECT_EQ(request.queryField("snname"), "no");
    EXPECT_EQ(request.queryField("uid"), "1");
    EXPECT_EQ(request.queryField("device"), "android");
    EXPECT_EQ(request.queryField("name"), "Masha");
    EXPECT_TRUE(request.queryField("sex").empty());
    EXPECT_TRUE(request.queryField("birthday").empty());
    // The token is stored once the server has accepted it; the test of a failed send checks the
    // opposite case.
    EXPECT_EQ(std::get<std::string>(*SharedManager::getSetting(APN::TOKEN_SETTING)), "push-token-1");
    EXPECT_FALSE(log.contains("push-token-1")) << "the token stays out of the log";

    // Accepted once, a second subscription asks the service for nothing more.
    APN::subscribe();
    EXPECT_EQ(push->subscriptions(), 1);
}

TEST_F(DeviceServicesTest, TheTimeZoneIsUtcMinusLocalInWholeHoursHalvesGoingUp)
{
    // The minutes are negated, divided by 60 and rounded with halves going up: 330 gives -5.5 and
    // so -5, -210 gives 3.5 and so 4, and 345 gives -5.75 and so -6.
    const std::vector<std::pair<int, std::string>> cases{{180, "-3"}, {330, "-5"}, {-210, "4"},
                                                         {0, "0"},    {-300, "5"}, {345, "-6"}};
    for (const auto& [minutes, field] : cases) {
        EXPECT_EQ(APN::timeZoneField(minutes), field) << minutes;
    }
}

TEST_F(DeviceServicesTest, AFailedSendIsNoAcceptanceAndStoresNoToken)
{
    // Nothing listens at this address, so the connection itself is refused and no answer ever
    // comes.
    Connection::PUSH_TOKEN_URL = LoopbackPeer::refusedUrl("/server_mobile/mobile_token.php");
    APN::subscribe();
    // The condition never holds, so this simply lets the whole limit pass, giving a wrong
    // acceptance time to appear.
    runUntil([] { return false; }, 60);
    EXPECT_FALSE(APN::isInited);
    EXPECT_FALSE(SharedManager::getSetting(APN::TOKEN_SETTING).has_value());
    // The token stays in memory, so it can be sent later without asking the device again.
    EXPECT_EQ(APN::token, "push-token-1");
}

TEST_F(DeviceServicesTest, OnANetworkTheAcceptedTokenGoesAgainWithTheProfile)
{
    APN::subscribe();
    ASSERT_TRUE(runUntil([&] { return APN::isInited; }));
    // Switching the network after the first acceptance changes both the reported network name and
    // the source of the player's details.
    ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
    auto profile = std::make_shared<SocApiUser>();
    profile->first_name = "Oleg";
    profile->sex = "2";
    profile->bdate = "1.2.1990";
    Main::player().socData = profile;

    APN::sendPushToken();
    // The first request came from the subscription. The second shows that an earlier acceptance
    // does not stop a direct send.
    ASSERT_TRUE(runUntil([&] { return tokenRequests().size() == 2; }));
    const auto again = tokenRequests().back();
    EXPECT_EQ(again.queryField("token"), "push-token-1");
    EXPECT_EQ(again.queryField("snname"), "okm");
    EXPECT_EQ(again.queryField("name"), "Oleg");
    EXPECT_EQ(again.queryField("sex"), "2");
    EXPECT_EQ(again.queryField("birthday"), "1.2.1990");
}

TEST_F(DeviceServicesTest, GameServicesSignInOnceAndAchievementsNeedTheirIds)
{
    pf::DeploymentSettings settings;
    // The ids come from the deployment settings. Only achievement 1 has one here, so other numbers
    // have nothing to unlock.
    settings.set("game_services.leaderboard", "board-main");
    settings.set("game_services.achievement_1", "ach-garden");
    pf::DeploymentSettings::setCurrent(settings);
    games->setPlayer("g-5", "Lena");

    auto provider = pf::make<GP>();
    int firstDone = 0;
    int secondDone = 0;
    provider->init([&] { ++firstDone; });
    // A second call while the first sign-in is still running starts nothing, and its callback is
    // dropped rather than queued.
    provider->init([&] { ++secondDone; });
    ASSERT_TRUE(runUntil([&] { return firstDone > 0; }));
    EXPECT_EQ(secondDone, 0);
    EXPECT_TRUE(provider->authenticated());
    EXPECT_EQ(provider->uid(), "g-5");
    EXPECT_EQ(provider->name(), "Lena");

    // Numbers without an id must be ignored, so the list below holds just the one valid unlock.
    for (int number : {0, 2, 15}) {
        provider->unlockAchievement(number);
    }
    provider->unlockAchievement(1);
    ASSERT_EQ(games->achievements(), std::vector<std::string>{"ach-garden"});
    provider->submitScore(4200);
    ASSERT_EQ(games->scores().size(), 1u);
    EXPECT_EQ(games->scores().front().first, "board-main");

    provider->deactivate();
    EXPECT_FALSE(provider->authenticated());
    // After deactivation the same valid achievement no longer reaches the service, and the count
    // stays at 1.
    provider->unlockAchievement(1);
    EXPECT_EQ(games->achievements().size(), 1u);
}

TEST_F(DeviceServicesTest, TheGameServicesAnswersAreLoggedAndItsPagesOpenOnlyForASignedInPlayer)
{
    pf::DeploymentSettings settings;
    settings.set("game_services.achievement_3", "ach-bees");
    pf::DeploymentSettings::setCurrent(settings);
    const auto logged = [](const std::string& line) {
        return Log::getInstance().getLog().find(line) != std::string::npos;
    };
    auto provider = pf::make<GP>();
    // Before any sign-in the pages stay shut.
    provider->showLeaderboard("board-x");
    provider->showAchievements();
    EXPECT_TRUE(games->shownLeaderboards().empty());
    EXPECT_EQ(games->achievementsShown(), 0);

    bool done = false;
    provider->init([&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // This sets the board used when none is named; a name passed to showLeaderboard applies to
    // that call only.
    provider->setLeaderboard("board-week");
    EXPECT_EQ(provider->leaderboard(), "board-week");
    provider->showLeaderboard();
    provider->showLeaderboard("board-x");
    provider->showAchievements();
    EXPECT_EQ(games->shownLeaderboards(), (std::vector<std::string>{"board-week", "board-x"}));
    EXPECT_EQ(games->achievementsShown(), 1);

    provider->submitScore(900);
    provider->unlockAchievement(3);
    ASSERT_TRUE(runUntil([&] { return logged("[GPG] achievement unlocked: ach-bees"); }));
    EXPECT_TRUE(logged("[GPG] the score 900 submitted to leaderboard board-week"));
    // Only the service signs out. The provider still takes the player for signed in, so the next
    // score goes through and the service's refusal is what gets logged.
    games->signOut();
    provider->submitScore(901);
    ASSERT_TRUE(runUntil([&] { return logged("[GPG] something went wrong: not signed in"); }));

    // The state's own setters: a provider told it is signed out opens nothing, and one that is connecting or was
    // declined says so.
    provider->setAuthenticated(false);
    provider->showAchievements();
    EXPECT_EQ(games->achievementsShown(), 1);
    provider->setUid("g-9");
    provider->setName("Vera");
    provider->setStartredConnecting(true);
    provider->setSignInDeclined(true);
    EXPECT_EQ(provider->uid(), "g-9");
    EXPECT_EQ(provider->name(), "Vera");
    EXPECT_TRUE(provider->startredConnecting());
    EXPECT_TRUE(provider->signInDeclined());
    // The connecting flag set above makes this call join the connection under way: it clears the
    // refusal but starts no second sign-in.
    provider->init();
    EXPECT_FALSE(provider->signInDeclined()) << "a new sign-in forgets the refusal";
    EXPECT_FALSE(provider->authenticated()) << "and waits for the connection already under way";
}

TEST_F(DeviceServicesTest, AFailedSignInStillEndsAndIsNotTakenForAPlayer)
{
    games->setSignInFailure("cancelled");
    auto provider = pf::make<GP>();
    bool done = false;
    // The callback has to run on failure as well, or whoever waits for the sign-in would wait
    // forever.
    provider->init([&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(provider->signInDeclined());
    EXPECT_FALSE(provider->authenticated());
    EXPECT_TRUE(provider->uid().empty());
}

TEST_F(DeviceServicesTest, TheRatingPromptComesEveryTenWinsFromLevelTen)
{
    RateBoxApp::init();
    ASSERT_TRUE(RateBoxApp::isInited());
    // The prompt's own schedule is off, so it appears only when the game asks for it.
    EXPECT_FALSE(prompt->automaticPrompting());
    EXPECT_EQ(prompt->createdTexts().title, LangManager::get("ratebox_title"));

    // 25 wins are well past the ten that are needed, so in the next step only the level can hold
    // the prompt back.
    for (int win = 0; win < 25; ++win) {
        RateBoxApp::incrementEventCounter();
    }
    RateBoxApp::showRatingDialog(9);
    runUntil([] { return false; }, 60);
    EXPECT_TRUE(prompt->shown().empty());
    // A refused request leaves the count alone, so the wins are not lost for a later try.
    EXPECT_EQ(RateBoxApp::currCountTillNextShow(), 25);

    RateBoxApp::showRatingDialog(10);
    ASSERT_TRUE(runUntil([&] { return !prompt->shown().empty(); }));
    EXPECT_TRUE(RateBoxApp::isShown());
    // Showing sets the count to 0 and does not just take off ten; the surplus of 15 is dropped.
    EXPECT_EQ(RateBoxApp::currCountTillNextShow(), 0);

    prompt->answer(pf::IRatingPrompt::LATER);
    EXPECT_FALSE(RateBoxApp::isShown());
    // The answer "later" resets the prompt itself, so that it can be shown another time.
    EXPECT_EQ(prompt->resets(), 1);
}

TEST_F(DeviceServicesTest, NeverIsForGoodAndWinsBeforeTheSetUpCountOnTheStoredCount)
{
    // 8 stored wins plus the two below make 10. The stored count has to be taken in by the first
    // win, although init has not run yet.
    SharedManager::setSetting(RateBoxApp::COUNT_SETTING, std::int64_t{8});
    RateBoxApp::incrementEventCounter();
    RateBoxApp::incrementEventCounter();
    EXPECT_EQ(RateBoxApp::currCountTillNextShow(), 10);
    RateBoxApp::init();
    // The set-up must neither lose the wins counted before it nor count them twice.
    EXPECT_EQ(RateBoxApp::currCountTillNextShow(), 10);

    RateBoxApp::showRatingDialog(12);
    ASSERT_TRUE(runUntil([&] { return !prompt->shown().empty(); }));
    prompt->answer(pf::IRatingPrompt::NEVER);
    EXPECT_FALSE(RateBoxApp::canRate());

    // A later run reads the answer back and never asks again.
    RateBoxApp::reset();
    RateBoxApp::init();
    for (int win = 0; win < 10; ++win) {
        RateBoxApp::incrementEventCounter();
    }
    RateBoxApp::showRatingDialog(30);
    runUntil([] { return false; }, 60);
    // The one showing is the earlier one. Ten new wins at level 30 would be enough, so only the
    // stored refusal stops a second.
    EXPECT_EQ(prompt->shown().size(), 1u);
}

TEST_F(DeviceServicesTest, ThePromptsOtherAnswersAndTheAppsReturnReachTheRatingAndThePushService)
{
    const auto logged = [](const std::string& line) {
        return Log::getInstance().getLog().find(line) != std::string::npos;
    };
    RateBoxApp::init();
    ASSERT_TRUE(RateBoxApp::isInited());
    // Set-up may already have counted a launch, so the check compares with the number at this
    // point.
    const int launches = prompt->launches();
    pf::Runtime::instance().dispatchEventWith(std::string(pf::Runtime::ACTIVATE));
    EXPECT_EQ(prompt->launches(), launches + 1) << "each return to the game counts as a launch";
    RateBoxApp::resetRateBox();
    EXPECT_EQ(prompt->resets(), 1);

    for (int win = 0; win < 10; ++win) {
        RateBoxApp::incrementEventCounter();
    }
    RateBoxApp::showRatingDialog(10);
    ASSERT_TRUE(runUntil([&] { return !prompt->shown().empty(); }));
    // Being displayed or finding no network does not end the prompt, which still counts as shown
    // below; only an answer from the player closes it.
    prompt->answer(pf::IRatingPrompt::DISPLAYED);
    EXPECT_TRUE(logged("[RateBoxApp] Prompt is showing"));
    prompt->answer(pf::IRatingPrompt::NO_NETWORK);
    EXPECT_TRUE(logged("[RateBoxApp] Prompt could not be shown (internet connection?)"));
    EXPECT_TRUE(RateBoxApp::isShown());
    prompt->answer(pf::IRatingPrompt::RATE);
    EXPECT_FALSE(RateBoxApp::isShown());
    EXPECT_TRUE(RateBoxApp::canRate()) << "only never is for good";

    // The push service's refusal and a start from a notification are told in the log.
    push->setRefuse(true);
    APN::subscribe();
    ASSERT_TRUE(runUntil([&] { return logged("APN onPermissionRefusedEvent::"); }));
    // A refused permission must not pass for an accepted token.
    EXPECT_FALSE(APN::isInited);
    push->openFromNotification();
    EXPECT_TRUE(logged("APN onComingFromNotificationEvent::"));

    // The networking manager's link sends the kept token again.
    APN::install();
    APN::token = "push-token-9";
    MobileNetworkingManager::Links::sendPushToken();
    // Exactly one request: the refused subscription had no token to send.
    ASSERT_TRUE(runUntil([&] { return tokenRequests().size() == 1; }));
    EXPECT_EQ(tokenRequests()[0].queryField("token"), "push-token-9");
}

TEST_F(DeviceServicesTest, OfflineOrUnsupportedThePromptDoesNotShow)
{
    // An unsupported prompt leaves the rating uninitialised, and later calls have to cope with
    // that.
    prompt->setSupported(false);
    RateBoxApp::init();
    EXPECT_FALSE(RateBoxApp::isInited());
    for (int win = 0; win < 10; ++win) {
        RateBoxApp::incrementEventCounter();
    }
    RateBoxApp::showRatingDialog(20);
    runUntil([] { return false; }, 60);
    EXPECT_TRUE(prompt->shown().empty());
    // Wins are counted even without a prompt, and the count is not used up because nothing was
    // shown.
    EXPECT_EQ(RateBoxApp::currCountTillNextShow(), 10);
}

TEST_F(DeviceServicesTest, ThePlayersPictureFollowsTheSaveSignAndTheConnection)
{
    // The stored copy is 4 pixels wide, so the width alone tells it from the built-in picture in
    // the checks below.
    pf::Bitmap copy(4, 4);
    copy.fill(0xff336699);
    PhotoSO::savePhoto(copy);
    // Makes a callback that stores the picture in the caller's variable. It holds a reference, so
    // that variable has to live until the answer has come.
    auto answer = [](std::optional<pf::Bitmap>& into) {
        return [&into](const pf::Bitmap& picture) { into = picture; };
    };

    // Never connected on this device: the built-in picture, though a copy exists.
    std::optional<pf::Bitmap> first;
    MobileNetworkingManager::currLocSaveSign = SignType::NONE;
    MobileAvaLoader::loadAva(answer(first));
    // The answer may come only after some frames, so the picture is waited for.
    ASSERT_TRUE(runUntil([&] { return first.has_value(); }));
    EXPECT_EQ(first->width(), MobileAvaLoader::defaultAvatar().width());

    // Connected once, now offline: the copy.
    std::optional<pf::Bitmap> second;
    MobileNetworkingManager::currLocSaveSign = SignType::UID;
    // The earlier online answer has to be forgotten first, and the address is changed after the
    // reset, so that the next check finds the device offline.
    NetworkChecker::resetForTests();
    NetworkChecker::url = LoopbackPeer::refusedUrl("/probe");
    MobileAvaLoader::loadAva(answer(second));
    ASSERT_TRUE(runUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second->width(), 4);

    // Online on "no", whose profile has no photo: the copy again.
    std::optional<pf::Bitmap> third;
    MobileAvaLoader::loadFromNet(answer(third));
    // Checked without running any frames: with no photo to download, the answer comes within the
    // call itself.
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->width(), 4);

    std::optional<pf::Bitmap> friendPicture;
    MobileAvaLoader::loadFromEmbededFriend(answer(friendPicture));
    ASSERT_TRUE(friendPicture.has_value());
    // Friends have a built-in picture of their own, and the player's stored copy does not replace
    // it.
    EXPECT_EQ(friendPicture->width(), MobileAvaLoader::defaultAvatarFriend().width());
}

} // namespace
