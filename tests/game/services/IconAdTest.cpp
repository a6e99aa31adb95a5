/*
 * Checks the icon ad component against a real HTTP server on loopback, through the state of its
 * scene objects, the server's request count and the log. A test builds an Icon, may point one of
 * the two addresses at another canned route, runs Fetch and then looks at the result. The picture
 * is requested before the document, so the count tells how far a fetch got: one request means it
 * stopped at the picture, two that the document was asked for too. The icon changes only when both
 * steps succeed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/IconAd.h"
#include "platform/web/CurlWebRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/Pictures.h"
#include "support/TestEngine.h"

using game::IconAd;
using testing_support::LoopbackHttpServer;
using testing_support::TestEngine;

namespace {

using namespace std::chrono_literals;

// Holds the Games node that the /news.xml route lacks; both documents let the icon complete.
const std::string kDocument =
    "<FernhollowGames><GlobalAds><Games><Game/></Games></GlobalAds></FernhollowGames>";

LoopbackHttpServer::Response Ok(std::string body) {
  return {.status = 200, .body = std::move(body)};
}

// The menu's icon ad, its picture and document served on loopback, with a short time-out.
struct Icon {
  // The zero scale and the "Free game" title are the starting state that Unchanged compares
  // against, so the two must be edited together. Tests overwrite _imageUrl or _xmlURL after this
  // constructor has already run a frame, which works only while the component reads them no
  // earlier than the fetch.
  Icon() {
    root = &t.engine.createObject("IconAd");
    root->transform().setLocalScale(engine::Vector3{0, 0, 0});
    picture = &root->createChild("Picture").addComponent<engine::RawImage>();
    title = &root->createChild("Title").addComponent<engine::Text>("Free game");
    ad = &root->addComponent<IconAd>();
    ad->IconAd_RawImage = picture;
    ad->IconAd_Title = title;
    ad->_imageUrl = server.url("/icon.png");
    ad->_xmlURL = server.url("/ads.xml");
    ad->_iconTitleLink = "Harbour Hop";
    ad->_buttonLink = "https://play.example/harbour";
    t.run(1);
  }

  // Runs the fetch to its end: frames until the worker is idle, and a few more to deliver.
  void Fetch() {
    // The document request goes out only after the picture has been delivered, so a single wait is
    // not enough; each round waits for the worker and then runs a frame to hand over its result.
    // Rounds with nothing pending just add a frame. A failed ASSERT here leaves Fetch only, and
    // the calling test carries on.
    ad->GenerateImage();
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(web.waitIdle(5000ms));
      t.run(1);
    }
  }
  // A completed fetch switches the root off, so an active root is part of being unchanged.
  bool Unchanged() const {
    return root->activeSelf() && picture->texture() == nullptr && title->text() == "Free game" &&
           root->transform().localScale().x == 0;
  }

  LoopbackHttpServer server{{
      {"/icon.png", Ok(testing_support::TinyPng(2, 2, 0, 128, 255))},
      {"/garbage.png", Ok("\x89PNG\r\n\x1a\n but no picture follows")},
      {"/ads.xml", Ok(kDocument)},
      {"/news.xml", Ok("<FernhollowGames><News/></FernhollowGames>")},
      {"/broken.xml", Ok("<FernhollowGames>")},
      {"/silent", {.silent = true}},
  }};
  // Members are destroyed in reverse order: web goes before the engine it was given, and the
  // server outlives both.
  TestEngine t;
  // The /silent route fails after 0.3 s, far inside the 5 s that Fetch allows for each wait.
  platform::CurlWebRequests web{t.engine, {.timeoutSeconds = 0.3}};
  engine::SceneObject* root = nullptr;
  engine::RawImage* picture = nullptr;
  engine::Text* title = nullptr;
  IconAd* ad = nullptr;
};

TEST(IconAd, ShowsTheDownloadedPictureAndTitleOnceTheDocumentIsFetched) {
  Icon icon;
  icon.t.runFor(1);
  EXPECT_EQ(icon.server.requests(), 0) << "nothing is fetched until asked";
  icon.Fetch();
  ASSERT_NE(icon.picture->texture(), nullptr);
  EXPECT_EQ(icon.picture->texture()->width, 2);
  // Index 1 is the second byte of the first pixel, the 128 passed to TinyPng between 0 and 255.
  EXPECT_EQ(icon.picture->texture()->rgba[1], 128);
  EXPECT_EQ(icon.title->text(), "Harbour Hop");
  EXPECT_EQ(icon.root->transform().localScale().x, 1);
  EXPECT_EQ(icon.root->transform().localScale().y, 1);
  EXPECT_EQ(icon.root->transform().localScale().z, 1);
  EXPECT_FALSE(icon.root->activeSelf());
  EXPECT_EQ(icon.server.requests(), 2);
  EXPECT_TRUE(icon.t.logSink->lines().empty());
}

TEST(IconAd, ADocumentWithoutTheGamesNodeStillCompletesTheIcon) {
  Icon icon;
  icon.ad->_xmlURL = icon.server.url("/news.xml");
  icon.Fetch();
  EXPECT_EQ(icon.title->text(), "Harbour Hop");
  EXPECT_FALSE(icon.root->activeSelf());
}

TEST(IconAd, AFailedDownloadLogsOneLineAndChangesNothing) {
  struct Case {
    std::string path;
    std::string fault;
  };
  // No route exists for /missing.png, hence the 404. The last fault leaves out its first letter so
  // that it matches with either a capital or a small t.
  for (const Case& c : {Case{"/missing.png", "HTTP 404"}, Case{"/garbage.png", "not a picture"},
                        Case{"/silent", "imed out"}}) {
    SCOPED_TRACE(c.path);
    Icon icon;
    icon.ad->_imageUrl = icon.server.url(c.path);
    icon.Fetch();
    EXPECT_TRUE(icon.Unchanged());
    EXPECT_EQ(icon.server.requests(), 1) << "the document is not fetched";
    ASSERT_EQ(icon.t.logSink->lines().size(), 1u);
    const auto& line = icon.t.logSink->lines()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find(icon.server.url(c.path)), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.fault), std::string::npos) << line.text;
  }
}

TEST(IconAd, AnUnreachableOrBrokenDocumentEndsTheFetchWithNothingChanged) {
  for (std::string path : {"/missing.xml", "/broken.xml", "/silent"}) {
    SCOPED_TRACE(path);
    Icon icon;
    icon.ad->_xmlURL = icon.server.url(path);
    icon.Fetch();
    // The picture has arrived by now, yet the texture must still be null: it is not shown until
    // the document has been fetched and parsed.
    EXPECT_TRUE(icon.Unchanged());
    EXPECT_EQ(icon.server.requests(), 2);
    ASSERT_EQ(icon.t.logSink->lines().size(), 1u);
    EXPECT_NE(icon.t.logSink->lines()[0].text.find(icon.server.url(path)), std::string::npos);
  }
}

TEST(IconAd, AClickOpensTheButtonLink) {
  Icon icon;
  // No fetch has run, so the click depends on _buttonLink alone.
  icon.ad->OnIconAdClick();
  EXPECT_EQ(engine::device().openedUrls(),
            std::vector<std::string>{"https://play.example/harbour"});
}

}  // namespace
