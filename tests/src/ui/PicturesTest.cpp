/*
 * Runs the avatar loader ImageLoaderA and the plain queue of ImageLoader against an HTTP server on
 * the loopback, and judges them by what lands in a holder, in the callbacks, in the log and in the
 * server's request count. The fixture starts the stage and replaces the network check with one
 * that counts its questions and answers from a flag. Nothing moves by itself: a test asks for a
 * picture, then steps frames and network together until a condition holds. Tests about retries
 * also push the timers forward by hand.
 */
#include "OverlayFixture.h"

#include "tests/support/LoopbackPeer.h"

#include "ui/MobileAvaLoader.h"
#include "ui/ToolkitHooks.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/BitmapCodec.h"
#include "tests/support/LocalScope.h"

#include <stdexcept>

using namespace hd;
using hd::test::LoopbackPeer;
using hd::test::OverlayTest;
using hd::test::PeerReply;
using hd::test::PeerRequest;

namespace {

// The top byte ff makes the colours opaque, so a pixel read back after encoding, cutting or
// drawing can be compared for equality.
constexpr std::uint32_t RED = 0xffcc2222;
constexpr std::uint32_t GREEN = 0xff22aa22;
constexpr std::uint32_t BLUE = 0xff2244cc;

/// A 120 x 80 picture: red on its left 20 columns, blue on its right 20, green between.
std::string widePicture()
{
    pf::Bitmap picture(120, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Green fills columns 20 to 99, which is 80 columns, as many as the picture has rows.
            // The middle square is therefore green throughout, and a cut that is one column off
            // takes in red or blue.
            picture.setPixel(x, y, x < 20 ? RED : x >= 100 ? BLUE : GREEN);
        }
    }
    std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(picture);
    // Built from iterators, not from a C string, so zero bytes inside the PNG do not end it early.
    return {png.begin(), png.end()};
}

PeerReply png(const std::string& bytes)
{
    // The text reply supplies the body; its type must then be replaced so that the bytes are
    // served as an image.
    PeerReply reply = PeerReply::text(bytes);
    reply.contentType = "image/png";
    return reply;
}

class PicturesTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The drawing flag is read here, so a derived fixture has to set it before SetUp runs.
        start(720, 1280, drawing);
        ToolkitHooks::checkNetwork = [this](std::function<void(bool)> answer) {
            ++checks;
            // The answer comes through a zero timeout and not inside the call, so a test can look
            // at the state between question and answer. The online flag is read when the timeout
            // fires, not when the check is asked.
            TimeoutUtil::timeout(0, pf::weak(scope, [answer, this] { answer(online); }));
        };
    }

    /// An empty holder of a layout, 140 x 140.
    pf::Ref<pf::Sprite> holder()
    {
        auto made = pf::make<pf::Sprite>();
        auto box = pf::make<pf::Quad>(140, 140);
        // This quad is the holder's one child at the start and the source of its size. It is no
        // Image, so onlyPicture gives null for a new holder.
        box->setVisible(false);
        made->addChild(box);
        driver().stage().addChild(made);
        return made;
    }

    /// Frames, letting the network answer between them; the bound is generous for a loaded machine, since a met
    /// condition ends the wait at once.
    bool waitFor(const std::function<bool()>& condition, int frames = 1000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. A
        // condition that is always false turns the call into a plain run of that many frames.
        for (int i = 0; i < frames; ++i) {
            if (condition()) {
                return true;
            }
            pf::HttpClient::instance().poll(10);
            advance();
        }
        // Tested once more, since the last frame may have been the one that met the condition.
        return condition();
    }

    static pf::Ref<pf::Image> onlyPicture(const pf::Sprite& box)
    {
        // Null while a placeholder or spinner shares the box, and also when the one child is no
        // Image. A result therefore means that the picture has arrived and what stood in for it is
        // gone.
        return box.numChildren() == 1 ? std::dynamic_pointer_cast<pf::Image>(box.getChildAt(0)) : nullptr;
    }

    LoopbackPeer peer;
    // Counts the network checks asked for, whether or not their answers have come yet.
    int checks = 0;
    bool online = true;
    /// Draws every frame, so that the drawing context can be lost.
    bool drawing = false;
    pf::Ref<LocalScope> scope = pf::make<LocalScope>();
};

class DrawnPicturesTest : public PicturesTest {
protected:
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp, where
    // the flag is passed to start.
    DrawnPicturesTest() { drawing = true; }
};

TEST_F(PicturesTest, AFriendsPictureReplacesItsSpinnerAndIsFetchedOnce)
{
    peer.reply("GET", "/ava.png", png(widePicture()));
    const std::string url = peer.url("/ava.png");
    auto first = holder();
    int done = 0;
    ImageLoaderA::loadAva(
        url,
        [&done](const pf::Ref<pf::Texture>& picture) {
            EXPECT_FALSE(picture) << "not there yet when the check answers";
            ++done;
        },
        first);
    // The placeholder stands as soon as loadAva returns; no frame has run and the check has not
    // been answered yet.
    ASSERT_EQ(first->numChildren(), 2) << "the grey box with its spinner";
    ASSERT_TRUE(waitFor([&] { return onlyPicture(*first) != nullptr; }));
    // The callback ran once, with no texture, when the check answered; the picture's arrival did
    // not call it again.
    EXPECT_EQ(done, 1);
    pf::Ref<pf::Image> picture = onlyPicture(*first);
    EXPECT_DOUBLE_EQ(picture->texture()->width(), 80) << "cut to a square";
    // The 80 x 80 cut is scaled by 1.75 to fill the 140 x 140 holder.
    EXPECT_DOUBLE_EQ(picture->width(), 140) << "covering the holder";
    EXPECT_DOUBLE_EQ(picture->alpha(), 1);

    auto second = holder();
    ImageLoaderA::loadAva(url, {}, second);
    // Thirty frames are enough here, as the picture comes from the cache and has just its fade to
    // finish.
    ASSERT_TRUE(waitFor([&] { return onlyPicture(*second) != nullptr; }, 30));
    // Both holders show the same texture object, not two equal ones.
    EXPECT_EQ(onlyPicture(*second)->texture(), picture->texture());
    EXPECT_EQ(peer.requestCount(), 1u);
    EXPECT_EQ(checks, 1) << "the cached picture needs no check";
}

TEST_F(PicturesTest, APictureTakenFromItsBoxWhileItFadesInLeavesTheBoxAsItsOwnerLeftIt)
{
    peer.reply("GET", "/ava.png", png(widePicture()));
    const std::string url = peer.url("/ava.png");
    auto first = holder();
    ImageLoaderA::loadAva(url, {}, first);
    // This first load puts the picture in the cache, so that the second can start its fade at
    // once.
    ASSERT_TRUE(waitFor([&] { return onlyPicture(*first) != nullptr; }));

    // The cached picture fades in over the box's placeholder; its row is rebuilt before the fade ends.
    auto row = holder();
    ImageLoaderA::loadAva(url, {}, row);
    // More than one child shows that the fade is still under way, which the rest of the test
    // depends on.
    ASSERT_GT(row->numChildren(), 1);
    row->removeChildren();
    auto mark = pf::make<pf::Quad>(10, 10);
    row->addChild(mark);
    // Runs past the end of the fade, whose last step must neither remove the new mark nor put the
    // picture back.
    waitFor([] { return false; }, 30);
    ASSERT_EQ(row->numChildren(), 1);
    EXPECT_EQ(row->getChildAt(0), mark);
    EXPECT_NE(Log::getInstance().getLog().find("I not container from avatar\n"), std::string::npos);
}

// A friend's picture is kept nowhere but on the graphics side: after a lost drawing context it is fetched again and
// shows as before.
TEST_F(DrawnPicturesTest, AFriendsPictureIsFetchedAgainAfterALostDrawingContext)
{
    peer.reply("GET", "/ava.png", png(widePicture()));
    auto box = holder();
    ImageLoaderA::loadAva(peer.url("/ava.png"), {}, box);
    // The full alpha matters as well: a picture still fading in would mix with what lies behind it
    // and miss the exact green.
    ASSERT_TRUE(waitFor([&] { return onlyPicture(*box) && onlyPicture(*box)->alpha() == 1; }));
    advance();
    // The holder sits at the stage's origin, so (70, 70) is the middle of its 140 x 140 area.
    ASSERT_EQ(driver().screenshot().pixel(70, 70), GREEN);
    ASSERT_EQ(peer.requestCount(), 1u);

    pf::Renderer& renderer = *driver().runtime().renderer();
    renderer.simulateContextLoss();
    renderer.contextRestored();
    pf::Stage::invalidateAll();
    // The second request shows that the picture was fetched anew and not taken from a copy kept in
    // memory.
    ASSERT_TRUE(waitFor([&] { return peer.requestCount() == 2; }));
    ASSERT_TRUE(waitFor([&] { return driver().screenshot().pixel(70, 70) == GREEN; }, 100));
    // Were the whole 120 columns squeezed into the holder, its red edge would reach to about x =
    // 23 and cover this pixel. In the cut square x = 2 falls on column 1, which is column 21 of
    // the source and green.
    EXPECT_EQ(driver().screenshot().pixel(2, 70), GREEN) << "cut to its square again";
}

TEST_F(PicturesTest, ThePictureIsCutFromItsMiddleOnAnOpaqueGround)
{
    std::vector<std::uint8_t> bytes;
    std::string wide = widePicture();
    bytes.assign(wide.begin(), wide.end());
    // The cut drops (120 - 80) / 2 = 20 columns on either side. Its column 0 is the source's 20,
    // the first green one, and its column 79 is the source's 99, the last.
    pf::Bitmap square = ImageLoaderA::cropSquare(*pf::BitmapCodec::decode(bytes));
    ASSERT_EQ(square.width(), 80);
    ASSERT_EQ(square.height(), 80);
    EXPECT_EQ(square.pixel(0, 0), GREEN);
    EXPECT_EQ(square.pixel(79, 79), GREEN);
    EXPECT_TRUE(ImageLoaderA::cropSquare(pf::Bitmap()).empty()) << "a picture of no size gives nothing";
}

TEST_F(PicturesTest, TheStubNeedsNoCheckAndOfflineTheSpinnerStays)
{
    auto stub = holder();
    pf::Ref<pf::Texture> given;
    ImageLoaderA::loadAva(
        "https://example.invalid/stub_50x50.gif", [&given](const pf::Ref<pf::Texture>& picture) { given = picture; },
        stub);
    // No frame has run since the call, so the default avatar was handed over before loadAva
    // returned.
    ASSERT_TRUE(given);
    EXPECT_DOUBLE_EQ(given->width(), MobileAvaLoader::defaultAvatarFriend().width());
    EXPECT_EQ(checks, 0);

    online = false;
    auto offline = holder();
    bool answered = false;
    ImageLoaderA::loadAva(
        peer.url("/ava.png"), [&answered](const pf::Ref<pf::Texture>&) { answered = true; }, offline);
    waitFor([] { return false; }, 20);
    // The callback is still called when the check says offline, yet the placeholder stays and no
    // request goes out.
    EXPECT_TRUE(answered);
    EXPECT_EQ(offline->numChildren(), 2);
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(PicturesTest, AFailingLoadIsTriedAgainAndTheQueueKeepsItsOrder)
{
    int asked = 0;
    const std::string picture = widePicture();
    peer.on("GET", "/flaky.png", [&asked, picture](const PeerRequest&) {
        // The first two requests get a 503 and the third gets the picture, which is why three are
        // counted at the end.
        return ++asked <= 2 ? PeerReply::text("busy", 503) : png(picture);
    });
    peer.reply("GET", "/next.png", png(picture));
    std::vector<std::string> order;
    auto note = [&order](const pf::Bitmap&, const std::string& url) { order.push_back(url); };
    ImageLoaderA::addLoading(peer.url("/flaky.png"), note);
    ImageLoaderA::addLoading(peer.url("/next.png"), note);
    ImageLoaderA::addLoading("", note);
    // The empty address was not queued, while the load at the head still counts as part of the
    // queue.
    EXPECT_EQ(ImageLoaderA::queue().size(), 2u);
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }, 400));
    // The second picture is available from the start, but it waits until the first has got through
    // its retries.
    EXPECT_EQ(order, (std::vector<std::string>{peer.url("/flaky.png"), peer.url("/next.png")}));
    EXPECT_EQ(asked, 3);
}

TEST_F(PicturesTest, APictureThatNeverComesIsGivenUpAndTheQueueGoesOn)
{
    std::vector<std::string> order;
    auto note = [&order](const pf::Bitmap&, const std::string& url) { order.push_back(url); };
    peer.reply("GET", "/next.png", png(widePicture()));
    ImageLoader::addLoading(LoopbackPeer::refusedUrl("/dead.png"), note);
    ImageLoader::addLoading("file:///etc/passwd", note);
    ImageLoader::addLoading(peer.url("/next.png"), note);
    for (int attempt = 0; attempt < ImageLoader::MAX_TRIES && order.empty(); ++attempt) {
        waitFor([] { return false; }, 20);
        // Pushes the timers past the retry delay instead of waiting for it. The frames before it
        // let the current attempt fail first, so that its retry is already scheduled.
        pf::Timer::advanceAll(ImageLoader::RETRY_MS);
    }
    ASSERT_TRUE(waitFor([&] { return !order.empty(); }));
    // Neither the refused address nor the file address reaches the receiver; both leave the queue
    // without a call.
    EXPECT_EQ(order, std::vector<std::string>{peer.url("/next.png")});
    EXPECT_TRUE(ImageLoader::queue().empty());
}

TEST_F(PicturesTest, APictureWhoseReceiverFailsIsLoggedWithItsAddressAndTheQueueGoesOn)
{
    peer.reply("GET", "/bad.png", png(widePicture()));
    peer.reply("GET", "/next.png", png(widePicture()));
    const std::string bad = peer.url("/bad.png");
    // The receiver throws after the picture has arrived, so the failure lies in the callback and
    // not in the transfer.
    ImageLoaderA::addLoading(bad, [](const pf::Bitmap&, const std::string&) { throw std::runtime_error("no room"); });
    bool next = false;
    ImageLoaderA::addLoading(peer.url("/next.png"), [&next](const pf::Bitmap&, const std::string&) { next = true; });
    ASSERT_TRUE(waitFor([&] { return next; }));
    EXPECT_NE(hd::Log::getInstance().getLog().find("ошибка загрузки - " + bad), std::string::npos);
}

TEST_F(PicturesTest, CachedBytesServeTheSecondRequestAndAStubIsAnsweredAtOnce)
{
    peer.reply("GET", "/me.png", png(widePicture()));
    std::vector<std::string> order;
    auto note = [&order](const pf::Bitmap& picture, const std::string& url) {
        // The width goes into the note to show that the queue delivers the whole picture, 120
        // wide, and not a square of 80.
        order.push_back(url + " " + std::to_string(picture.width()));
    };
    ImageLoader::addLoading(peer.url("/me.png"), note, true);
    ImageLoader::addLoading("http://example.invalid/stub_50x50.gif", note);
    ASSERT_EQ(order.size(), 1u) << "the stub did not wait for the load before it";
    // No frame has run since the first request, so nothing is cached yet when this one is added.
    // It is served from the bytes by the time its turn comes, and the server sees one request.
    ImageLoader::addLoading(peer.url("/me.png"), note, true);
    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order[1], peer.url("/me.png") + " 120");
    EXPECT_EQ(order[2], peer.url("/me.png") + " 120");
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(PicturesTest, OnlyWhatArrivedIsCachedAndADisposedLoadCallsNoOne)
{
    int asked = 0;
    const std::string picture = widePicture();
    peer.on("GET", "/late.png", [&asked, picture](const PeerRequest&) {
        // Refuses exactly as many requests as the loader makes before it gives up, so the first
        // load fails whole and the next request succeeds.
        return ++asked <= ImageLoader::MAX_TRIES ? PeerReply::text("busy", 503) : png(picture);
    });
    int called = 0;
    auto note = [&called](const pf::Bitmap&, const std::string&) { ++called; };
    ImageLoader::addLoading(peer.url("/late.png"), note, true);
    for (int attempt = 0; attempt < ImageLoader::MAX_TRIES; ++attempt) {
        // Waits until this attempt has reached the server; the few frames after it let the 503
        // travel back before the retry timer is pushed on.
        ASSERT_TRUE(waitFor([&] { return asked > attempt; }));
        waitFor([] { return false; }, 5);
        pf::Timer::advanceAll(ImageLoader::RETRY_MS);
    }
    ASSERT_TRUE(waitFor([] { return ImageLoader::queue().empty(); }));
    EXPECT_EQ(called, 0) << "given up";
    // The address was not cached empty: asked again, it is fetched and arrives.
    ImageLoader::addLoading(peer.url("/late.png"), note, true);
    ASSERT_TRUE(waitFor([&] { return called == 1; }));

    // The player's own picture, loaded outside the queue and dropped before it came.
    auto own = pf::make<ImageLoader>(peer.url("/late.png"), note);
    own->load();
    // Disposed before a frame or a network poll has run, so the receiver must not hear of this
    // load even after the frames below.
    own->dispose();
    waitFor([] { return false; }, 20);
    EXPECT_EQ(called, 1);
}

} // namespace
