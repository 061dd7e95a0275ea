/*
 * Exercises the HTTP client against a local content server: GET, POST, redirects, limits,
 * timeouts, refused addresses and texture downloads. A test first tells the server what to answer,
 * then starts a request, and Await runs it to completion. Transport failures do not throw; they
 * come back as a Response with an error text, while an HTTP error status is an ordinary response
 * with its status and body. The server also logs requests, so tests can check what was really
 * sent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/Launch.h"
#include "platform/async/MainThread.h"
#include "platform/http/HttpClient.h"
#include "platform/http/TextureResult.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentServer.h"
#include "tests/support/content/TestImages.h"

using namespace plat;
using namespace plat::http;
using plat::testing::ContentServer;

namespace {

class Http : public plat::testing::EngineFixture {
  protected:
    ContentServer& Server() { return Extension<ContentServer>(); }
};

TEST_F(Http, GetCompletesOnTheMainThreadInALaterFrameWithTheBody) {
    Server().Serve("/api/News/1", R"([{"Title":"お知らせ"}])", "application/json");
    int64_t startFrame = Time::FrameCount();
    // Left empty until the coroutine resumes, so a continuation that never ran is not mistaken for
    // one on the wrong thread.
    std::optional<bool> onMain;
    int64_t resumedFrame = -1;
    auto task = Launch([&]() -> Task<Response> {
        auto request = Get(Server().Url("/api/News/1"));
        auto r = co_await request;
        onMain = MainThread::IsCurrent();
        resumedFrame = Time::FrameCount();
        co_return r;
    });
    // The request must not complete inside the call that starts it; the frame comparison below
    // confirms that it resumed later.
    EXPECT_FALSE(task.IsCompleted());
    auto response = Await(task);
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"([{"Title":"お知らせ"}])");
    EXPECT_EQ(response.Header("content-type"), "application/json");
    EXPECT_EQ(onMain, true);
    EXPECT_GT(resumedFrame, startFrame);
    EXPECT_EQ(Server().Requests(), std::vector<std::string>{"GET /api/News/1"});
}

// One row of the status table: setUp prepares the server, and path and options form the request.
// The status is compared only when failed is false.
struct StatusCase {
    const char* name;
    std::function<void(ContentServer&)> setUp;
    std::string path;
    Options options;
    int status;
    bool failed;
    std::string body;
};

TEST_F(Http, StatusPathsEndInAStatusOrAnErrorNeverAHang) {
    Options small;
    // The served body has ten bytes, two over this cap. The request then fails with an empty body
    // rather than returning the first eight.
    small.maxBodyBytes = 8;
    Options noFollow;
    noFollow.followRedirects = false;
    const std::vector<StatusCase> cases = {
        {"ok", [](ContentServer& s) { s.Serve("/a", "hello"); }, "/a", {}, 200, false, "hello"},
        {"unknown path", [](ContentServer&) {}, "/missing", {}, 404, false, "not found"},
        {"server error", [](ContentServer& s) { s.ServeStatus("/e", 500, "boom"); }, "/e", {}, 500, false, "boom"},
        {"truncated body",
         [](ContentServer& s) { s.ServeTruncated("/t", std::string(4000, 'x'), 1000); },
         "/t",
         {},
         0,
         true,
         ""},
        {"body over the cap", [](ContentServer& s) { s.Serve("/big", "0123456789"); }, "/big", small, 0, true, ""},
        {"relative redirect",
         [](ContentServer& s) {
             // Resolved against /old/page, ../new is /new, so the client must combine the location
             // with the address it requested.
             s.ServeRedirect("/old/page", "../new");
             s.Serve("/new", "moved");
         },
         "/old/page",
         {},
         200,
         false,
         "moved"},
        {"redirect not followed", [](ContentServer& s) { s.ServeRedirect("/r", "/a"); }, "/r", noFollow, 302, false,
         ""},
        {"redirect to file",
         [](ContentServer& s) { s.ServeRedirect("/f", "file:///etc/passwd"); },
         "/f",
         {},
         0,
         true,
         ""},
        {"redirect to javascript",
         [](ContentServer& s) { s.ServeRedirect("/j", "javascript:alert(1)", 301); },
         "/j",
         {},
         0,
         true,
         ""},
        {"redirect loop", [](ContentServer& s) { s.ServeRedirect("/loop", "/loop", 307); }, "/loop", {}, 0, true, ""},
    };
    // All rows share one server, so earlier routes stay in place. The row that does not follow its
    // redirect points at /a from the first row; following it by mistake would give 200 and hello
    // instead of 302.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(Server());
        auto r = Await(Get(Server().Url(c.path), c.options));
        // A 404 or 500 leaves error empty, because the exchange itself worked; only IsSuccess
        // tells it from a 200.
        EXPECT_EQ(r.error.empty(), !c.failed) << r.error;
        if (!c.failed) {
            EXPECT_EQ(r.status, c.status);
        }
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.IsSuccess(), !c.failed && c.status == 200);
    }
}

TEST_F(Http, AnUnreachableHostCompletesWithAnError) {
    std::string url;
    {
        // This server exists only to obtain an address. It is destroyed at the end of the block,
        // so nothing listens there when the request is made.
        ContentServer closed;
        url = closed.Url("/api/News/1");
    }
    auto r = Await(Get(url));
    EXPECT_FALSE(r.IsSuccess());
    EXPECT_EQ(r.error, "connection failed");
}

TEST_F(Http, AServerThatNeverAnswersTimesOut) {
    Server().Serve("/slow", "late");
    Server().Hold();
    Options quick;
    // Kept short because the test waits in real time for the timeout to expire.
    quick.readTimeout = std::chrono::milliseconds(200);
    auto r = Await(Get(Server().Url("/slow"), quick));
    EXPECT_EQ(r.error, "read failed or timed out");
    Server().Release();
}

TEST_F(Http, AnAddressThatIsNotHttpIsRefusedWithoutARequest) {
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://",
                            "http://user@127.0.0.1/", "HTTP://exa mple.com/"}) {
        SCOPED_TRACE(url);
        auto task = Get(url);
        // Even a refusal made without any network traffic completes in a later frame, so callers
        // see the same order of events as for a real request.
        EXPECT_FALSE(task.IsCompleted());
        Frame();
        // Fatal, because the lines below read the result of the task.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result().IsSuccess());
        EXPECT_NE(task.Result().error.find("refused address"), std::string::npos);
    }
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "scheme \"javascript\""));
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(Http, PostSendsTheBodyAndItsType) {
    Server().Serve("/v1/accounts:signUp", R"({"idToken":"t"})", "application/json");
    auto r =
        Await(Post(Server().Url("/v1/accounts:signUp?key=k"), R"({"returnSecureToken":true})", "application/json"));
    EXPECT_TRUE(r.IsSuccess());
    EXPECT_EQ(r.body, R"({"idToken":"t"})");
    // The log holds the path without the query, so ?key=k does not appear here.
    EXPECT_EQ(Server().Requests(), std::vector<std::string>{"POST /v1/accounts:signUp"});
    EXPECT_EQ(Server().Bodies(), std::vector<std::string>{R"({"returnSecureToken":true})"});
}

// Covers two kinds of failure: a missing file gives the HTTP status as its error text, and a 200
// answer whose body is not an image gives a decoding error. The .png ending of c.png does not help
// it, since the content decides.
TEST_F(Http, GetTextureReadsTheImageSizeOrGivesTheErrorText) {
    Server().Serve("/thumb/a.png", plat::testing::MakePng(320, 180), "image/png");
    Server().Serve("/thumb/b.jpg", plat::testing::MakeJpeg(64, 48), "image/jpeg");
    Server().Serve("/thumb/c.png", "<html>", "text/html");
    struct Case {
        std::string path;
        int width, height;
        std::string error;
    };
    for (const auto& c : std::vector<Case>{{"/thumb/a.png", 320, 180, ""},
                                           {"/thumb/b.jpg", 64, 48, ""},
                                           {"/thumb/none.png", 0, 0, "HTTP 404"},
                                           {"/thumb/c.png", 0, 0, "not a PNG or JPEG image"}}) {
        SCOPED_TRACE(c.path);
        auto r = Await(GetTexture(Server().Url(c.path)));
        EXPECT_EQ(r.error, c.error);
        if (c.error.empty()) {
            // Fatal, because the size checks below dereference the texture.
            ASSERT_TRUE(r.texture);
            EXPECT_EQ(r.texture->Width(), c.width);
            EXPECT_EQ(r.texture->Height(), c.height);
        } else {
            EXPECT_FALSE(r.texture);
        }
    }
}

}  // namespace
