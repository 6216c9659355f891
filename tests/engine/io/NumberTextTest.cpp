/*
 * Checks the io functions that turn numbers into text and back, against fixed tables and against
 * 5000 random finite values for each floating type. The tables hold exact strings, so rounding,
 * exponent style and the spelling of NaN and infinity are all pinned. Round trips compare bit
 * patterns instead of values. One set of table checks runs a second time under a C locale with a
 * decimal comma, where the same strings must come out. The random generators have fixed seeds, so
 * a failing value comes up again on the next run.
 */
#include "engine/io/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace io = engine::io;

namespace {

// Pairs a double with the exact text expected for it. The format is not part of the pair: 1.0 goes
// with "1" in the general table and with "1.0" in the shortest one.
struct GeneralCase {
    double value;
    const char* text;
};

std::vector<GeneralCase> generalCases() {
    const float x = 1.5f;
    const float y = -2.25f;
    // Works out to -2.25 * 0.1425 + 150 = -0.320625 + 150 = 149.679375, with the float product
    // widened before the sum.
    const double mixed =
        static_cast<double>(y) * 0.1425 + static_cast<double>(static_cast<float>(x * 100.0f));
    // At most 15 significant digits are kept. 999999999999999.0 just fits and stays plain, while
    // 999999999999999.9 rounds up to 1E+15 and so changes to exponent form. At the small end
    // 0.0001 is still plain and 0.00001 is not.
    return {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e15, "1E+15"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123456789012345, "0.000123456789012345"},
        {1.5e-7, "1.5E-07"},
        {12345.678, "12345.678"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {2.5, "2.5"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {mixed, "149.679375"},
        {-1e100, "-1E+100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
}

// The value stays a float because the shortest text depends on the type: 0.1f gives "0.1" here,
// but widened to double it gives "0.100000001490116" in the general table.
struct FloatCase {
    float value;
    const char* text;
};

const FloatCase floatCases[] = {
    {1.0f, "1.0"},
    {0.1f, "0.1"},
    {-1.5f, "-1.5"},
    {1e20f, "1e+20"},
    {-0.0f, "-0.0"},
    {0.0f, "0.0"},
    {100.0f, "100.0"},
    {16777216.0f, "16777216.0"},
    {3.4028235e38f, "3.4028235e+38"},
    {std::numeric_limits<float>::denorm_min(), "1e-45"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    {std::numeric_limits<float>::infinity(), "Infinity"},
    {-std::numeric_limits<float>::infinity(), "-Infinity"},
};

// Called while a comma locale is active, so "1.5" must still parse and "1,5" must still be
// refused. NaN rows work because the texts are compared, not the values.
void expectFormatsAreLocaleFree() {
    for (const GeneralCase& c : generalCases()) EXPECT_EQ(io::formatGeneral15(c.value), c.text) << c.text;
    for (const FloatCase& c : floatCases) EXPECT_EQ(io::formatFloatShortest(c.value), c.text) << c.text;
    EXPECT_EQ(io::formatDoubleShortest(0.25), "0.25");
    EXPECT_EQ(io::parseDouble("1.5"), 1.5);
    EXPECT_EQ(io::parseDouble("1,5"), std::nullopt);
}

TEST(NumberText, General15Table) {
    for (const GeneralCase& c : generalCases()) EXPECT_EQ(io::formatGeneral15(c.value), c.text) << c.text;
}

TEST(NumberText, FloatShortestTableRoundTrips) {
    for (const FloatCase& c : floatCases) {
        const std::string text = io::formatFloatShortest(c.value);
        EXPECT_EQ(text, c.text);
        // NaN and the infinities are checked by their text alone.
        if (!std::isfinite(c.value)) continue;
        // from_chars leaves its target untouched on failure, so an unreadable text leaves 0 here
        // and fails the bit comparison for a nonzero value.
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Bits tell -0.0f from 0.0f, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value)) << text;
    }
}

TEST(NumberText, DoubleShortestTable) {
    const GeneralCase cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e300, "1e+300"},
        {123456789.0, "123456789.0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const GeneralCase& c : cases) EXPECT_EQ(io::formatDoubleShortest(c.value), c.text);
}

// Plain-record JSON readers parse floats as doubles, so the text must survive that path too.
TEST(NumberText, RandomFloatsRoundTripDirectlyAndThroughDouble) {
    std::mt19937 random(20240611);
    int checked = 0;
    while (checked < 5000) {
        // One 32-bit draw fills a whole float, so both signs, subnormals and extreme exponents all
        // turn up.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // About one pattern in 256 has all exponent bits set and is NaN or infinite. It is drawn
        // again without being counted, so 5000 finite values are really checked.
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = io::formatFloatShortest(value);
        // A point or an exponent must be present, which keeps whole values apart from integers:
        // "100.0", not "100".
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        float direct = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), direct);
        // from_chars stops at the first character it cannot use, so the end pointer shows whether
        // the whole text was read.
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(direct), std::bit_cast<std::uint32_t>(value)) << text;
        const auto viaDouble = io::parseDouble(text);
        ASSERT_TRUE(viaDouble) << text;
        // This path rounds twice, from decimal to double and from double to float, and must still
        // land on the same float.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(*viaDouble)),
                  std::bit_cast<std::uint32_t>(value))
            << text;
    }
}

TEST(NumberText, RandomDoublesRoundTrip) {
    std::mt19937_64 random(7);
    int checked = 0;
    while (checked < 5000) {
        const double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = io::formatDoubleShortest(value);
        // Writer and reader are tested as a pair here, unlike the float test, which also reads
        // with from_chars.
        const auto back = io::parseDouble(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
    }
}

TEST(NumberText, ParsesWholeTextOnly) {
    EXPECT_EQ(io::parseDouble("-12.5e3"), -12500.0);
    EXPECT_EQ(io::parseDouble("0.1"), 0.1);
    // value_or(0) turns a refused text into 0, which is neither infinite nor NaN, so a refusal
    // fails the check.
    EXPECT_TRUE(std::isinf(io::parseDouble("-Infinity").value_or(0)));
    EXPECT_TRUE(std::isnan(io::parseDouble("NaN").value_or(0)));
    // Spaces on either side, trailing letters and a value too large for a double are refused
    // outright, not trimmed or clamped.
    for (const char* bad : {"", "1.5x", " 1.5", "1.5 ", "abc", "1e999", "."})
        EXPECT_EQ(io::parseDouble(bad), std::nullopt) << '"' << bad << '"';

    EXPECT_EQ(io::parseInt("42"), 42);
    // The lowest 64-bit value is accepted, while 9223372036854775808, one above the highest, is
    // refused below.
    EXPECT_EQ(io::parseInt("-9223372036854775808"), std::numeric_limits<long long>::min());
    for (const char* bad : {"", "4 2", "42.0", "0x10", "9223372036854775808", "-"})
        EXPECT_EQ(io::parseInt(bad), std::nullopt) << '"' << bad << '"';
}

// Switches the C locale to one with a decimal comma for the test's duration. When the system has
// none compiled, one is compiled into a temporary folder from the locale sources (package "locales").
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only queries the locale. The answer is copied because later setlocale calls
        // may overwrite the returned string.
        previous_ = std::setlocale(LC_ALL, nullptr);
        if (trySwitch()) return;
        const std::string dir = ::testing::TempDir() + "timelamp-locales";
        const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(("mkdir -p " + dir).c_str()) == 0 && std::system(cmd.c_str()) == 0) {
            ::setenv("LOCPATH", dir.c_str(), 1);
            // glibc looks in LOCPATH for locales, so the names are tried again once the freshly
            // built folder is set there.
            if (trySwitch()) return;
        }
        // trySwitch may have entered a locale that exists but has no decimal comma, so the old one
        // is put back before skipping.
        std::setlocale(LC_ALL, previous_.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is available";
    }
    // setlocale returns null for an unknown name and changes nothing, so the loop simply moves on.
    // A name counts only if its decimal point really is a comma.
    static bool trySwitch() {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return true;
        return false;
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(CommaLocale, FormatsAndParsesIgnoreTheLocale) { expectFormatsAreLocaleFree(); }

} // namespace
