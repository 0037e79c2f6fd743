#include "remove_chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Names each case of a table after its `name` field.
const auto case_name = [](const auto &param_info) { return std::string(param_info.param.name); };

constexpr std::size_t guard_size = 16;
constexpr char guard_byte = '\x5a';

// A byte string in storage exactly as long as its text and terminator, so
// that a read past the terminator is caught by AddressSanitizer.
std::vector<char> exact_cstring(const std::string &text)
{
    return {text.c_str(), text.c_str() + text.size() + 1};
}

// Runs remove_chars into a guard-filled buffer of the capacity it asks for
// plus a guard area, and checks that it wrote the result, its terminator
// and not one byte past them.
std::string filtered(const std::string &source, const std::string &reject)
{
    const std::vector<char> src = exact_cstring(source);
    const std::vector<char> rej = exact_cstring(reject);
    std::vector<char> out(source.size() + 1 + guard_size, guard_byte);

    remove_chars(src.data(), rej.data(), out.data());

    const auto terminator = std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(source.size() + 1), '\0');
    EXPECT_NE(terminator, out.begin() + static_cast<std::ptrdiff_t>(source.size() + 1))
        << "no terminator within the capacity of out";
    EXPECT_TRUE(std::all_of(terminator + 1, out.end(), [](char c) { return c == guard_byte; }))
        << "remove_chars wrote past the terminator";
    return {out.begin(), terminator};
}

// The plain meaning of the routine, to compare it with.
std::string reference_filter(const std::string &source, const std::string &reject)
{
    std::string kept;
    std::ranges::copy_if(source, std::back_inserter(kept),
                         [&reject](char c) { return reject.find(c) == std::string::npos; });
    return kept;
}

struct Case {
    const char *name;
    std::string source;
    std::string reject;
    std::string expected;
};

class RemoveCharsCase : public testing::TestWithParam<Case> {};

TEST_P(RemoveCharsCase, KeepsExactlyTheCharactersNotInReject)
{
    const Case &c = GetParam();
    EXPECT_EQ(filtered(c.source, c.reject), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RemoveCharsCase,
    testing::Values(Case{"BuiltInStrings", "prva", "druag", "pv"}, Case{"EmptySource", "", "druag", ""},
                    Case{"EmptySourceAndReject", "", "", ""}, Case{"EmptyRejectCopiesSource", "prva", "", "prva"},
                    Case{"EverythingRejected", "prva", "avrp", ""}, Case{"RepeatsInSourceAllKept", "abca", "b", "aca"},
                    Case{"RepeatsInRejectChangeNothing", "abca", "bbbb", "aca"}, Case{"CaseMatters", "Aa", "a", "A"},
                    Case{"HighByteDroppedByItsValue", "x\xe9y", "\xe9", "xy"},
                    Case{"HighByteKeptWhenOnlyNeighboursRejected", "x\xe9y", "\xe8\xea\x69", "x\xe9y"},
                    Case{"LastCharacterOfRejectMatches", "abc", "xyzb", "ac"}),
    case_name);

// Random strings over a small alphabet (many repeats and matches) and over
// every byte value 1..255, including empty strings, against the model.
TEST(RemoveCharsProperty, MatchesReferenceModelOnRandomByteStrings)
{
    // A fixed seed, so that a failure can be reproduced. std::mt19937's
    // numbers are fixed by the standard, and taking them modulo a bound
    // (unlike std::uniform_int_distribution) gives the same cases with
    // every C++ library.
    std::mt19937 rng(20261222U); // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const auto below = [&rng](std::size_t bound) {
        const std::size_t number = rng();
        return number % bound;
    };
    const std::string alphabet = "ab\x7f\x80\xe9\xff";

    const auto random_string = [&](bool small) {
        std::string s(below(41), '\0');
        for (char &c : s) {
            c = small ? alphabet[below(alphabet.size())]
                      : static_cast<char>(static_cast<unsigned char>(1 + below(255)));
        }
        return s;
    };

    for (int i = 0; i < 20000; ++i) {
        const bool small = i % 2 == 0;
        const std::string source = random_string(small);
        const std::string reject = random_string(small);
        ASSERT_EQ(filtered(source, reject), reference_filter(source, reject))
            << "source " << testing::PrintToString(source) << ", reject " << testing::PrintToString(reject) << " (case "
            << i << ")";
    }
}

} // namespace
