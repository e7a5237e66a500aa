#include "support/TestHttpServer.h"

#include "online/OnlineWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using JX::OnlineWorker;

namespace {

bool waitFor(OnlineWorker& worker, OnlineWorker::Reply& reply)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!worker.take(reply)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Requests run in order on the worker; each reply carries its id, status and body,
// an error's body included, and nothing the caller does waits on the network.
TEST(OnlineWorker, RunsRequestsInOrderAndHandsBackTheirReplies)
{
    TestHttpServer server([](TestHttpServer&, int socket, const std::string& request) {
        const bool missing = request.find("/missing") != std::string::npos;
        TestHttpServer::sendAll(socket,
            TestHttpServer::reply(missing ? "<message value=\"no\"/>" : "hello", missing ? "400 Bad Request" : "200 OK"));
    });
    const RefusingPort refusing;
    OnlineWorker worker;
    OnlineWorker::Reply reply;
    EXPECT_FALSE(worker.take(reply));
    const uint64_t first = worker.submit(server.url("/ok").c_str());
    const uint64_t second = worker.submit(server.url("/missing").c_str());
    const uint64_t third = worker.submit(("http://" + refusing.host() + "/").c_str());
    EXPECT_EQ(worker.inFlight(), 3u);
    const struct Expected {
        uint64_t id;
        long status;
        bool complete;
        const char* body;
    } expected[] = {{first, 200, true, "hello"}, {second, 400, true, "<message value=\"no\"/>"}, {third, 0, false, ""}};
    for (const Expected& e : expected) {
        ASSERT_TRUE(waitFor(worker, reply));
        EXPECT_EQ(reply.id, e.id);
        EXPECT_EQ(reply.status, e.status);
        EXPECT_EQ(reply.complete, e.complete);
        EXPECT_EQ(reply.body, e.body);
    }
    EXPECT_EQ(worker.inFlight(), 0u);
}

// libcurl, and the TLS library under it with its memory, start on the worker with the first
// request, not when the game makes its worker.
TEST(OnlineWorker, StartsLibcurlWithItsFirstRequest)
{
    if (JX::WebAccess::LibraryStarted())
        GTEST_SKIP() << "another test of this process started libcurl (ctest runs each test on its own)";
    TestHttpServer server(
        [](TestHttpServer&, int socket, const std::string&) { TestHttpServer::sendAll(socket, TestHttpServer::reply("hi")); });
    OnlineWorker worker;
    EXPECT_FALSE(JX::WebAccess::LibraryStarted());
    worker.submit(server.url("/").c_str());
    OnlineWorker::Reply reply;
    ASSERT_TRUE(waitFor(worker, reply));
    EXPECT_EQ(reply.body, "hi");
    EXPECT_TRUE(JX::WebAccess::LibraryStarted());
}

// A stop wakes the worker out of its wait, idle after a reply or in a request a server never
// answers, and nothing more is run. The worker's own polls are far longer than the stop may
// wait, so only the wake-up can end it in time.
TEST(OnlineWorker, AStopWakesTheWorkerIdleOrWhileAServerNeverAnswers)
{
    TestHttpServer answering(
        [](TestHttpServer&, int socket, const std::string&) { TestHttpServer::sendAll(socket, TestHttpServer::reply("hi")); });
    TestHttpServer silent([](TestHttpServer& server, int socket, const std::string&) { server.hold(socket); });
    const OnlineWorker::Polls slowPolls {std::chrono::seconds(60), std::chrono::seconds(60)};
    for (const bool requestRunning : {false, true}) {
        SCOPED_TRACE(requestRunning ? "in a request" : "idle");
        OnlineWorker worker(JX::WebAccess::Limits(), slowPolls);
        OnlineWorker::Reply reply;
        worker.submit(answering.url("/").c_str());
        ASSERT_TRUE(waitFor(worker, reply));
        if (requestRunning) {
            worker.submit(silent.url("/").c_str());
            worker.submit(silent.url("/").c_str());
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (silent.requests().empty() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(worker.stop(std::chrono::seconds(10)));
        EXPECT_EQ(worker.submit(silent.url("/").c_str()), 0u) << "stopped";
    }
    EXPECT_EQ(silent.requests().size(), 1u) << "the second request never ran";
}

} // namespace
