/*
 * Runs the REST auth client over HTTP against an identity emulator or a server with one canned
 * reply, then looks at results, log lines and the files left behind. A test gets its client from
 * Service, which points at the same database and key under the app data folder each time, so a
 * second client built in one test starts from what the first one stored. The emulator keeps its
 * own signing key and account file in a separate folder. Await turns each asynchronous call into a
 * plain result, so the steps run strictly in the order written.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/auth/IdentityEmulator.h"
#include "platform/auth/RestAuthService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/IdentityDouble.h"

namespace plat::auth {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, not as an error. A search for a secret would then pass
// on a file that was never written, so such checks need a second one that the file exists.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the parent folders first, since opening a stream does not create them. The temporary
// stream closes at the end of the statement, so the text is on disk before the caller starts a
// service over it.
void WriteFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Keeps only the nine permission bits and drops the file type. A file that cannot be examined
// gives 0, which never equals 0600, so a comparison with 0600 also proves that the file is there.
unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A loopback server that answers every call with one fixed reply.
class FixedReplyServer {
  public:
    FixedReplyServer(int status, std::string body) {
        // Only POST is routed, on whatever path the client picks. Status and body are captured by
        // value because the handler runs later, on the server's thread, when the constructor's
        // arguments are gone.
        server_.Post(".*", [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        // Binding happens here, before the thread starts, so the chosen free port is known and
        // Endpoint is valid as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, hence the thread. The constructor waits
        // for the running state so that a client can connect at once and the destructor's stop
        // finds a server to stop.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FixedReplyServer() {
        // The stop has to come before the join: the thread leaves its listening call only once the
        // server is stopped, and a thread still joinable at its destruction would end the process.
        server_.stop();
        thread_.join();
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class AuthStorage : public testing::EngineFixture {
  protected:
    // Two services made in one test share these two files, so a test that wants to see stored
    // state must release the first before it builds the second.
    std::unique_ptr<RestAuthService> Service(std::string endpoint) {
        return std::make_unique<RestAuthService>(
            RestAuthService::Settings{std::move(endpoint), AppDataDir() / "auth.db", AppDataDir() / "auth.key"});
    }
};

TEST_F(AuthStorage, ReadinessCheckTellsWhetherTheEndpointServes) {
    struct Case {
        const char* what;
        // A function, not a string, so that a row's setup runs just before its own check. Were the
        // addresses computed with the table, the scripted health failure would be queued before
        // the first row's service made its call.
        std::function<std::string(testing::IdentityDouble&)> endpoint;
        DependencyStatus expected;
    } cases[] = {
        {"a running endpoint", [](auto& d) { return d.Emulator().Endpoint(); }, DependencyStatus::Available},
        {"an address of another scheme", [](auto&) { return std::string("ftp://127.0.0.1/"); },
         DependencyStatus::UnavailableInvalid},
        {"an endpoint that fails its health call",
         [](auto& d) {
             d.ScriptNext(IdentityOp::Health, Scripted::Fail());
             return d.Emulator().Endpoint();
         },
         DependencyStatus::UnavailableOther},
        {"an endpoint that has stopped",
         [](auto&) {
             // Starting it first gives an address that really was served. After the stop nothing
             // answers there, which must read as a failure of the service and not as an invalid
             // address.
             IdentityEmulator stopped({fs::temp_directory_path() / "vd-auth-unused", std::nullopt, 3600});
             stopped.Start();
             auto endpoint = stopped.Endpoint();
             stopped.Stop();
             return endpoint;
         },
         DependencyStatus::UnavailableOther},
    };
    for (auto& c : cases) {
        auto service = Service(c.endpoint(Identity()));
        EXPECT_EQ(Await(service->CheckAndFixDependencies()), c.expected) << c.what;
    }
    // This folder lies outside the app data folder, so the test removes it itself.
    fs::remove_all(fs::temp_directory_path() / "vd-auth-unused");
}

TEST_F(AuthStorage, ReadinessCheckSetsAsideAnAccountStoreThatDoesNotOpen) {
    // The bad file must be in place before the service is built, since the service works on
    // whatever it finds at that path.
    WriteFile(AppDataDir() / "auth.db", "this is not a database, and it is kept");
    auto broken = Service(Identity().Emulator().Endpoint());
    // A store that does not open reads as signed out; it must not make construction or this query
    // fail. The readiness check that follows is what moves the file.
    EXPECT_FALSE(broken->CurrentUser());
    EXPECT_EQ(Await(broken->CheckAndFixDependencies()), DependencyStatus::Available);
    EXPECT_EQ(ReadFile(AppDataDir() / "auth.db.broken"), "this is not a database, and it is kept");

    // The same instance must be usable after the repair, without a restart. Releasing it before
    // the next one is built makes the account below come from disk and not from memory.
    auto uid = Await(broken->SignInAnonymously()).value.uid;
    broken.reset();
    auto repaired = Service(Identity().Emulator().Endpoint());
    ASSERT_TRUE(repaired->CurrentUser());
    EXPECT_EQ(repaired->CurrentUser()->uid, uid);
}

TEST_F(AuthStorage, SecretsAreNeverInTheClearOnDisk) {
    auto service = Service(Identity().Emulator().Endpoint());
    auto uid = Await(service->SignInAnonymously()).value.uid;
    auto idToken = Await(service->GetIdToken(true)).value;
    // The forced token call sends the refresh token to the server, so the last recorded request is
    // where the test can learn it; the client's own results here give only the uid and the id
    // token.
    auto refreshToken = Identity().Requests().back().body["refreshToken"].get<std::string>();
    // An empty text is found at position 0 of any string, so the searches below would fail for the
    // wrong reason.
    ASSERT_FALSE(refreshToken.empty());

    std::string device;
    // The service is still open, so recent writes may sit in the write-ahead log and not yet in
    // the main database file. Both have to be searched.
    for (auto name : {"auth.db", "auth.db-wal"}) device += ReadFile(AppDataDir() / name);
    EXPECT_EQ(device.find(refreshToken), std::string::npos);
    EXPECT_EQ(device.find(uid), std::string::npos);
    auto emulatorData = AppDataDir() / "identity-emulator";
    // The account id is not looked for here, because the emulator's own file does hold ids in the
    // clear; the next test relies on that.
    EXPECT_EQ(ReadFile(emulatorData / "accounts.json").find(refreshToken), std::string::npos);
    for (auto file : {AppDataDir() / "auth.key", AppDataDir() / "auth.db", AppDataDir() / "auth.db-wal",
                      emulatorData / "signing.key", emulatorData / "accounts.json"})
        EXPECT_EQ(ModeOf(file), 0600u) << file;
    Log().ExpectNoSecrets({uid, idToken, refreshToken});
}

TEST_F(AuthStorage, EmulatorSetsAsideAnAccountFileThatDoesNotRead) {
    auto folder = AppDataDir() / "emulator";
    // Well-formed JSON whose uid is a number where text belongs, so it is the shape of the account
    // that fails and not the parsing.
    WriteFile(folder / "accounts.json", R"({"version":1,"accounts":[{"uid":7}]})");
    IdentityEmulator emulator({folder, std::nullopt, 3600});
    emulator.Start();
    EXPECT_EQ(emulator.AccountCount(), 0);
    EXPECT_EQ(ReadFile(folder / "accounts.json.unreadable"), R"({"version":1,"accounts":[{"uid":7}]})");
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "set aside"));

    auto service = Service(emulator.Endpoint());
    auto uid = Await(service->SignInAnonymously()).value.uid;
    // After the bad file is set aside the emulator must still work: a new account is known in
    // memory and written to a fresh file under the original name.
    EXPECT_TRUE(emulator.FindAccount(uid));
    EXPECT_NE(ReadFile(folder / "accounts.json").find(uid), std::string::npos);
}

TEST_F(AuthStorage, MalformedRepliesFailWithALogLine) {
    // The rows go from no JSON, through the wrong kind of value and a wrong field type, to missing
    // fields. An error status alone does not decide the result: a 500 with HTML is malformed, a
    // 400 with an unknown code is Internal, and a 409 with a known code gets its own error.
    struct Case {
        int status;
        std::string body;
        AuthError error;
    } cases[] = {
        {200, "not json", AuthError::MalformedReply},
        {200, "[1, 2]", AuthError::MalformedReply},
        {200, R"({"uid": 5})", AuthError::MalformedReply},
        {200, R"({"uid": "someone"})", AuthError::MalformedReply},
        {500, "<html>oops</html>", AuthError::MalformedReply},
        {400, R"({"code": "something-new", "message": "?"})", AuthError::Internal},
        {409, R"({"code": "credential-already-in-use"})", AuthError::CredentialAlreadyInUse},
    };
    for (auto& c : cases) {
        FixedReplyServer server(c.status, c.body);
        auto service = Service(server.Endpoint());
        auto result = Await(service->SignInAnonymously());
        EXPECT_TRUE(result.IsFailed()) << c.body;
        EXPECT_EQ(result.error, c.error) << c.body;
        EXPECT_FALSE(service->CurrentUser()) << c.body;
        EXPECT_TRUE(Log().Contains(log::Level::Warning, "auth: anonymous sign-in failed")) << c.body;
        // Without this, the warning of one row would satisfy the log check of the next.
        Log().Clear();
    }

    // The lifetime is the largest signed 64-bit number, so adding it to the current time would
    // overflow unless it is limited first.
    FixedReplyServer endless(200, R"({"uid":"u","refreshToken":"r","idToken":"t","expiresIn":9223372036854775807})");
    auto service = Service(endless.Endpoint());
    ASSERT_TRUE(Await(service->SignInAnonymously()).IsSucceeded());
    EXPECT_EQ(Await(service->GetIdToken(false)).value, "t") << "a lifetime past any clock is bounded";
}

}  // namespace
}  // namespace plat::auth
