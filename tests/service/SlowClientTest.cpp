// Slow and stubborn clients: headers trickled a byte at a time, many connections from one address,
// and connections left open in every state while the service stops.

#include <chrono>
#include <thread>
#include <vector>

#include "tests/service/RawConnection.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using namespace std::chrono_literals;

class SlowClientTest : public ServiceFixture {};
RINGBLADE_BOTH_BACKENDS(SlowClientTest);

TEST_P(SlowClientTest, HeadersTrickledPastTheDeadlineAreAnswered408AndDropped) {
    config_.headerTimeoutSeconds = 1.0;
    Start();
    RawConnection slow(service_->Port());
    ASSERT_TRUE(slow.Connected());
    // A valid request, one byte every 100 ms: each read is quick, the whole is not.
    const std::string request = GetRequest("/json") + std::string(200, ' ');
    std::string answer;
    std::size_t sent = 0;
    for (; sent < request.size() && !slow.Closed(); ++sent) {
        slow.Send(request.substr(sent, 1));
        answer += slow.ReadUntilClosed(100ms);
    }
    EXPECT_TRUE(slow.Closed());
    EXPECT_LT(sent, 40u);  // about 1 s of trickling, far short of the whole request
    EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;

    // A prompt client is served as before.
    RawConnection prompt(service_->Port());
    prompt.Send(GetRequest("/json"));
    EXPECT_EQ(prompt.ReadUntilClosed(5s).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_P(SlowClientTest, ManySlowConnectionsFromOneAddressLeaveWorkersForOthers) {
    config_.workerThreads = 4;
    config_.maxConnectionsPerClient = 2;
    config_.headerTimeoutSeconds = 60;  // only the cap protects the workers here
    Start();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 14; ++i) {
        slow.push_back(std::make_unique<RawConnection>(service_->Port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send("GET /json HTTP/1.1\r\nHo");
    }
    // Every connection past the cap is refused at once with 503.
    int refused = 0;
    for (auto& connection : slow) {
        const std::string answer = connection->ReadUntilClosed(200ms);
        if (connection->Closed() && answer.rfind("HTTP/1.1 503", 0) == 0)
            ++refused;
    }
    EXPECT_EQ(refused, 12);

    // Another address still gets a worker.
    RawConnection other(service_->Port(), "127.0.0.3");
    ASSERT_TRUE(other.Send(GetRequest("/json")));
    const std::string answer = other.ReadUntilClosed(5s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("127.0.0.3"), std::string::npos);
}

TEST_P(SlowClientTest, StopReturnsWithinASecondWhateverTheClientsAreDoing) {
    Start();
    const int port = service_->Port();
    RawConnection silent(port);
    RawConnection halfHeaders(port);
    halfHeaders.Send("GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    RawConnection halfBody(port);
    halfBody.Send(
        "POST /API/app/leaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000\r\n\r\nUserId=");
    RawConnection idle(port);
    idle.Send("GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");  // keep-alive: stays open after
    ASSERT_NE(idle.ReadUntilClosed(300ms).find("\"status\""), std::string::npos);
    std::this_thread::sleep_for(100ms);  // every connection is now held by a worker

    const auto start = std::chrono::steady_clock::now();
    service_->Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 1s);
    for (RawConnection* connection : {&silent, &halfHeaders, &halfBody, &idle}) {
        connection->ReadUntilClosed(1s);
        EXPECT_TRUE(connection->Closed());
    }
}

}  // namespace
}  // namespace service::test
