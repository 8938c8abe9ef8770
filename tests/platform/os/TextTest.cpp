#include <rk/os/Text.h>

#include <gtest/gtest.h>

namespace {

TEST(GbkText, KnownLiteralsHaveTheirGbkBytes) {
    EXPECT_EQ(rk::os::toGbk("错误"), "\xB4\xED\xCE\xF3");
    EXPECT_EQ(rk::os::toGbk("警告"), "\xBE\xAF\xB8\xE6");
    EXPECT_EQ(rk::os::toGbk("RK[12]"), "RK[12]");
    EXPECT_EQ(rk::os::toUtf8("\xB4\xED\xCE\xF3"), "错误");
}

TEST(GbkText, RoundTripLosesNothing) {
    // The last text lies outside GBK and travels in GB18030's four-byte form.
    for (const std::string utf8 : {"", "plain ascii", "调试控制台[-5]", "[资源丢失,将加载缓慢]", "€ 😀"}) {
        const std::string gbk = rk::os::toGbk(utf8);
        EXPECT_EQ(rk::os::toUtf8(gbk), utf8);
    }
}

TEST(GbkText, BrokenInputBecomesQuestionMarks) {
    EXPECT_EQ(rk::os::toGbk("a\xFF"
                            "b"),
              "a?b");
    // A lead byte without its trail byte at the end of the text.
    EXPECT_EQ(rk::os::toUtf8("ok\xB4"), "ok?");
}

} // namespace
