/*
 * Runs the curl-based web service against a small HTTP server on the local machine and checks the
 * pictures and XML documents it returns, and the errors it gives instead. A request is worked on
 * away from the main thread, and its result becomes visible only when the engine runs a frame. The
 * tests therefore wait for the service to go idle, step one frame and then look at the request.
 * The last two tests cover which service is current and what happens to a request when its service
 * goes away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/web/CurlWebRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/Pictures.h"
#include "support/TestEngine.h"

using platform::CurlWebRequests;
using testing_support::LoopbackHttpServer;
using testing_support::TestEngine;

namespace {

using namespace std::chrono_literals;

const std::string kDocument =
    "<?xml version=\"1.0\"?><FernhollowGames><GlobalAds><Games><Game name=\"Harbour Hop\"/>"
    "</Games></GlobalAds></FernhollowGames>";
const std::string kGamesPath = "/FernhollowGames/GlobalAds/Games";

LoopbackHttpServer::Response Ok(std::string body) {
  return {.status = 200, .body = std::move(body)};
}

// A web service against the test server, with a short time-out so that the silent route
// fails fast.
struct Web {
  // The limit of 4096 bytes is half the size of /huge.bmp, so that route exceeds it while the
  // small bodies pass.
  explicit Web(platform::WebRequestSettings settings = {.timeoutSeconds = 0.3, .maxBytes = 4096})
      : web(t.engine, settings) {}

  // Lets the worker finish, then one frame to bring the completions onto the main thread.
  template <class Request>
  void Complete(const Request& request) {
    // Waits for the whole service and not just this request, so other requests made before it
    // finish too. A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(web.waitIdle(5000ms));
    t.run(1);
    ASSERT_TRUE(request->done());
  }

  // The members are destroyed in reverse order, so the web service goes first, while the engine
  // and the server it uses still exist. A path not listed here is answered with 404.
  LoopbackHttpServer server{{
      {"/icon.png", Ok(testing_support::TinyPng(3, 2, 200, 10, 30))},
      {"/garbage.png", Ok("\x89PNG\r\n\x1a\n this is no picture")},
      {"/empty.png", Ok("")},
      {"/huge.bmp", Ok(std::string(8192, 'x'))},
      {"/games.xml", Ok(kDocument)},
      {"/other.xml", Ok("<FernhollowGames><News/></FernhollowGames>")},
      {"/broken.xml", Ok("<FernhollowGames><GlobalAds>")},
      {"/gone", {.status = 500, .body = "oops"}},
      {"/silent", {.silent = true}},
  }};
  TestEngine t;
  CurlWebRequests web;
};

TEST(CurlWebRequests, DownloadsAndDecodesAPictureIntoRgbaPixels) {
  Web w;
  auto request = w.web.getTexture(w.server.url("/icon.png"));
  ASSERT_TRUE(w.web.waitIdle(5000ms));
  // The worker has finished by now, yet the request stays open until a frame runs.
  EXPECT_FALSE(request->done()) << "completes on the main thread, in a frame";
  w.t.run(1);
  ASSERT_TRUE(request->succeeded()) << request->error();
  const engine::Texture& texture = *request->result();
  EXPECT_EQ(texture.name, w.server.url("/icon.png"));
  EXPECT_EQ(texture.width, 3);
  EXPECT_EQ(texture.height, 2);
  // Four bytes a pixel: 3 × 2 × 4 = 24. The alpha of 255 is added by decoding, as the picture was
  // made from three colour values.
  ASSERT_EQ(texture.rgba.size(), 3u * 2u * 4u);
  EXPECT_EQ(texture.rgba[0], 200);
  EXPECT_EQ(texture.rgba[1], 10);
  EXPECT_EQ(texture.rgba[2], 30);
  EXPECT_EQ(texture.rgba[3], 255);
}

TEST(CurlWebRequests, PictureFailuresAreErrorsNamingTheUrlAndTheFault) {
  struct Case {
    std::string path;
    std::string fault;
  };
  // "imed out" leaves out the first letter so that it matches with a capital or without.
  for (const Case& c : {
           Case{"/missing.png", "HTTP 404"},
           Case{"/gone", "HTTP 500"},
           Case{"/garbage.png", "not a picture"},
           Case{"/empty.png", "not a picture"},
           Case{"/huge.bmp", "larger than 4096 bytes"},
           Case{"/silent", "imed out"},
       }) {
    SCOPED_TRACE(c.path);
    Web w;
    auto request = w.web.getTexture(w.server.url(c.path));
    w.Complete(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->result(), nullptr);
    EXPECT_NE(request->error().find(w.server.url(c.path)), std::string::npos) << request->error();
    EXPECT_NE(request->error().find(c.fault), std::string::npos) << request->error();
  }
}

TEST(CurlWebRequests, APictureHasALimitOfItsOwnBelowADocuments) {
  // The body of 8192 bytes lies between the two limits: above the 4096 for pictures and below the
  // 1 MiB for documents.
  Web w({.timeoutSeconds = 5, .maxBytes = 1u << 20, .maxPictureBytes = 4096});
  auto picture = w.web.getTexture(w.server.url("/huge.bmp"));
  auto document = w.web.getXml(w.server.url("/huge.bmp"), "/FernhollowGames");
  w.Complete(picture);
  w.Complete(document);
  EXPECT_NE(picture->error().find("larger than 4096 bytes"), std::string::npos) << picture->error();
  // The body is no XML, so the document may still fail, but not because of its size.
  EXPECT_EQ(document->error().find("larger than"), std::string::npos) << document->error();
}

TEST(CurlWebRequests, FetchesOnlyHttpAndHttpsAddresses) {
  Web w;
  for (std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/icon.png", "", "icon.png"}) {
    auto request = w.web.getTexture(url);
    // A refused address completes like any other request, in a frame, rather than throwing from
    // getTexture.
    w.Complete(request);
    EXPECT_NE(request->error().find("only http and https"), std::string::npos) << url;
  }
  EXPECT_EQ(w.server.requests(), 0);
}

TEST(CurlWebRequests, AClosedPortIsAnErrorNotAHang) {
  std::string url;
  {
    // The server lives just long enough to be given a port. After the block the address is still
    // well formed, but nothing listens there.
    LoopbackHttpServer closed{{}};
    url = closed.url("/icon.png");
  }
  Web w;
  auto request = w.web.getTexture(url);
  w.Complete(request);
  EXPECT_FALSE(request->succeeded());
  EXPECT_NE(request->error().find(url), std::string::npos);
}

TEST(CurlWebRequests, ParsesTheDocumentAndSelectsTheNodesAtThePath) {
  Web w;
  auto found = w.web.getXml(w.server.url("/games.xml"), kGamesPath);
  auto other = w.web.getXml(w.server.url("/other.xml"), kGamesPath);
  // Waiting for the second request covers the first as well, since the service must be idle for
  // either.
  w.Complete(other);
  ASSERT_TRUE(found->done());
  ASSERT_TRUE(found->succeeded()) << found->error();
  ASSERT_EQ(found->result()->nodes.size(), 1u);
  EXPECT_STREQ(found->result()->nodes[0].node().child("Game").attribute("name").value(),
               "Harbour Hop");
  // A well-formed document without the node is a document all the same.
  ASSERT_TRUE(other->succeeded()) << other->error();
  EXPECT_TRUE(other->result()->nodes.empty());
}

TEST(CurlWebRequests, DocumentFailuresAreErrors) {
  struct Case {
    std::string path;
    std::string nodePath;
    std::string fault;
  };
  // The last case downloads a good document, so the error comes from the node path alone, whose
  // bracket is not closed.
  for (const Case& c : {
           Case{"/broken.xml", kGamesPath, "not an XML document"},
           Case{"/missing.xml", kGamesPath, "HTTP 404"},
           Case{"/silent", kGamesPath, "imed out"},
           Case{"/games.xml", "/FernhollowGames[", "bad node path"},
       }) {
    SCOPED_TRACE(c.path);
    Web w;
    auto request = w.web.getXml(w.server.url(c.path), c.nodePath);
    w.Complete(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find(w.server.url(c.path)), std::string::npos) << request->error();
    EXPECT_NE(request->error().find(c.fault), std::string::npos) << request->error();
  }
}

TEST(CurlWebRequests, IsTheCurrentWebServiceWhileItLives) {
  TestEngine t;
  EXPECT_EQ(platform::WebRequests::current(), nullptr);
  EXPECT_THROW(platform::web(), std::logic_error);
  {
    // Services nest: the newest is the current one, and when it goes the one before it takes over
    // again.
    CurlWebRequests outer(t.engine);
    {
      CurlWebRequests inner(t.engine);
      EXPECT_EQ(&platform::web(), &inner);
    }
    EXPECT_EQ(&platform::web(), &outer);
  }
  EXPECT_EQ(platform::WebRequests::current(), nullptr);
}

TEST(CurlWebRequests, GoingAwayWithARequestUnderWayAbandonsIt) {
  TestEngine t;
  LoopbackHttpServer server{{{"/silent", {.silent = true}}}};
  std::shared_ptr<platform::TextureRequest> request;
  {
    // With 20 s allowed, the silent route cannot time out during the test, so the request is still
    // under way when the block ends and the service is destroyed.
    CurlWebRequests web(t.engine, {.timeoutSeconds = 20});
    request = web.getTexture(server.url("/silent"));
  }
  // A frame after the service has gone must not complete the request, which the test still holds.
  t.run(1);
  EXPECT_FALSE(request->done());
}

}  // namespace
