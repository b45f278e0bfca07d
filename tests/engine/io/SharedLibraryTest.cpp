/*
 * Opens a library and looks up functions in it, checking that each failure gives false and logs an
 * error naming what is missing and the consequence passed to Open.
 */
#include "engine/io/SharedLibrary.h"

#include <gtest/gtest.h>

#include "engine/io/LogCapture.h"

namespace engine {
namespace {

TEST(SharedLibraryTest, ALibraryOrFunctionThatIsMissingIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_FALSE(SharedLibrary::Open("libtallyfern-nowhere.so.0", "nothing works"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot load libtallyfern-nowhere.so.0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing works"));

    const auto maths = SharedLibrary::Open("libm.so.6", "no maths");
    ASSERT_TRUE(maths);
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(maths->Find(cosine, "cos"));
    EXPECT_EQ(cosine(0), 1.0);
    // It starts as null, so the check after Find shows that a failed lookup leaves no address in
    // it.
    void (*missing)() = nullptr;
    EXPECT_FALSE(maths->Find(missing, "tallyfern_nowhere"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "libm.so.6 has no tallyfern_nowhere; no maths"));
}

}  // namespace
}  // namespace engine
