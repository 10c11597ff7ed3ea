// Database settings: which backend a setting names, and its password kept out of every text shown.

#include <gtest/gtest.h>

#include "service/DatabaseUrl.h"
#include "service/Service.h"
#include "service/ServiceLog.h"

namespace service::test {
namespace {

TEST(DatabaseUrl, PostgresUrlsAreToldFromFilesAndShownWithoutTheirPassword) {
    struct Case {
        const char* setting;
        bool postgres;
        const char* shown;
    };
    const Case cases[] = {
        {"ringblade-service.db", false, "ringblade-service.db"},
        {"/var/lib/x/postgresql://odd.db", false, "/var/lib/x/postgresql://odd.db"},
        {"postgresql://rb@db.example/rb", true, "postgresql://rb@db.example/rb"},
        {"postgresql://rb:s3cret@db.example:5432/rb", true, "postgresql://rb:***@db.example:5432/rb"},
        {"postgres://rb:p%40ss@10.0.0.5/rb?sslmode=require", true,
         "postgres://rb:***@10.0.0.5/rb?sslmode=require"},
        {"postgresql://rb:s3cret@/rb?host=/tmp/pg", true, "postgresql://rb:***@/rb?host=/tmp/pg"},
        {"postgresql:///rb?user=rb&password=s3cret&host=/tmp", true,
         "postgresql:///rb?user=rb&password=***&host=/tmp"},
        {"postgresql://db.example/rb?password=s3cret", true, "postgresql://db.example/rb?password=***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(DatabaseUrl::IsPostgres(c.setting), c.postgres);
        EXPECT_EQ(DatabaseUrl::Redacted(c.setting), c.shown);
    }
}

TEST(DatabaseUrl, AServiceThatCannotReachItsDatabaseSaysWhyWithoutThePassword) {
    ServiceLog::SetSink([](LogLevel, std::string_view) {});
    Config config;
    config.dbPath = "postgresql://rb:s3cret-Zq9@/rb?host=/nonexistent-ringblade-folder&connect_timeout=2";
    Service service(config);
    const auto started = service.Start();
    ServiceLog::SetSink({});
    ASSERT_FALSE(started);
    EXPECT_NE(started.error.find("cannot open database postgresql://rb:***@/rb"), std::string::npos)
        << started.error;
    EXPECT_NE(started.error.find("No such file or directory"), std::string::npos) << started.error;
    EXPECT_EQ(started.error.find("s3cret-Zq9"), std::string::npos) << started.error;
}

}  // namespace
}  // namespace service::test
