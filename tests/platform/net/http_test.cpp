// HTTP GET against a local web server.
#include <gtest/gtest.h>


#include "platform/net/http.h"
#include "tests/platform/net/support/local_mail_server.h"

namespace {

std::string Url(const char* path) {
  return "http://127.0.0.1:" + std::to_string(qortest::LocalMailServer::Shared().HttpPort()) + path;
}

TEST(HttpGet, ReturnsTextAndStatus) {
  ASSERT_TRUE(qortest::LocalMailServer::Shared().Started());
  struct Case {
    const char* path;
    long status;
    const char* text;
  };
  const Case cases[] = {{"/text", 200, "版本 2.5.1"},
                        {"/gbk", 200, "版本 2.5.1"},
                        {"/redirect", 200, "版本 2.5.1"},
                        {"/missing", 404, "没有"}};
  for (const Case& c : cases) {
    const net::HttpResponse response = net::HttpGet(Url(c.path), 5000);
    EXPECT_TRUE(response.ok) << c.path << ": " << response.error;
    EXPECT_EQ(response.status, c.status) << c.path;
    EXPECT_EQ(response.text, c.text) << c.path;
  }
}

// The limit counts the body's bytes: a body of exactly the limit comes back, one byte more is no answer.
TEST(HttpGet, ABodyPastItsLimitIsReadNoFurther) {
  ASSERT_TRUE(qortest::LocalMailServer::Shared().Started());
  const std::size_t size = std::string("版本 2.5.1").size();
  const net::HttpResponse whole = net::HttpGet(Url("/text"), 5000, size);
  EXPECT_TRUE(whole.ok) << whole.error;
  EXPECT_FALSE(whole.tooLarge);
  EXPECT_EQ(whole.text, "版本 2.5.1");
  const net::HttpResponse cut = net::HttpGet(Url("/text"), 5000, size - 1);
  EXPECT_FALSE(cut.ok);
  EXPECT_TRUE(cut.tooLarge);
  EXPECT_TRUE(cut.text.empty());
  EXPECT_FALSE(cut.error.empty());
}

TEST(HttpGet, FailuresComeBackAsResults) {
  ASSERT_TRUE(qortest::LocalMailServer::Shared().Started());
  // The server answers /slow after three seconds: a request that gave up at its time-out has no answer.
  const net::HttpResponse slow = net::HttpGet(Url("/slow"), 300);
  EXPECT_FALSE(slow.ok);
  EXPECT_FALSE(slow.error.empty());
  EXPECT_FALSE(slow.tooLarge);

  const std::string refused[] = {"http://127.0.0.1:" + std::to_string(qortest::ClosedLocalPort()) + "/",
                                 "file:///etc/passwd", "not a url"};
  for (const std::string& url : refused) {
    const net::HttpResponse response = net::HttpGet(url, 2000);
    EXPECT_FALSE(response.ok) << url;
    EXPECT_TRUE(response.text.empty()) << url;
    EXPECT_FALSE(response.error.empty()) << url;
    EXPECT_FALSE(response.tooLarge) << url;
  }
}

}  // namespace
